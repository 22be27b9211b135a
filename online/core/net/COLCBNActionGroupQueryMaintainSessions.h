#pragma once
// Pages through the maintenance appointments of a vehicle at its service provider.
#include "online/core/net/IOLCBNActionGroupQueryMaintainSessions.h"
#include "online/core/net/TOLCBNActionGroupQuerySessions.h"

class COLCBNActionGroupQueryMaintainSessions final : public TOLCBNActionGroupQuerySessions<IOLCBNActionGroupQueryMaintainSessions, 0x70009, tagOLCBNSPMaintainSession_t> {
public:
    int Request() override;

private:
    ~COLCBNActionGroupQueryMaintainSessions() override = default;
};

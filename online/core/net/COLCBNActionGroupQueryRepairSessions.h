#pragma once
// Pages through the repair appointments of a vehicle at its service provider.
#include "online/core/net/IOLCBNActionGroupQueryRepairSessions.h"
#include "online/core/net/TOLCBNActionGroupQuerySessions.h"

class COLCBNActionGroupQueryRepairSessions final : public TOLCBNActionGroupQuerySessions<IOLCBNActionGroupQueryRepairSessions, 0x7000a, tagOLCBNSPMaintainSession_t> {
public:
    int Request() override;

private:
    ~COLCBNActionGroupQueryRepairSessions() override = default;
};

#pragma once
// Pages through the rescue requests of a vehicle at its service provider.
#include "online/core/net/IOLCBNActionGroupQuerySuccorSessions.h"
#include "online/core/net/TOLCBNActionGroupQuerySessions.h"

class COLCBNActionGroupQuerySuccorSessions final : public TOLCBNActionGroupQuerySessions<IOLCBNActionGroupQuerySuccorSessions, 0x7000b, tagOLCBNSPSuccorSession_t> {
public:
    int Request() override;

private:
    ~COLCBNActionGroupQuerySuccorSessions() override = default;
};

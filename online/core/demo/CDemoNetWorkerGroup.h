#pragma once
// Service-provider groups (kinds 0x70001-0x7000b): the signed-in account's
// first vehicle (every vehicle when none is signed in) has the one demo
// provider (id 7, as the loopback service's default); a vehicle added later
// has none (-17), so that its adapter is the person's to pair. The provider
// has a hotline, one
// member and one bulletin dated a day before the request, so that a search up
// to now finds it; the provider has no pictures. The maintenance and repair
// bookings and rescue requests of the current account are kept in its folder
// ("provider/maintain.db", "repair.db", "succor.db") and listed per vehicle by
// the time they came in; with no current account both answer -7.
#include <cstdint>

#include "online/core/demo/CDemoNetWorker.h"
#include "online/core/net/IOLCBNMgrSinkGroup.h"

class CDemoNetWorkerGroup final : public CDemoNetWorker, public IOLCBNMgrSinkGroup {
public:
    explicit CDemoNetWorkerGroup(CDemoNetMgr* mgr)
        : CDemoNetWorker(mgr)
    {
    }
    int ProcessAction(IOLCBNAction* request) override;

    int SearchMyGroups(IOLCBNAction* r) override;
    int GroupDownloadLogo(IOLCBNAction* r) override;
    int GroupDownloadMemberPhoto(IOLCBNAction* r) override;
    int GroupGetBulletins(IOLCBNAction* r) override;
    int GroupGetBulletinPic(IOLCBNAction* r) override;
    int CommitMaintainSession(IOLCBNAction* r) override;
    int CommitRepairSession(IOLCBNAction* r) override;
    int CommitSuccorSession(IOLCBNAction* r) override;
    int QueryMaintainSessions(IOLCBNAction* r) override;
    int QueryRepairSessions(IOLCBNAction* r) override;
    int QuerySuccorSessions(IOLCBNAction* r) override;

    static constexpr int32_t kProviderId = 7;
};

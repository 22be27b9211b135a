#pragma once
// After an online login, fetches vehicle by vehicle the service-provider group
// of every vehicle the account had when the manager opened, with the group's
// logo and its staff members' photos, and keeps them in the account's storage.
// A vehicle that joins the account later (added from the vehicle list while
// the account is open) is fetched too; a registration's first vehicle is
// stored before the managers open, and is in the copied list. Nobody hears of
// it: what it stored is read back through the storage.
//
// States: 0 the current vehicle's group is to be asked for, 1 waiting for it,
// 2 the logo is to be fetched, 3 waiting for it, 4 the current member's photo
// is to be fetched, 5 waiting for it, 6 done (also: made offline, or no
// vehicles).
//
// A failing cloud is asked a bounded number of times: a vehicle's group 6
// times before the loader moves to the next vehicle, a logo 6 times, a photo 7.
#include <vector>

#include "online/core/IOLWorker.h"
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"
#include "systemlib/system/systemapi.h"

class IOLCBSMgrSinkUser;

class COLWorkerUserGroupLoader final : public IOLWorker {
public:
    enum {
        kAskGroup = 0, kWaitGroup = 1, kAskLogo = 2, kWaitLogo = 3, kAskPhoto = 4, kWaitPhoto = 5, kDone = 6,
    };
    static constexpr int kGroupTries = 6;
    static constexpr int kLogoTries = 6;
    static constexpr int kPhotoTries = 7;

    // Copies the account's vehicle ids from the storage in its order.
    COLWorkerUserGroupLoader(int online, IOLCBSMgrSinkUser* user, const char16_t* account);
    // Cancels a pending request; its completion never reaches this loader.
    ~COLWorkerUserGroupLoader() override;
    COLWorkerUserGroupLoader(const COLWorkerUserGroupLoader&) = delete;
    COLWorkerUserGroupLoader& operator=(const COLWorkerUserGroupLoader&) = delete;

    int Run() override;
    // The manager went online: online flag 1 and, with vehicles, state 0 from
    // the current vehicle.
    void Start();
    // A vehicle that joined the account after the loader was made.
    void AddVehicle(const _taguuid_t* vehicle);

    int GetState();
    int GetVehicleIndex();
    // The loader's mutex, which the manager holds while it reads a stored group.
    sysHandle Mutex() const { return m_hMutex; }

private:
    static void OnGroupDone(void* param, IOLCBNAction* request);
    static void OnLogoDone(void* param, IOLCBNAction* request);
    static void OnPhotoDone(void* param, IOLCBNAction* request);
    void GroupDone(IOLCBNAction* request);
    void LogoDone(IOLCBNAction* request);
    void PhotoDone(IOLCBNAction* request);
    // Under the mutex: true when this is the request the loader waits for in
    // that state; clears the pending id then.
    bool Expect(IOLCBNAction* request, int state);
    void SendGroup();
    // Sends the logo or the current member's photo; false when its id cannot
    // name a file (the picture is skipped then).
    bool SendPicture(bool logo);
    void NextVehicle();
    // The first member at or after from with a photo id (and, when
    // onlyMissing, without a stored photo), or -1.
    int FindMember(int from, bool onlyMissing);
    void AfterLogo();
    void AfterPhoto();
    const _taguuid_t* CurVehicle() const { return &m_vehicles[static_cast<size_t>(m_nVehicle)]; }

    sysHandle m_hMutex;
    int m_nState;
    unsigned m_nRequestId;
    int m_bOnline;
    IOLCBSMgrSinkUser* m_pUser;
    char16_t m_szAccount[64];
    int m_nVehicle;
    tagOLCBNSPGroup_t m_group;
    int m_nMember;
    std::vector<_taguuid_t> m_vehicles;
    int m_nRetry;
};

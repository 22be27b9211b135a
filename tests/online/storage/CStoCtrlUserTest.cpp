// The user controller: routing, the group cache and its timer, vehicle
// changes that touch group folders, the session searches, upkeep, and the
// controller the storage manager makes for an open account.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "StoUserTestKit.h"
#include "online/storage/COLMgrSto.h"
#include "online/storage/CStoCtrlUser.h"
#include "platform/keystore/CKeyStore.h"

using namespace StoTest;

namespace {

// The fixture owns one controller without a key store. Tests replace it with a new one on the same
// folder to check what reached the disk.
class UserCtrlTest : public StoFixture {
protected:
    void SetUp() override
    {
        StoFixture::SetUp();
        user = UserPath();
        ctrl = std::make_unique<CStoCtrlUser>(user.c_str(), nullptr);
    }
    void TearDown() override
    {
        // Destroying the controller can still write pending changes, so it has to happen before
        // the base fixture is torn down.
        ctrl.reset();
        StoFixture::TearDown();
    }
    std::string GroupDir(uint32_t n) const { return user + "user/vehicle_group_" + IdText(Id(n)) + "/"; }
    // Stores a group that is empty but for its provider; provider 0 stands for "no group".
    void StoreGroup(uint32_t vehicle, int32_t provider)
    {
        tagOLCBNSPGroup_t g;
        std::memset(&g, 0, sizeof(g));
        g.providerId = provider;
        _taguuid_t id = Id(vehicle);
        ctrl->SetGroup(&id, &g);
    }

    std::string user;
    std::unique_ptr<CStoCtrlUser> ctrl;
};

} // namespace

// Tick drops a group object once it has been unused for more than 60,000 ms, so it stays at
// exactly 60,000 and goes at 60,001. Neither Tick nor the count refreshes the time of last use.
TEST_F(UserCtrlTest, GroupCacheKeepsEntriesUsedLessThan60001MsAgo)
{
    _taguuid_t v = Id(1);
    ASSERT_NE(ctrl->GetGroup(&v), nullptr) << "a vehicle without a group still gets an object";
    EXPECT_EQ(ctrl->GetCachedGroupCnt(), 1);
    SysTestClockAdvance(60000);
    ctrl->Tick();
    EXPECT_EQ(ctrl->GetCachedGroupCnt(), 1) << "used 60,000 ms ago";
    SysTestClockAdvance(1);
    ctrl->Tick();
    EXPECT_EQ(ctrl->GetCachedGroupCnt(), 0);
    // A question about one detail of the group is enough to bring the object back into the cache.
    EXPECT_EQ(ctrl->GetBulletinCnt(&v), 0);
    EXPECT_EQ(ctrl->GetCachedGroupCnt(), 1);
    EXPECT_EQ(ctrl->GetGroupPic(nullptr), nullptr);
    EXPECT_EQ(ctrl->SetGroupPic(nullptr, "x"), -1);
}

// Storing a group also sets the group id in the vehicle's own record, and that id later decides
// whether removing the vehicle deletes its group folder.
TEST_F(UserCtrlTest, GroupIdsFollowTheStoredGroup)
{
    tagOLCBNVehicleInfo_t list[2] = {Vehicle(1), Vehicle(2)};
    ctrl->SetVehicles(2, list);
    _taguuid_t v1 = Id(1);
    StoreGroup(1, 9);
    EXPECT_EQ(ctrl->HasVehicleGroup(&v1), 1);
    EXPECT_EQ(ctrl->GetGroup(&v1)->providerId, 9);
    ASSERT_TRUE(Exists(GroupDir(1) + "mgr.db"));

    // No group: the cached object goes and the id becomes 0; the folder stays,
    // and a later removal of the vehicle leaves it alone.
    StoreGroup(1, 0);
    EXPECT_EQ(ctrl->GetCachedGroupCnt(), 0);
    EXPECT_EQ(ctrl->HasVehicleGroup(&v1), 0);
    EXPECT_TRUE(Exists(GroupDir(1)));
    ctrl->RemoveVehicleById(&v1);
    EXPECT_TRUE(Exists(GroupDir(1)));
    EXPECT_EQ(ctrl->GetVehicleCnt(), 1);

    // A vehicle with a group: removal deletes the folder and the cached object.
    StoreGroup(2, 4);
    // Vehicle 1 is gone, so index 0 is now vehicle 2.
    ctrl->RemoveVehicleAt(0);
    EXPECT_FALSE(Exists(GroupDir(2)));
    EXPECT_EQ(ctrl->GetCachedGroupCnt(), 0);
    EXPECT_EQ(ctrl->GetVehicleCnt(), 0);
}

// SetVehicles drops the groups of the whole old list, even for vehicle 2, which is in both lists.
// The caller has to store the groups again afterwards.
TEST_F(UserCtrlTest, ReplacingVehiclesDeletesEveryOldGroupFolder)
{
    tagOLCBNVehicleInfo_t list[2] = {Vehicle(1, "a"), Vehicle(2, "b")};
    ctrl->SetVehicles(2, list);
    StoreGroup(1, 5);
    StoreGroup(2, 6);
    ASSERT_TRUE(Exists(GroupDir(1)));
    tagOLCBNVehicleInfo_t next[2] = {Vehicle(2, "b"), Vehicle(3, "c")};
    ctrl->SetVehicles(2, next);
    EXPECT_FALSE(Exists(GroupDir(1)));
    EXPECT_FALSE(Exists(GroupDir(2))) << "also of a vehicle that stays";
    EXPECT_EQ(ctrl->GetCachedGroupCnt(), 0);
    _taguuid_t v2 = Id(2);
    EXPECT_EQ(ctrl->HasVehicleGroup(&v2), 0);
    // The new object must be empty; provider 6 here would mean that the old group was still
    // cached.
    EXPECT_EQ(ctrl->GetGroup(&v2)->providerId, 0);
    // Two vehicles make 1188 + 2032 = 3220 bytes.
    EXPECT_EQ(FileSize(user + "user/mgr.db"), 1188 + 1016 * 2);
}

// The calls by index and by id have to reach the same vehicle record, so a part is often set one
// way and read the other.
TEST_F(UserCtrlTest, VehicleSlotsRouteToTheOwnData)
{
    tagOLCBNVehicleInfo_t v = Vehicle(1, "car");
    ctrl->AddVehicle(&v);
    _taguuid_t id = Id(1);
    tagOLCBNVehicleMaintainInfo_t m{10, 20, 30, 40, 1};
    ctrl->SetVehicleMaintainInfoById(&id, &m);
    tagOLCBNVehicleDeviceInfo_t d;
    std::memset(&d, 0, sizeof(d));
    d.kind = 1;
    ctrl->SetVehicleDeviceInfoAt(0, &d);
    // The base part carries the vehicle id and the picture name, so it is copied and only one
    // field changed; a blank one would break the lookups by id below.
    tagOLCBNVehicleBaseInfo_t b = v.base;
    b.fuelGrade = 95;
    ctrl->SetVehicleBaseInfoAt(0, &b);
    EXPECT_EQ(ctrl->GetVehicleMaintainInfoAt(0)->intervalTime, 40);
    EXPECT_EQ(ctrl->GetVehicleDeviceInfoById(&id)->kind, 1);
    EXPECT_EQ(ctrl->GetVehicleBaseInfoById(&id)->fuelGrade, 95);
    _taguuid_t unknown = Id(7);
    EXPECT_EQ(ctrl->GetVehicleDynaInfoById(&unknown), nullptr);
    EXPECT_EQ(ctrl->GetVehicleDynaInfoAt(1), nullptr);
    EXPECT_EQ(ctrl->GetVehiclePicAt(1), nullptr);
    std::string src = Source("c.png", "C");
    EXPECT_EQ(ctrl->SetVehiclePicById(&id, src.c_str()), 0);
    EXPECT_EQ(std::string(ctrl->GetVehiclePicById(&id)), user + "user/car.png");
    int32_t status[4] = {1, 2, 3, 4};
    ctrl->SetEncourageStatus(status);
    ctrl->SetSelectedVehicle(&id);
    ctrl->SetUserInfoModified(1);
    ctrl->SetVehicleInfoModified(1);
    ctrl->SetVehiclePicModifiedById(&id, 1);
    ctrl->SetPassword(u"pw");

    // The new controller is constructed before the old one is destroyed, so it can miss a change
    // that is still waiting there; the setters above have to save by themselves.
    ctrl = std::make_unique<CStoCtrlUser>(user.c_str(), nullptr);
    EXPECT_EQ(ctrl->GetEncourageStatus()[3], 4);
    EXPECT_EQ(ctrl->HasSelectedVehicle(), 1);
    EXPECT_EQ(SysMemCmp(ctrl->GetSelectedVehicle(), &id, sizeof(id)), 0);
    EXPECT_EQ(ctrl->GetUserInfoModified(), 1);
    EXPECT_EQ(ctrl->GetVehicleInfoModified(), 1);
    EXPECT_EQ(ctrl->GetVehiclePicModifiedById(&id), 1);
    EXPECT_EQ(ctrl->GetPassword()[0], 0) << "no key store: the password is not kept on disk";
    EXPECT_EQ(ctrl->GetVehicleAt(0)->maintain.lastMaintainDate, 10);
}

// A change of the counters stays in memory until something forces it out. Pause and EnterBGRun
// both do, while Tick leaves it alone.
TEST_F(UserCtrlTest, PauseAndEnterBGRunForceTheDeferredSave)
{
    tagOLCBNVehicleInfo_t v = Vehicle(1);
    ctrl->AddVehicle(&v);
    tagOLCBNVehicleDynaInfo_t dyna{1, 1, 1, 1, 1};
    ctrl->SetVehicleDynaInfoAt(0, &dyna);
    ASSERT_EQ(ctrl->Myself().IsModified(), 1);
    ctrl->Pause();
    EXPECT_EQ(ctrl->Myself().IsModified(), 0);
    // After the first flush a new change is needed, or EnterBGRun would have nothing to save.
    dyna.odometer = 5;
    ctrl->SetVehicleDynaInfoAt(0, &dyna);
    ASSERT_EQ(ctrl->Myself().IsModified(), 1);
    ctrl->Tick();
    EXPECT_EQ(ctrl->Myself().IsModified(), 1) << "no timer flushes a deferred change";
    EXPECT_EQ(ctrl->EnterBGRun(), 0);
    EXPECT_EQ(ctrl->Myself().IsModified(), 0);
}

// Each kind of search has its own file and its own cached object, so storing one result must not
// touch the others. A file is 52 bytes of search data and then the records, 840 bytes each for
// maintenance and repair and 1104 for succor.
TEST_F(UserCtrlTest, SessionSearchesAreSeparateCaches)
{
    std::string m = user + "user/maintain_search.db";
    std::string r = user + "user/repair_search.db";
    std::string s = user + "user/succor_search.db";
    // An unrelated file in the same folder, to show that saving a result leaves it alone.
    WriteFile(user + "user/keep.txt", "k");
    std::vector<tagOLCBNSPMaintainSession_t> ms(3);
    std::memset(ms.data(), 0, sizeof(ms[0]) * 3);
    ms[2].mileage = 42;
    _taguuid_t v = Id(8);
    // The arguments are provider, vehicle, begin, end, search time, record count and records; the
    // getters further down read them back.
    ctrl->SetMaintainSearchRet(7, &v, 100, 200, 300, 3, ms.data());
    EXPECT_EQ(FileSize(m), 52 + 840 * 3);
    EXPECT_FALSE(Exists(r));
    EXPECT_FALSE(Exists(s));
    EXPECT_TRUE(Exists(user + "user/keep.txt"));
    // The time is kept to prove later that the other two searches did not rewrite this file.
    long mTime = MTimeNs(m);

    ctrl->SetRepairSearchRet(8, &v, 1, 2, 0, 2, ms.data());
    EXPECT_EQ(FileSize(r), 52 + 840 * 2);
    // Whether there is a result depends on the search time and not on the records: with time 0 the
    // answer is no, although two are stored.
    EXPECT_EQ(ctrl->HasRepairSearchRet(), 0) << "search time 0";
    EXPECT_EQ(ctrl->GetRepairSearchCnt(), 2);
    std::vector<tagOLCBNSPSuccorSession_t> ss(2);
    std::memset(ss.data(), 0, sizeof(ss[0]) * 2);
    ss[1].latitude = 77;
    ctrl->SetSuccorSearchRet(9, &v, 5, 6, 7, 2, ss.data());
    EXPECT_EQ(FileSize(s), 52 + 1104 * 2);
    EXPECT_EQ(MTimeNs(m), mTime);

    EXPECT_EQ(ctrl->HasMaintainSearchRet(), 1);
    EXPECT_EQ(ctrl->GetMaintainSearchAt(2)->mileage, 42);
    EXPECT_EQ(ctrl->GetMaintainSearchAt(3), nullptr);
    EXPECT_EQ(ctrl->GetMaintainSearchBeginTime(), 100);
    EXPECT_EQ(ctrl->GetMaintainSearchEndTime(), 200);
    EXPECT_EQ(ctrl->GetMaintainSearchTime(), 300);
    EXPECT_EQ(SysMemCmp(ctrl->GetMaintainSearchVehicle(), &v, sizeof(v)), 0);

    // Dropped after 120,001 ms unused, read again from the file.
    SysTestClockAdvance(120001);
    ctrl->Tick();
    EXPECT_EQ(ctrl->GetSuccorSearchSPID(), 9);
    EXPECT_EQ(ctrl->GetSuccorSearchAt(1)->latitude, 77);
    EXPECT_EQ(ctrl->GetRepairSearchSPID(), 8);
    ctrl = std::make_unique<CStoCtrlUser>(user.c_str(), nullptr);
    // A new controller has nothing cached, so these values come from the files.
    EXPECT_EQ(ctrl->GetMaintainSearchCnt(), 3);
    EXPECT_EQ(ctrl->GetRepairSearchTime(), 0);
}

TEST_F(UserCtrlTest, TheStorageManagerMakesTheUserController)
{
    // The fixture's own controller goes first, so that only the manager's controller works on this
    // account folder.
    ctrl.reset();
    COLMgrSto sto;
    ASSERT_EQ(sto.Start(), 0);
    ASSERT_EQ(sto.OpenUser(u"alice"), 0);
    // The pointer belongs to the open account. It has to be fetched again after CloseUser and
    // OpenUser, as done below.
    IOLCBSMgrSinkUser* sink = sto.GetStoCtrlUser();
    ASSERT_NE(sink, nullptr);
    sink->SetPassword(u"alice-pw");
    tagOLCBNVehicleInfo_t v = Vehicle(1);
    sink->SetVehicles(1, &v);
    tagOLCBNVehicleDynaInfo_t dyna{3, 3, 3, 3, 3};
    sink->SetVehicleDynaInfoAt(0, &dyna);
    dyna.odometer = 9;
    sink->SetVehicleDynaInfoAt(0, &dyna);  // deferred
    // The manager passes this on to the controller, which saves the waiting odometer value 9.
    EXPECT_EQ(sto.EnterBGRun(), 0);
    EXPECT_EQ(sto.CloseUser(), 0);
    std::u16string pw(u"alice-pw");
    std::string raw(reinterpret_cast<const char*>(pw.data()), pw.size() * 2);
    EXPECT_EQ(ReadFile(user + "user/mgr.db").find(raw), std::string::npos);
    ASSERT_EQ(sto.OpenUser(u"alice"), 0);
    sink = sto.GetStoCtrlUser();
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(std::u16string(sink->GetPassword()), pw) << "sealed with the manager's key store";
    EXPECT_EQ(sink->GetVehicleDynaInfoAt(0)->odometer, 9);
    EXPECT_EQ(sto.Stop(), 0);
}

// Callers on one thread, the storage thread's upkeep on another (run under TSan).
TEST_F(UserCtrlTest, UpkeepRunsBesideTheCallers)
{
    tagOLCBNVehicleInfo_t list[2] = {Vehicle(1, "a"), Vehicle(2, "b")};
    ctrl->SetVehicles(2, list);
    std::atomic<bool> stop{false};
    // The thread calls Tick without a pause, so that upkeep overlaps with as many of the calls
    // below as possible. It captures by reference and has to end before the controller and the
    // flag do.
    std::thread upkeep([&] {
        while (!stop.load()) {
            ctrl->Tick();
        }
    });
    std::vector<tagOLNotify_t> n(1);
    std::memset(n.data(), 0, sizeof(n[0]));
    // The checks in this loop are EXPECT and not ASSERT: leaving the test early would destroy a
    // thread that was not joined, which ends the program.
    for (uint32_t i = 0; i < 50; ++i) {
        _taguuid_t v = Id(1 + i % 2);
        // The provider runs from 1 to 50, as 0 would mean "no group" and drop the cached object.
        StoreGroup(1 + i % 2, static_cast<int32_t>(i + 1));
        EXPECT_EQ(ctrl->GetGroup(&v)->providerId, static_cast<int32_t>(i + 1));
        // Each round needs a new id, because a known id adds no record and the count would fall
        // behind.
        n[0].id = i;
        ctrl->AddNotifies(1, n.data());
        EXPECT_EQ(ctrl->GetNotifyCnt(), static_cast<int>(i + 1));
        // An empty result is valid: count 0 with no records.
        ctrl->SetMaintainSearchRet(1, &v, 0, 0, 1, 0, nullptr);
        EXPECT_EQ(ctrl->GetMaintainSearchSPID(), 1);
        // The 50 steps add up to 50,000 ms, so the ages Tick looks at keep changing but stay below
        // the 60,000 ms limit for groups.
        SysTestClockAdvance(1000);
    }
    stop.store(true);
    upkeep.join();
}

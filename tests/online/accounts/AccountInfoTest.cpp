// The account information over a test store and over the account's real user
// storage, with a real vehicle core: vehicles, secondary information, the
// upload timer, bounded indexes and ids, the facade's gate; the connected
// vehicle's counters, the portrait down and up, the vehicles' pictures.
#include "tests/online/accounts/SessionTestKit.h"

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "core/dashboard/IVIUnitCtrl.h"
#include "core/dashboard/IVehicleVIMgr.h"
#include "online/core/IOLIFGobalSink.h"
#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/diagnosis/IDiagnoseUnitCtrl.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "online/accounts/COLAccountDataStoreSto.h"
#include "online/accounts/COLIFWrapperUserMgrInfo.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/accounts/COLMgrUser.h"
#include "online/accounts/IOLAccountDataStore.h"
#include "online/core/COLIFWrapper.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/IOLIFUserModifyPWSink.h"
#include "online/core/device/IOLVehicleConnectionHost.h"
#include "tests/core/dashboard/DashboardTestKit.h"

namespace {

// The account's own data in memory; counts every write.
class CTestStore final : public IOLAccountDataStore {
public:
    // Counts the calls that change the user, vehicle and file records, so that a test can compare
    // the number before and after a call that must not write. Marks, version and encourage status
    // are left out, and counter updates go to dynaWrites.
    int writes = 0;
    tagOLCBNUserInfo_t info{};
    std::string portrait;
    std::vector<tagOLCBNVehicleInfo_t> vehicles;
    int32_t stat[4] = {};
    int version = 0;
    int modified = 0;
    // Set to 1 by a test to act as a record whose vehicle list could not be read, which must be
    // told apart from an empty list.
    int damaged = 0;
    int IsVehicleListDamaged() override { return damaged; }

    const tagOLCBNUserInfo_t* GetUserInfo() override { return &info; }
    void SetUserInfo(const tagOLCBNUserInfo_t* i) override { ++writes, info = *i; }
    // An empty path is reported as null, so callers see one form of "no portrait".
    const char* GetPortraitFile() override { return portrait.empty() ? nullptr : portrait.c_str(); }
    // Remembers the path alone and copies no file, unlike the real user storage. A null path
    // clears the portrait.
    int SetPortraitFile(const char* path) override { return ++writes, portrait = path ? path : "", 0; }
    int GetVehicleCnt() override { return static_cast<int>(vehicles.size()); }
    const tagOLCBNVehicleInfo_t* GetVehicleAt(int i) override
    {
        // An index outside 0 to count - 1 gives null. The pointer leads into the vector, so it
        // holds until the list next changes.
        return i >= 0 && i < GetVehicleCnt() ? &vehicles[static_cast<size_t>(i)] : nullptr;
    }
    // Compares the raw bytes of the ids and returns null when none matches. The result points into
    // the vector and is valid until the list changes.
    const tagOLCBNVehicleInfo_t* GetVehicleById(const _taguuid_t* id) override
    {
        for (auto& v : vehicles) {
            if (SysMemCmp(&v.base.vehicleId, id, sizeof(*id)) == 0) {
                return &v;
            }
        }
        return nullptr;
    }
    void AddVehicle(const tagOLCBNVehicleInfo_t* v) override { ++writes, vehicles.push_back(*v); }
    void RemoveVehicleById(const _taguuid_t* id) override
    {
        // The write is counted even when no vehicle has the id. That lets a test with an unknown
        // id see whether the manager turned the call away before it reached the store.
        ++writes;
        std::erase_if(vehicles, [id](const tagOLCBNVehicleInfo_t& v) { return SysMemCmp(&v.base.vehicleId, id, sizeof(*id)) == 0; });
    }
    // The id has to be in the list, since the vehicle found is overwritten in place. Casting the
    // const away is allowed because the vector's elements are not const themselves.
    void UpdateVehicleById(const _taguuid_t* id, const tagOLCBNVehicleInfo_t* v) override
    {
        ++writes;
        *const_cast<tagOLCBNVehicleInfo_t*>(GetVehicleById(id)) = *v;
    }
    // A count of 0 or less empties the list.
    void SetVehicles(int n, const tagOLCBNVehicleInfo_t* v) override { ++writes, vehicles.assign(v, v + (n > 0 ? n : 0)); }
    void SetVehicleDeviceInfoAt(int i, const tagOLCBNVehicleDeviceInfo_t* d) override { ++writes, vehicles[static_cast<size_t>(i)].device = *d; }
    const int32_t* GetEncourageStatus() override { return stat; }
    void SetEncourageStatus(const int32_t* s) override { SysMemCpy(stat, s, sizeof(stat)); }
    int GetUserDataVersion() override { return version; }
    void SetUserDataVersion(int v) override { version = v; }
    int GetUserInfoModified() override { return modified; }
    void SetUserInfoModified(int f) override { modified = f; }
    int GetPortraitModified() override { return portraitModified; }
    void SetPortraitModified(int f) override { portraitModified = f; }
    // Needs an id that is in the list, as UpdateVehicleById does. The separate count keeps the
    // frequent counter updates out of writes.
    void SetVehicleDynaInfoById(const _taguuid_t* id, const tagOLCBNVehicleDynaInfo_t* d) override
    {
        ++dynaWrites;
        const_cast<tagOLCBNVehicleInfo_t*>(GetVehicleById(id))->dyna = *d;
    }
    int SetVehiclePicById(const _taguuid_t* id, const char* path) override
    {
        ++writes;
        pics[Key(id)] = path != nullptr ? path : "";
        return 0;
    }
    const char* GetVehiclePicById(const _taguuid_t* id) override
    {
        // A vehicle without an entry and one whose picture was cleared both answer null.
        auto it = pics.find(Key(id));
        return it == pics.end() || it->second.empty() ? nullptr : it->second.c_str();
    }
    void SetVehiclePicModifiedById(const _taguuid_t* id, int f) override { picModified[Key(id)] = f; }

    // The id's raw bytes serve as an ordered map key. The length is passed explicitly, so zero
    // bytes inside the id do not cut the key short.
    static std::string Key(const _taguuid_t* id) { return std::string(reinterpret_cast<const char*>(id), sizeof(*id)); }
    int portraitModified = 0;
    int dynaWrites = 0;
    std::map<std::string, std::string> pics;
    std::map<std::string, int> picModified;
};

// The vehicle selection's surroundings: the test's core, no events, no
// remembered vehicle.
class CCoreHost final : public IOLVehicleConnectionHost {
public:
    // The core is borrowed and not released here. The host itself has to outlive the manager it is
    // handed to.
    explicit CCoreHost(Obd2Core::ICtrl* core) : m_core(core) {}
    Obd2Core::ICtrl* GetCoreCtrl() override { return m_core; }
    IOLVehicleEventSink* GetVehicleEventSink() override { return nullptr; }
    IOLUserVehicleStore* GetUserVehicleStore() override { return nullptr; }

private:
    Obd2Core::ICtrl* m_core;
};

// The store source is a plain function without a context argument, so the running test's store
// reaches it through this global. SetUp sets it and TearDown clears it.
CTestStore* g_store = nullptr;
IOLAccountDataStore* TestStore() { return g_store; }

// Runs a COLMgrUser over the in-memory store and a real core. The manager is created, opened,
// stepped and destroyed inside m_logic.Run, while the tests call Info() directly. Nothing is open
// after SetUp: a test first calls Open, online or offline, and then moves requests along with
// Turn().
class AccountInfoTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        g_store = &m_store;
        OLSetAccountDataStoreSource(&TestStore);
        m_cfg = DashTest::WriteCoreConfig(m_dir + "/");
        std::filesystem::create_directories(m_dir + "/core/alice/");
        m_core = Obd2Core::CreateObd2CoreCtrl(m_cfg.c_str(), 0, (m_dir + "/core/alice/").c_str());
        ASSERT_NE(m_core, nullptr);
        m_logic.Run([this] {
            m_user = std::make_unique<COLMgrUser>();
            // The manager needs the core before it opens an account, because opening brings the
            // stored vehicles and their counters into the core.
            m_user->GetInfo()->SetCoreCtrl(m_core);
        });
    }
    void TearDown() override
    {
        // The manager goes first because it uses both the core and the store. Then the core is
        // released, and only after that is the store source taken away.
        m_logic.Run([this] { m_user.reset(); });
        Obd2Core::ReleaseObd2CoreCtrl(m_core);
        OLSetAccountDataStoreSource(nullptr);
        g_store = nullptr;
        SessionTest::TearDown();
    }
    void OpenOnline()
    {
        tagOLUserLoginResult_t login{};
        OLCopyName(login.account.account, 64, u"alice");
        OLCopyName(login.account.password, 32, u"pw1");
        login.dataVersion = 100;
        // The first argument 1 opens the account online, 0 opens it offline. A failing ASSERT
        // leaves just the lambda, so the test would record the failure and carry on.
        m_logic.Run([&] { ASSERT_EQ(m_user->Open(1, &login), 0); });
    }
    // One step of the logic: answers of finished requests are delivered first, then the manager
    // runs and may send new ones. A request sent in one Turn() is therefore answered in the next
    // one at the earliest, which is why many tests call it twice.
    void Turn()
    {
        m_logic.Run([this] {
            m_mgr->DispatchFinished();
            m_user->Run();
        });
    }
    IOLIFUserInfoMgr* Info() { return m_user->GetUserInfoMgr(); }

    CTestStore m_store;
    std::string m_cfg;
    Obd2Core::CControl* m_core = nullptr;
    std::unique_ptr<COLMgrUser> m_user;
};

TEST_F(AccountInfoTest, AddVehicleWithZeroFuelFieldsDefaultsThemAndAttachesEveryUnit)
{
    OpenOnline();
    Obd2Core::IVIUnitCtrl* boards = nullptr;
    ASSERT_EQ(m_core->GetVIUnitCtrl(&boards), 0);
    // The two units exist before the vehicle does, so adding the vehicle has to attach the units
    // already on the boards.
    for (int i = 0; i < 2; ++i) {
        Obd2Core::IUnitBase* unit = nullptr;
        ASSERT_EQ(boards->CreateUnit(1, &unit), 0);
        ASSERT_EQ(boards->AddUnit(i, unit), 0);
        // Gives up the reference obtained from CreateUnit; the boards keep the unit.
        unit->Release();
    }
    tagOLVehicleInfo_t vehicle{};
    OLCopyName(vehicle.base.vehicleID, 32, u"KV-1");
    // The argument is both input and output: the defaults chosen for the zero fields and the
    // generated id are written back into it.
    ASSERT_EQ(Info()->AddVehicle(&vehicle), 0);
    EXPECT_EQ(vehicle.base.gasKind, 92);
    EXPECT_FLOAT_EQ(vehicle.base.vehicleED, 1.4f);
    EXPECT_FLOAT_EQ(vehicle.base.gasPrice, 8.0f);
    _taguuid_t zero{};
    EXPECT_NE(SysMemCmp(&vehicle.id, &zero, sizeof(zero)), 0);

    ASSERT_EQ(m_store.GetVehicleCnt(), 1);
    // Storage holds the vehicle under the id handed back to the caller, and its fuelGrade carries
    // the caller's gasKind.
    EXPECT_EQ(SysMemCmp(&m_store.vehicles[0].base.vehicleId, &vehicle.id, sizeof(zero)), 0);
    EXPECT_EQ(m_store.vehicles[0].base.fuelGrade, 92);
    EXPECT_EQ(m_store.modified, 1);

    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    m_core->GetVehicleCtrl(&vehicles);
    Obd2Core::IKestrovane* core = nullptr;
    // The same vehicle must exist in the core, with gasKind, vehicleED and gasPrice arriving as
    // fuel grade, displacement and fuel price.
    ASSERT_EQ(vehicles->GetByUuid(&vehicle.id, &core), 0);
    Obd2Core::tagVehicleSetting_t setting{};
    core->GetSetting(&setting);
    EXPECT_EQ(setting.nFuelGrade, 92);
    EXPECT_FLOAT_EQ(setting.fDisplacement, 1.4f);
    EXPECT_FLOAT_EQ(setting.fFuelPrice, 8.0f);
    int attached = 0;
    boards->GetVehicleUnitCount(vehicle.id, &attached);
    EXPECT_EQ(attached, 2);

    // The change goes up at the next step.
    Turn();
    // Entry 21 is the upload of the account data; further down it has the name kSyncUser.
    EXPECT_EQ(Calls(21), 1);
}

TEST_F(AccountInfoTest, SecondaryInfoUnchangedAnswers10AndFailedUploadIsResentAfter60001)
{
    OpenOnline();
    Turn();  // the first check finds nothing modified
    EXPECT_EQ(Calls(21), 0);
    tagOLUserSecondaryInfo_t info{};
    ASSERT_EQ(Info()->GetSecondaryInfo(&info), 0);
    int writes = m_store.writes;
    // Setting what is already stored answers 10, which means unchanged. It neither writes nor
    // marks the account, so the following step has nothing to send.
    EXPECT_EQ(Info()->SetSecondaryInfo(&info), 10);
    EXPECT_EQ(m_store.writes, writes);
    Turn();
    EXPECT_EQ(Calls(21), 0);

    OLCopyName(info.nickName, 64, u"Alice");
    // The scripted -1 makes the next upload fail, so that the modified mark can be seen to survive
    // it.
    m_fake.ScriptCode(21, -1);
    EXPECT_EQ(Info()->SetSecondaryInfo(&info), 0);
    EXPECT_EQ(m_store.modified, 1);
    Turn();  // sent at once after a local change
    ASSERT_EQ(Calls(21), 1);
    Turn();  // failed: the mark stays
    EXPECT_EQ(m_store.modified, 1);
    SysTestClockAdvance(60000);
    Turn();
    EXPECT_EQ(Calls(21), 1);
    // Exactly 60,000 ms after the failed attempt was still too early; the retry needs more than
    // that, so one further millisecond sets it off.
    SysTestClockAdvance(1);
    m_fake.ScriptCode(21, 0);
    Turn();
    EXPECT_EQ(Calls(21), 2);
    // The mark is cleared when the successful answer is delivered, not when the request is sent.
    Turn();
    EXPECT_EQ(m_store.modified, 0);
}

TEST_F(AccountInfoTest, IndexesAndIdsAreCheckedBeforeAnyWrite)
{
    OpenOnline();
    tagOLVehicleInfo_t vehicle{};
    ASSERT_EQ(Info()->AddVehicle(&vehicle), 0);
    int writes = m_store.writes;
    tagOLVehicleInfo_t out{};
    // With one vehicle the valid index is 0, so -1 and 1 test both sides of the range.
    EXPECT_EQ(Info()->GetVehicleAtIdx(-1, &out), -4);
    EXPECT_EQ(Info()->GetVehicleAtIdx(1, &out), -4);
    EXPECT_EQ(Info()->GetVehicleAtIdx(0, &out), 0);
    EXPECT_EQ(SysMemCmp(&out.id, &vehicle.id, sizeof(out.id)), 0);

    _taguuid_t unknown;
    // A filled pattern that matches no vehicle of the account. Each call taking it must fail: most
    // are pinned to -17, while the deletion just has to be nonzero.
    SysMemSet(&unknown, 0x5A, sizeof(unknown));
    tagOLVehicleBaseInfo_t base{};
    tagOLVehicleDynaInfo_t dyna{};
    tagOLVehicleMaintainInfo_t maintain{};
    tagOLVehicleDeviceInfo_t device{};
    int has = 0;
    EXPECT_EQ(Info()->GetVehicleById(&unknown, &out), -17);
    EXPECT_EQ(Info()->ModifyVehicleBaseInfo(&unknown, &base), -17);
    EXPECT_EQ(Info()->ModifyVehicleDynaInfo(&unknown, &dyna), -17);
    EXPECT_EQ(Info()->ModifyVehicleMaintainInfo(&unknown, &maintain), -17);
    EXPECT_EQ(Info()->ModifyVehicleDeviceInfo(&unknown, &device), -17);
    EXPECT_EQ(Info()->ClearVehicleDeviceInfo(&unknown), -17);
    EXPECT_EQ(Info()->GetVehicleDeviceInfo(&unknown, &device), -17);
    EXPECT_EQ(Info()->HasVehicleDeviceInfo(&unknown, &has), -17);
    EXPECT_NE(Info()->DelVehicle(&unknown), 0);
    // The test store counts a removal even when nothing matches, so an equal count shows that the
    // unknown id was refused before the store was asked.
    EXPECT_EQ(m_store.writes, writes);
    EXPECT_EQ(m_store.GetVehicleCnt(), 1);

    device.kind = 1;
    OLCopyName(device.bt.name, 32, u"OBD");
    EXPECT_EQ(Info()->ModifyVehicleDeviceInfo(&vehicle.id, &device), 0);
    EXPECT_EQ(Info()->HasVehicleDeviceInfo(&vehicle.id, &has), 0);
    EXPECT_EQ(has, 1);
    EXPECT_EQ(Info()->DelVehicle(&vehicle.id), 0);
    EXPECT_EQ(m_store.GetVehicleCnt(), 0);
}

TEST_F(AccountInfoTest, ClosedOrOfflineAnswersMinusOneAndPasswordNeedsOnline)
{
    int count = 0;
    // Before any Open the calls answer -1. After an offline open the reads work, but changing the
    // password still answers -1 because it needs the online state.
    EXPECT_EQ(Info()->GetVehicleCount(&count), -1);
    tagOLUserLoginResult_t login{};
    OLCopyName(login.account.account, 64, u"alice");
    OLCopyName(login.account.password, 32, u"pw1");
    m_logic.Run([&] { m_user->Open(0, &login); });
    EXPECT_EQ(Info()->GetVehicleCount(&count), 0);
    EXPECT_EQ(Info()->ModifyPassword(u"n", u"pw1", nullptr), -1);
    // Takes the account that is already open offline to the online state, without closing it.
    m_logic.Run([&] { EXPECT_EQ(m_user->SetOnline(&login), 0); });
    struct CSink : IOLIFUserModifyPWSink {
        void OnFinished(int) override {}
    } sink;
    // The second argument is checked against the password of the login, here pw1. The mismatch
    // answers -24 without any request, as the zero calls of entry 9 show.
    EXPECT_EQ(Info()->ModifyPassword(u"n", u"wrong", &sink), -24);
    Turn();
    EXPECT_EQ(Calls(9), 0);
}

// An account record that could not be read lists no vehicle: opening the
// account must not take that for "no vehicles" and remove the core's
// vehicles with their folders (tours, totals, boards).
TEST_F(AccountInfoTest, DamagedStoredVehicleListLeavesTheCoresVehicles)
{
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    ASSERT_EQ(m_core->GetVehicleCtrl(&vehicles), 0);
    _taguuid_t id{};
    id.Data1 = 0x4949;
    // Places one vehicle in the core while the account's list is empty. Without the damaged flag
    // set below, opening would bring the core in line with that empty list.
    ASSERT_EQ(vehicles->SyncList(1, &id), 0);
    m_store.damaged = 1;
    tagOLUserLoginResult_t login{};
    OLCopyName(login.account.account, 64, u"alice");
    OLCopyName(login.account.password, 32, u"pw1");
    m_logic.Run([&] { m_user->Open(0, &login); });
    int count = 0;
    vehicles->GetCount(&count);
    EXPECT_EQ(count, 1);
    Obd2Core::IKestrovane* core = nullptr;
    EXPECT_EQ(vehicles->GetByUuid(&id, &core), 0);
}

TEST_F(AccountInfoTest, FacadeCallWhileTheGateIsClosedAnswersMinus7AndChangesNothing)
{
    // The facade's calls pass the gate, so the mutex has to exist before the first of them and is
    // destroyed after the controller is released.
    COLIFWrapper::CreateMutex();
    COLMgrCtrl* ctrl = GetOLCtrl();
    COLIFWrapperUserMgrInfo facade(ctrl);
    // This opens the fixture's own manager. The facade works on the controller from GetOLCtrl,
    // which is a different object and still has no user manager.
    OpenOnline();
    tagOLUserSecondaryInfo_t info{};
    OLCopyName(info.nickName, 64, u"X");
    int writes = m_store.writes;
    COLIFWrapper::SetGate(OL_GATE_RELOADING);
    EXPECT_EQ(facade.SetSecondaryInfo(&info), -7);
    COLIFWrapper::SetGate(OL_GATE_OPEN);
    // The controller has no user manager before its first login: -7 too.
    EXPECT_EQ(facade.SetSecondaryInfo(&info), -7);
    EXPECT_EQ(m_store.writes, writes);
    // A refused call also has to leave the wrapper again: after two refusals no caller may remain
    // counted.
    EXPECT_EQ(COLIFWrapper::GetCallerCount(), 0);
    ReleaseOLCtrl();
    COLIFWrapper::DestroyMutex();
}

}  // namespace

namespace {

COLAccountDataStoreSto* g_stoStore = nullptr;
IOLAccountDataStore* StoStore() { return g_stoStore; }

// The same manager over the account's real user storage.
class AccountInfoOnUserStorage : public AccountInfoTest {
protected:
    void SetUp() override
    {
        // The base SetUp installs the in-memory store and creates the manager. The source is then
        // replaced before any account is opened, so the manager works on the user storage from its
        // first Open.
        AccountInfoTest::SetUp();
        ASSERT_EQ(m_sto->OpenUser(u"alice"), 0);
        ASSERT_NE(m_sto->GetStoCtrlUser(), nullptr);
        m_adapter = std::make_unique<COLAccountDataStoreSto>(m_sto->GetStoCtrlUser());
        g_stoStore = m_adapter.get();
        OLSetAccountDataStoreSource(&StoStore);
    }
    void TearDown() override
    {
        // The manager uses the adapter, and the adapter wraps the storage object of the open user,
        // so they are taken down in that order before CloseUser. The base TearDown then resets an
        // already empty pointer, which does nothing.
        m_logic.Run([this] { m_user.reset(); });
        OLSetAccountDataStoreSource(nullptr);
        g_stoStore = nullptr;
        m_adapter.reset();
        m_sto->CloseUser();
        AccountInfoTest::TearDown();
    }
    std::unique_ptr<COLAccountDataStoreSto> m_adapter;
};

TEST_F(AccountInfoOnUserStorage, VehiclesSecondaryInfoAndUploadsGoThroughTheUserStorage)
{
    OpenOnline();
    // The results are read straight from the storage object, past the manager and the adapter, so
    // an error in the adapter's mapping would show.
    IOLCBSMgrSinkUser* user = m_sto->GetStoCtrlUser();
    tagOLVehicleInfo_t vehicle{};
    ASSERT_EQ(Info()->AddVehicle(&vehicle), 0);
    ASSERT_EQ(user->GetVehicleCnt(), 1);
    EXPECT_EQ(user->GetVehicleAt(0)->base.fuelGrade, 92);
    EXPECT_EQ(SysMemCmp(&user->GetVehicleAt(0)->base.vehicleId, &vehicle.id, sizeof(vehicle.id)), 0);
    EXPECT_EQ(user->GetUserInfoModified(), 1);
    tagOLVehicleInfo_t out{};
    EXPECT_EQ(Info()->GetVehicleAtIdx(1, &out), -4);

    m_fake.ScriptCode(21, -1);
    Turn();
    ASSERT_EQ(Calls(21), 1);
    Turn();
    EXPECT_EQ(user->GetUserInfoModified(), 1);  // failed: kept for the next check
    tagOLUserSecondaryInfo_t info{};
    ASSERT_EQ(Info()->GetSecondaryInfo(&info), 0);
    // The retry rule is the same as over the test store: 60,000 ms after the failed attempt
    // nothing is sent, and one millisecond later the upload is repeated.
    SysTestClockAdvance(60000);
    Turn();
    EXPECT_EQ(Calls(21), 1);
    SysTestClockAdvance(1);
    m_fake.ScriptCode(21, 0);
    Turn();
    EXPECT_EQ(Calls(21), 2);
    Turn();
    EXPECT_EQ(user->GetUserInfoModified(), 0);
    // info was read before the retry and nothing has changed since, so setting it again answers
    // 10.
    EXPECT_EQ(Info()->SetSecondaryInfo(&info), 10);
}

}  // namespace

// ---------------------------------------------------------------------------
// The worker's uploads: the connected vehicle's counters, the portrait, the
// vehicles' pictures, and the global events they raise.
// ---------------------------------------------------------------------------

namespace {

// The global events, as codes with the vehicle id where one is given.
class CGlobalEvents final : public IOLIFGobalSink {
public:
    void OnStarted() override {}
    void OnExited() override {}
    void OnUserLoginedFailed(int) override {}
    void OnUserLoginedOnline(int, const tagOLUserEncourageStatusInfo_t*) override {}
    void OnUserOnline(const tagOLUserEncourageStatusInfo_t*) override {}
    void OnUserLogout() override {}
    void OnUserEncourageStatusUpdate(const tagOLUserEncourageStatusInfo_t* status) override
    {
        // The code is 7 for a status update and 14, 15 and 16 for position, mileage and drive
        // information. The remaining events have empty handlers and leave no trace.
        codes.push_back(7);
        lastScore = status->score;
    }
    void OnNewNotify() override {}
    void OnNotifyPicUpdate(unsigned) override {}
    void OnVehicleStatusUpdated(const _taguuid_t*, int, const char16_t*) override {}
    void OnVehicleWarnUnitHappened(const _taguuid_t*, const _taguuid_t*, int, const char16_t*) override {}
    void OnVehicleFuelUpdate(const _taguuid_t*) override {}
    void OnVehicleDRUpdate(const _taguuid_t*) override {}
    void OnVehiclePosUpdate(const _taguuid_t* v) override { Vehicle(14, v); }
    void OnVehicleMileageUpdate(const _taguuid_t* v) override { Vehicle(15, v); }
    void OnVehicleDriveInfoUpdate(const _taguuid_t* v) override { Vehicle(16, v); }
    void OnEnterPause() override {}
    void OnRemainSecondEnterPause(int) override {}

    // Returns the codes gathered since the last call and leaves the list empty, so each check
    // covers one stretch of the test. The vehicle ids and the last score are kept, which is why
    // vehicles.back() can still be read afterwards.
    std::vector<int> Take()
    {
        std::vector<int> out;
        out.swap(codes);
        return out;
    }
    std::vector<int> codes;
    std::vector<_taguuid_t> vehicles;
    int lastScore = -1;

private:
    void Vehicle(int code, const _taguuid_t* v)
    {
        // Status updates add a code but no id, so the two lists do not share indexes.
        codes.push_back(code);
        vehicles.push_back(*v);
    }
};

// The live connection stand-in: one vehicle connected, a settable position.
_taguuid_t g_connected{};
// The coordinates (0, 0) stand for "no position known".
tagPoint_t g_pos{};
// A vehicle counts as connected when its id equals g_connected. Setting that to the zero id
// disconnects, since no vehicle in these tests carries a zero id.
int TestConnectState(Obd2Core::IKestrovane* v)
{
    _taguuid_t id{};
    v->GetUuid(&id);
    return SysMemCmp(&id, &g_connected, sizeof(id)) == 0 ? COLWorkerUserInfo::kConnected : 0;
}
int TestCurPos(Obd2Core::IKestrovane*, tagPoint_t* out)
{
    // Without a position the output is left untouched and -17 is returned, so the vehicle's
    // counters are handled without one.
    if (g_pos.x == 0 && g_pos.y == 0) {
        return -17;
    }
    *out = g_pos;
    return 0;
}
// The manager is given the address of this table, so it has static storage and outlives each test.
const tagOLLiveVehicleReader_t kTestReader{&TestConnectState, &TestCurPos};

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// instead of crashing.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text)
{
    // The stream is flushed and closed when it goes out of scope, so the whole text is on disk
    // when the function returns. An existing file is replaced.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Adds the event sink, the live reader and the upload helpers to either account fixture, so the
// same helpers run over the test store or the real user storage. The base is a template parameter,
// so its members have to be named through this->.
template <class TBase>
class TAccountSync : public TBase {
protected:
    void SetUp() override
    {
        TBase::SetUp();
        // These globals outlive a test, so they are reset to keep a connection or position from
        // leaking into the next one.
        g_connected = _taguuid_t{};
        g_pos = tagPoint_t{};
        // The sink and the reader are installed before the account opens, so no early event or
        // comparison is missed.
        this->m_logic.Run([this] {
            this->m_user->GetInfo()->SetGlobalSink(&m_events);
            this->m_user->GetInfo()->SetLiveVehicleReader(&kTestReader);
        });
        m_score.score = 77;
    }
    void OpenWith(int online, const tagOLUserLoginResult_t& login)
    {
        this->m_logic.Run([&] { ASSERT_EQ(this->m_user->Open(online, &login), 0); });
    }
    tagOLUserLoginResult_t Login()
    {
        tagOLUserLoginResult_t login{};
        OLCopyName(login.account.account, 64, u"alice");
        OLCopyName(login.account.password, 32, u"pw1");
        login.dataVersion = 100;
        return login;
    }
    // A vehicle added and its upload settled; it is the connected one.
    _taguuid_t ConnectedVehicle()
    {
        // The vehicle is connected after its account upload has been answered, so the settling
        // steps compare no counters, and the events gathered so far are dropped. The check reads
        // m_store, so the helper belongs to the fixture over the test store.
        tagOLVehicleInfo_t vehicle{};
        EXPECT_EQ(this->Info()->AddVehicle(&vehicle), 0);
        this->Turn();  // account-data upload sent
        this->Turn();  // and answered
        EXPECT_EQ(this->m_store.modified, 0);
        g_connected = vehicle.id;
        m_events.Take();
        return vehicle.id;
    }
    Obd2Core::IVehicleVIMgr* VI(const _taguuid_t& id)
    {
        Obd2Core::IVehicleCtrl* vehicles = nullptr;
        this->m_core->GetVehicleCtrl(&vehicles);
        Obd2Core::IKestrovane* v = nullptr;
        EXPECT_EQ(vehicles->GetByUuid(&id, &v), 0);
        Obd2Core::IKestrovanePrototal* p = nullptr;
        v->GetVIMgr(&p);
        // GetVIMgr hands out the base interface; the counters are reached through the derived one.
        // The cast would give null if the object did not implement it.
        return dynamic_cast<Obd2Core::IVehicleVIMgr*>(p);
    }
    // The counters the core shows while the vehicle is driven.
    void Drive(const _taguuid_t& id, int total, int driven, int time)
    {
        // Writes into the core directly, past Info(), so the manager learns of the change when it
        // compares core and storage in the next Turn().
        ASSERT_EQ(VI(id)->SetDynaInfo(total, driven, time), 0);
    }
    const tagFakeNetCall_t LastCall(int entry)
    {
        tagFakeNetCall_t last;
        // Goes through the calls in order and keeps the latest match. The result is a copy, and an
        // entry that was never called gives an untouched default record.
        for (const tagFakeNetCall_t& call : this->m_fake.Calls()) {
            if (call.entry == entry) {
                last = call;
            }
        }
        return last;
    }

    CGlobalEvents m_events;
    tagOLUserEncourageStatusInfo_t m_score{};
};

using AccountSyncTest = TAccountSync<AccountInfoTest>;
using AccountSyncOnUserStorage = TAccountSync<AccountInfoOnUserStorage>;

// Numbers under which the fake network scripts, holds and counts the requests.
constexpr int kUpdatePortrait = 11;
constexpr int kGetPortrait = 12;
constexpr int kUpdateDyna = 19;
constexpr int kSyncUser = 21;

TEST_F(AccountSyncTest, ConnectedVehicleCountersAreStoredAtOnceAndSentAtMostEvery20000ms)
{
    OpenWith(1, Login());
    _taguuid_t id = ConnectedVehicle();
    // The answer carries code 0, the score of 77 and the sync time 900, which come back below in
    // the version, the statistics and the event.
    m_fake.Script<OLCBNNetUpdateVehicleDynaInfoDone_t>(kUpdateDyna, 0, &m_score, 900);

    Drive(id, 1000, 10, 60);
    Turn();
    ASSERT_EQ(Calls(kUpdateDyna), 1);
    tagFakeNetCall_t call = LastCall(kUpdateDyna);
    // The arguments are recorded as std::any, so the cast has to name the exact pointer type,
    // const included, or it throws.
    auto* sentId = std::any_cast<const _taguuid_t*>(call.args[0]);
    auto* sent = std::any_cast<const tagOLCBNVehicleDynaInfo_t*>(call.args[1]);
    EXPECT_EQ(SysMemCmp(sentId, &id, sizeof(id)), 0);
    EXPECT_EQ(sent->odometer, 1000);
    EXPECT_EQ(sent->travelDistance, 10);
    EXPECT_EQ(sent->travelTime, 60);
    EXPECT_EQ(m_store.vehicles[0].dyna.odometer, 1000);
    EXPECT_EQ(m_events.Take(), (std::vector<int>{15, 16}));  // no position yet
    EXPECT_EQ(SysMemCmp(&m_events.vehicles.back(), &id, sizeof(id)), 0);
    Turn();  // answered: sync time, statistics, score event
    EXPECT_EQ(m_store.version, 900);
    EXPECT_EQ(m_store.stat[1], 77);
    EXPECT_EQ(m_events.Take(), (std::vector<int>{7}));

    // A change within 20,000 ms of the upload is stored, not sent.
    SysTestClockAdvance(20000);
    Drive(id, 1000, 25, 90);
    Turn();
    EXPECT_EQ(Calls(kUpdateDyna), 1);
    // The new distance is in storage although nothing went out, so a change inside the waiting
    // time is not lost.
    EXPECT_EQ(m_store.vehicles[0].dyna.travelDistance, 25);
    EXPECT_EQ(m_events.Take(), (std::vector<int>{16}));  // the odometer stayed
    Turn();
    EXPECT_EQ(Calls(kUpdateDyna), 1);  // unchanged since: nothing to send

    // This makes 20,001 ms since the first upload, just past the limit, so the next change is
    // sent.
    SysTestClockAdvance(1);
    // Now that a position is known, event 14 comes before the two counter events, and x is sent as
    // the longitude.
    g_pos = tagPoint_t{116000, 39000};
    Drive(id, 1001, 26, 91);
    Turn();
    ASSERT_EQ(Calls(kUpdateDyna), 2);
    EXPECT_EQ(std::any_cast<const tagOLCBNVehicleDynaInfo_t*>(LastCall(kUpdateDyna).args[1])->longitude, 116000);
    EXPECT_EQ(m_events.Take(), (std::vector<int>{14, 15, 16}));
    // A counter upload that succeeds does not mark the account data, so no account upload follows
    // from it.
    EXPECT_EQ(m_store.modified, 0);
}

TEST_F(AccountSyncTest, FailedCounterUploadLeavesItToTheAccountUpload)
{
    OpenWith(1, Login());
    _taguuid_t id = ConnectedVehicle();
    m_fake.ScriptCode(kUpdateDyna, -1);
    Drive(id, 500, 5, 50);
    Turn();
    ASSERT_EQ(Calls(kUpdateDyna), 1);
    Turn();
    // The counter upload is not repeated by itself; the failure marks the account data, and that
    // upload brings the values to the cloud.
    EXPECT_EQ(m_store.modified, 1);
    EXPECT_TRUE(m_events.Take() == (std::vector<int>{15, 16}));  // no score event for a failure

    // While the account data is marked, changes ride with the account upload.
    SysTestClockAdvance(20001);
    Drive(id, 600, 6, 60);
    Turn();
    // The 20,000 ms have passed, so it is the mark alone that holds the counter upload back. The
    // new values are still stored.
    EXPECT_EQ(Calls(kUpdateDyna), 1);
    EXPECT_EQ(m_store.vehicles[0].dyna.odometer, 600);
    SysTestClockAdvance(60001);
    Turn();
    // One upload came from adding the vehicle and this is the second. It carries the odometer of
    // 600, the latest stored value, and not the 500 that failed to go out.
    ASSERT_EQ(Calls(kSyncUser), 2);
    auto* vehicles = std::any_cast<const tagOLCBNVehicleInfo_t*>(LastCall(kSyncUser).args[2]);
    EXPECT_EQ(vehicles[0].dyna.odometer, 600);
}

TEST_F(AccountSyncTest, OfflineCountersAreStoredAndMarkTheAccountData)
{
    OpenWith(0, Login());
    tagOLVehicleInfo_t vehicle{};
    ASSERT_EQ(Info()->AddVehicle(&vehicle), 0);
    // Adding the vehicle set the mark; clearing it shows that the counters set it again.
    m_store.modified = 0;
    g_connected = vehicle.id;
    Drive(vehicle.id, 42, 4, 40);
    Turn();
    EXPECT_EQ(RequestCalls(), 0);
    EXPECT_EQ(m_store.vehicles[0].dyna.odometer, 42);
    EXPECT_EQ(m_store.modified, 1);
    // Only a connected vehicle is looked at.
    g_connected = _taguuid_t{};
    // The core now holds 43 for a vehicle that is no longer connected, and storage keeps the 42.
    Drive(vehicle.id, 43, 4, 40);
    Turn();
    EXPECT_EQ(m_store.vehicles[0].dyna.odometer, 42);
}

// The stored counters reach the core when the account opens; otherwise the
// first comparison would take the core's zeros for a change and store them.
TEST_F(AccountSyncTest, OpeningPushesTheStoredCountersIntoTheCore)
{
    tagOLCBNVehicleInfo_t stored{};
    SysUuidGenerate(&stored.base.vehicleId);
    stored.dyna.odometer = 5000;
    stored.dyna.travelDistance = 50;
    stored.dyna.travelTime = 500;
    // The vehicle is put into the store before the account opens, so the core can learn of it and
    // its counters only through Open.
    m_store.vehicles.push_back(stored);
    g_connected = stored.base.vehicleId;
    OpenWith(0, Login());
    int total = 0;
    int driven = 0;
    int time = 0;
    ASSERT_EQ(VI(stored.base.vehicleId)->GetDynaInfo(&total, &driven, &time), 0);
    EXPECT_EQ(total, 5000);
    EXPECT_EQ(driven, 50);
    EXPECT_EQ(time, 500);
    // The vehicle is connected from the start, so a difference between core and storage would show
    // here as events 15 and 16, a changed odometer and a set mark.
    Turn();
    EXPECT_EQ(m_store.vehicles[0].dyna.odometer, 5000);
    EXPECT_EQ(m_store.modified, 0);
    EXPECT_TRUE(m_events.Take().empty());
}

TEST_F(AccountSyncTest, ModifyVehicleDynaInfoSetsTheCoreCountersFirst)
{
    OpenWith(1, Login());
    _taguuid_t id = ConnectedVehicle();
    tagOLVehicleDynaInfo_t dyna{};
    // The three fields arrive in the core as total, driven and time, and in storage as odometer,
    // travelDistance and travelTime.
    dyna.totalDist = 7000;
    dyna.driveDist = 70;
    dyna.driveTime = 700;
    ASSERT_EQ(Info()->ModifyVehicleDynaInfo(&id, &dyna), 0);
    int total = 0;
    int driven = 0;
    int time = 0;
    ASSERT_EQ(VI(id)->GetDynaInfo(&total, &driven, &time), 0);
    EXPECT_EQ(total, 7000);
    EXPECT_EQ(driven, 70);
    EXPECT_EQ(time, 700);
    EXPECT_EQ(m_store.modified, 1);
    // The connected vehicle's core now agrees with storage: nothing is
    // compared away, the account upload carries the new values.
    Turn();
    EXPECT_EQ(Calls(kUpdateDyna), 0);
    EXPECT_EQ(m_store.vehicles[0].dyna.odometer, 7000);
    // The first upload belongs to adding the vehicle, the second carries the changed counters.
    EXPECT_EQ(Calls(kSyncUser), 2);
    // Unchanged: nothing done.
    int writes = m_store.writes;
    // Unchanged counters answer 0 here, whereas unchanged secondary or base information answers
    // 10.
    EXPECT_EQ(Info()->ModifyVehicleDynaInfo(&id, &dyna), 0);
    EXPECT_EQ(m_store.writes, writes);
}

TEST_F(AccountSyncTest, PortraitUploadSetsTheCloudNameUnlessThePortraitChangedMeanwhile)
{
    OpenWith(1, Login());
    Turn();
    const std::string a = m_dir + "/a.png";
    const std::string b = m_dir + "/b.png";
    WriteText(a, "A");
    WriteText(b, "B");
    tagOLUserSecondaryInfo_t info{};
    ASSERT_EQ(Info()->GetSecondaryInfo(&info), 0);
    SysStrCpy(info.portraitFilePath, sizeof(info.portraitFilePath), a.c_str());
    // The answer is held back until CompleteHeld, which leaves room to change the portrait while
    // its upload is under way.
    m_fake.SetMode(kUpdatePortrait, EFakeNetMode::kLater);
    m_fake.Script<OLCBNNetUpdateUserPortraitDone_t>(kUpdatePortrait, 0, u"cloud-a", &m_score, 800);
    EXPECT_EQ(Info()->SetSecondaryInfo(&info), 0);  // only the portrait changed
    // The portrait has a mark of its own, so changing it alone does not send the whole account
    // data.
    EXPECT_EQ(m_store.modified, 0);
    EXPECT_EQ(m_store.portraitModified, 1);
    Turn();
    ASSERT_EQ(Calls(kUpdatePortrait), 1);
    EXPECT_EQ(std::string(std::any_cast<const char*>(LastCall(kUpdatePortrait).args[0])), a);

    // A newer portrait before the answer: the answer's name is not taken.
    SysStrCpy(info.portraitFilePath, sizeof(info.portraitFilePath), b.c_str());
    EXPECT_EQ(Info()->SetSecondaryInfo(&info), 0);
    // Finishes the held request for the first picture; the Turn() after it delivers the answer.
    m_fake.CompleteHeld();
    Turn();
    EXPECT_EQ(m_store.info.portraitName[0], 0);
    // The mark stays set because the second picture has not gone up yet. The sync time and the
    // score of the outdated answer are still taken.
    EXPECT_EQ(m_store.portraitModified, 1);
    EXPECT_EQ(m_store.version, 800);
    EXPECT_EQ(m_events.Take(), (std::vector<int>{7}));
    Turn();
    // The newer picture goes out in the next step although the clock has not moved: the waiting
    // time applies after a failure, not after a new change.
    ASSERT_EQ(Calls(kUpdatePortrait), 2);
    EXPECT_EQ(std::string(std::any_cast<const char*>(LastCall(kUpdatePortrait).args[0])), b);
    m_fake.CompleteHeld();
    Turn();
    // The script gives the same name for each upload. It is accepted this time because the
    // portrait did not change in between.
    EXPECT_EQ(std::u16string(m_store.info.portraitName), u"cloud-a");
    EXPECT_EQ(m_store.portraitModified, 0);
    Turn();
    EXPECT_EQ(Calls(kUpdatePortrait), 2);
}

TEST_F(AccountSyncTest, FailedPortraitUploadWaitsForTheNextCheck)
{
    OpenWith(1, Login());
    Turn();
    const std::string a = m_dir + "/a.png";
    WriteText(a, "A");
    tagOLUserSecondaryInfo_t info{};
    SysStrCpy(info.portraitFilePath, sizeof(info.portraitFilePath), a.c_str());
    m_fake.ScriptCode(kUpdatePortrait, -1);
    ASSERT_EQ(Info()->SetSecondaryInfo(&info), 0);
    Turn();
    ASSERT_EQ(Calls(kUpdatePortrait), 1);
    // The clock stands still during these steps, so a retry counted in steps instead of time would
    // show up as a second call.
    for (int i = 0; i < 5; ++i) {
        Turn();
    }
    EXPECT_EQ(Calls(kUpdatePortrait), 1);
    EXPECT_EQ(m_store.portraitModified, 1);
    SysTestClockAdvance(60001);
    m_fake.ScriptCode(kUpdatePortrait, 0);
    Turn();
    EXPECT_EQ(Calls(kUpdatePortrait), 2);
}

// The portrait named by the cloud arrives on every tenth idle step into a
// staging file of a safe name; storage keeps its own copy.
TEST_F(AccountSyncOnUserStorage, PortraitDownloadIsStoredOnlyWhileTheNameStillMatches)
{
    tagOLUserLoginResult_t login = Login();
    // The cloud's name contains a path separator, so the checks on the staging path show that the
    // name is not used as a path.
    OLCopyName(login.userInfo.portraitName, 64, u"../me");
    m_fake.SetMode(kGetPortrait, EFakeNetMode::kLater);
    OpenWith(1, login);
    IOLCBSMgrSinkUser* user = m_sto->GetStoCtrlUser();
    for (int i = 0; i < 9; ++i) {
        Turn();
    }
    EXPECT_EQ(Calls(kGetPortrait), 0);
    Turn();
    ASSERT_EQ(Calls(kGetPortrait), 1);
    tagFakeNetCall_t call = LastCall(kGetPortrait);
    EXPECT_EQ(std::u16string(std::any_cast<const char16_t*>(call.args[0])), u"../me");
    std::string staging = std::any_cast<const char*>(call.args[1]);
    char folder[512];
    ASSERT_EQ(OLNetGetUserPicPath(folder), 0);
    // rfind with position 0 tests for a prefix: the path must begin with the picture folder, and
    // the next check allows no further separator after it.
    ASSERT_EQ(staging.rfind(folder, 0), 0u) << staging;
    EXPECT_EQ(staging.find('/', std::string(folder).size()), std::string::npos) << staging;
    std::filesystem::create_directories(folder);  // the cloud client writes the file
    WriteText(staging, "ME");
    m_fake.CompleteHeld();
    Turn();
    const char* stored = user->GetPortraitFile();
    ASSERT_TRUE(stored != nullptr && stored[0] != 0);
    // The bytes the test wrote into the staging file have to arrive in storage's own copy, after
    // which the staging file is gone.
    EXPECT_EQ(FileText(stored), "ME");
    EXPECT_FALSE(std::filesystem::exists(staging));
    tagOLUserSecondaryInfo_t info{};
    ASSERT_EQ(Info()->GetSecondaryInfo(&info), 0);
    EXPECT_EQ(std::string(info.portraitFilePath), std::string(stored));
    // Ten steps cover a full round of the idle check, so a repeated download would be seen.
    for (int i = 0; i < 10; ++i) {
        Turn();
    }
    EXPECT_EQ(Calls(kGetPortrait), 1);  // there is a file now

    // A download answered after the name changed is dropped.
    SysStrCpy(info.portraitFilePath, sizeof(info.portraitFilePath), "");
    // With the portrait removed and a cloud name set again, a download becomes due once more.
    ASSERT_EQ(Info()->SetSecondaryInfo(&info), 0);  // the portrait removed
    tagOLCBNUserInfo_t named = *user->GetUserInfo();
    OLCopyName(named.portraitName, 64, u"first");
    user->SetUserInfo(&named);
    // The position within the ten-step round is not known here, so the loop stops at the request
    // or after one full round.
    for (int i = 0; i < 10 && Calls(kGetPortrait) < 2; ++i) {
        Turn();
    }
    ASSERT_EQ(Calls(kGetPortrait), 2);
    WriteText(std::any_cast<const char*>(LastCall(kGetPortrait).args[1]), "OLD");
    // The name changes while the answer for the earlier one is held, so the downloaded picture no
    // longer belongs to the account.
    OLCopyName(named.portraitName, 64, u"second");
    user->SetUserInfo(&named);
    m_fake.CompleteHeld();
    Turn();
    const char* after = user->GetPortraitFile();
    EXPECT_TRUE(after == nullptr || after[0] == 0);
}

TEST_F(AccountSyncOnUserStorage, NewPortraitSurvivesTheClearingOfTheOldCloudName)
{
    tagOLUserLoginResult_t login = Login();
    OLCopyName(login.userInfo.portraitName, 64, u"old");
    OpenWith(1, login);
    IOLCBSMgrSinkUser* user = m_sto->GetStoCtrlUser();
    const std::string old = m_dir + "/old.png";
    const std::string fresh = m_dir + "/new.png";
    WriteText(old, "OLD");
    WriteText(fresh, "NEW");
    // Sets the file directly in storage, so the account starts with a picture and a matching cloud
    // name.
    ASSERT_EQ(user->SetPortraitFile(old.c_str()), 0);
    tagOLUserSecondaryInfo_t info{};
    ASSERT_EQ(Info()->GetSecondaryInfo(&info), 0);
    SysStrCpy(info.portraitFilePath, sizeof(info.portraitFilePath), fresh.c_str());
    EXPECT_EQ(Info()->SetSecondaryInfo(&info), 0);
    // The cloud name belonged to the old picture and is cleared at once. Clearing it must not take
    // the newly stored file along, as the text check below confirms.
    EXPECT_EQ(user->GetUserInfo()->portraitName[0], 0);
    const char* stored = user->GetPortraitFile();
    ASSERT_TRUE(stored != nullptr && stored[0] != 0);
    EXPECT_EQ(FileText(stored), "NEW");
    EXPECT_EQ(user->GetVehicleInfoModified(), 1);  // the portrait-modified mark
    // The portrait goes up alone; its answer names it.
    m_fake.Script<OLCBNNetUpdateUserPortraitDone_t>(kUpdatePortrait, 0, u"cloud-new", &m_score, 800);
    // Sending and answering take two steps; the others would show an unwanted second upload or
    // account upload.
    for (int i = 0; i < 4; ++i) {
        Turn();
    }
    EXPECT_EQ(Calls(kSyncUser), 0);
    EXPECT_EQ(Calls(kUpdatePortrait), 1);
    EXPECT_EQ(std::u16string(user->GetUserInfo()->portraitName), u"cloud-new");
    EXPECT_EQ(FileText(user->GetPortraitFile()), "NEW");
    EXPECT_EQ(user->GetVehicleInfoModified(), 0);
}

TEST_F(AccountSyncOnUserStorage, VehiclePicturesAreStoredMarkedAndRecorded)
{
    OpenOnline();
    IOLCBSMgrSinkUser* user = m_sto->GetStoCtrlUser();
    const std::string red = m_dir + "/red.png";
    const std::string blue = m_dir + "/blue.png";
    WriteText(red, "RED");
    WriteText(blue, "BLUE");
    tagOLVehicleInfo_t vehicle{};
    SysStrCpy(vehicle.base.portraitFilePath, sizeof(vehicle.base.portraitFilePath), red.c_str());
    ASSERT_EQ(Info()->AddVehicle(&vehicle), 0);
    tagOLVehicleInfo_t out{};
    ASSERT_EQ(Info()->GetVehicleById(&vehicle.id, &out), 0);
    std::string first = out.base.portraitFilePath;
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, red);  // storage's own copy
    EXPECT_EQ(FileText(first), "RED");
    EXPECT_EQ(user->GetVehiclePicModifiedById(&vehicle.id), 1);
    uint32_t tick = 0;
    // The worker records the tick of the picture change. The test clock moves only when told to,
    // so the tick can be compared for equality.
    m_logic.Run([&] { EXPECT_EQ(m_user->GetInfo()->GetWorker()->GetVehiclePicChangeTick(&vehicle.id, &tick), 1); });
    EXPECT_EQ(tick, SysGetTickCount());

    // The same base with the stored picture: nothing changed.
    EXPECT_EQ(Info()->ModifyVehicleBaseInfo(&vehicle.id, &out.base), 10);
    // A new picture only.
    SysTestClockAdvance(5);
    tagOLVehicleBaseInfo_t base = out.base;
    SysStrCpy(base.portraitFilePath, sizeof(base.portraitFilePath), blue.c_str());
    EXPECT_EQ(Info()->ModifyVehicleBaseInfo(&vehicle.id, &base), 0);
    // The vehicle is read again because out has to hold the path of the new stored copy, which the
    // deletion check below also relies on.
    ASSERT_EQ(Info()->GetVehicleAtIdx(0, &out), 0);
    EXPECT_EQ(FileText(out.base.portraitFilePath), "BLUE");
    m_logic.Run([&] { m_user->GetInfo()->GetWorker()->GetVehiclePicChangeTick(&vehicle.id, &tick); });
    // The clock was moved on by 5 ms, so this equality holds just if the second picture renewed
    // the recorded tick.
    EXPECT_EQ(tick, SysGetTickCount());

    ASSERT_EQ(Info()->DelVehicle(&vehicle.id), 0);
    // Deleting the vehicle also removes its stored picture and the recorded tick, for which the
    // worker then answers 0.
    EXPECT_FALSE(std::filesystem::exists(out.base.portraitFilePath));
    m_logic.Run([&] { EXPECT_EQ(m_user->GetInfo()->GetWorker()->GetVehiclePicChangeTick(&vehicle.id, &tick), 0); });
}

// The selection moves off a deleted current vehicle only once the vehicle is
// gone: a deletion that fails leaves it current.
TEST_F(AccountInfoTest, TheSelectionMovesOffADeletedVehicleOnlyOnceItIsGone)
{
    // The host lives on the stack of this test, so the manager that refers to it has to be
    // destroyed before the test body ends and not in TearDown.
    CCoreHost host(m_core);
    m_logic.Run([&] {
        // Replaces the fixture's manager with one that knows the host. The new manager starts
        // without a core, so the core has to be set again before opening.
        m_user = std::make_unique<COLMgrUser>(&host);
        m_user->GetInfo()->SetCoreCtrl(m_core);
    });
    OpenOnline();
    tagOLVehicleInfo_t first{}, second{};
    ASSERT_EQ(Info()->AddVehicle(&first), 0);
    ASSERT_EQ(Info()->AddVehicle(&second), 0);
    IOLIFUserVehicleSelMgr* selection = m_user->GetUserVehicleSelMgr();
    ASSERT_EQ(selection->SelCurVehicle(&second.id), 0);

    // The core no longer holds the vehicle: the account's removal fails.
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    ASSERT_EQ(m_core->GetVehicleCtrl(&vehicles), 0);
    // Removing the vehicle behind the account's back is what makes the following DelVehicle fail,
    // while the account still lists both vehicles.
    ASSERT_EQ(vehicles->Remove(&second.id), 0);
    EXPECT_NE(Info()->DelVehicle(&second.id), 0);
    EXPECT_EQ(m_store.GetVehicleCnt(), 2);
    _taguuid_t current{};
    ASSERT_EQ(selection->GetCurSelVehicle(&current), 0);
    EXPECT_EQ(SysMemCmp(&current, &second.id, sizeof(current)), 0) << "the selection did not move";

    // A deletion that succeeds moves it to the first other vehicle.
    ASSERT_EQ(selection->SelCurVehicle(&first.id), 0);
    // The account still lists the second vehicle after the failed deletion, so it is the one left
    // to take over the selection.
    ASSERT_EQ(Info()->DelVehicle(&first.id), 0);
    EXPECT_EQ(m_store.GetVehicleCnt(), 1);
    ASSERT_EQ(selection->GetCurSelVehicle(&current), 0);
    EXPECT_EQ(SysMemCmp(&current, &second.id, sizeof(current)), 0);
    // The host goes with this test: so does the account that uses it.
    m_logic.Run([this] { m_user.reset(); });
}

}  // namespace

// The account information over a test store (the account's user storage
// joins later) and a real vehicle core: vehicles, secondary information, the
// upload timer, bounded indexes and ids, the facade's gate.
#include "tests/online/accounts/SessionTestKit.h"

#include <vector>

#include "core/dashboard/IVIUnitCtrl.h"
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
#include "tests/core/dashboard/DashboardTestKit.h"

namespace {

// The account's own data in memory; counts every write.
class CTestStore final : public IOLAccountDataStore {
public:
    int writes = 0;
    tagOLCBNUserInfo_t info{};
    std::string portrait;
    std::vector<tagOLCBNVehicleInfo_t> vehicles;
    int32_t stat[4] = {};
    int version = 0;
    int modified = 0;

    const tagOLCBNUserInfo_t* GetUserInfo() override { return &info; }
    void SetUserInfo(const tagOLCBNUserInfo_t* i) override { ++writes, info = *i; }
    const char* GetPortraitFile() override { return portrait.empty() ? nullptr : portrait.c_str(); }
    int SetPortraitFile(const char* path) override { return ++writes, portrait = path ? path : "", 0; }
    int GetVehicleCnt() override { return static_cast<int>(vehicles.size()); }
    const tagOLCBNVehicleInfo_t* GetVehicleAt(int i) override
    {
        return i >= 0 && i < GetVehicleCnt() ? &vehicles[static_cast<size_t>(i)] : nullptr;
    }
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
        ++writes;
        std::erase_if(vehicles, [id](const tagOLCBNVehicleInfo_t& v) { return SysMemCmp(&v.base.vehicleId, id, sizeof(*id)) == 0; });
    }
    void UpdateVehicleById(const _taguuid_t* id, const tagOLCBNVehicleInfo_t* v) override
    {
        ++writes;
        *const_cast<tagOLCBNVehicleInfo_t*>(GetVehicleById(id)) = *v;
    }
    void SetVehicles(int n, const tagOLCBNVehicleInfo_t* v) override { ++writes, vehicles.assign(v, v + (n > 0 ? n : 0)); }
    void SetVehicleDeviceInfoAt(int i, const tagOLCBNVehicleDeviceInfo_t* d) override { ++writes, vehicles[static_cast<size_t>(i)].device = *d; }
    const int32_t* GetEncourageStatus() override { return stat; }
    void SetEncourageStatus(const int32_t* s) override { SysMemCpy(stat, s, sizeof(stat)); }
    int GetUserDataVersion() override { return version; }
    void SetUserDataVersion(int v) override { version = v; }
    int GetUserInfoModified() override { return modified; }
    void SetUserInfoModified(int f) override { modified = f; }
};

CTestStore* g_store = nullptr;
IOLAccountDataStore* TestStore() { return g_store; }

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
            m_user->GetInfo()->SetCoreCtrl(m_core);
        });
    }
    void TearDown() override
    {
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
        m_logic.Run([&] { ASSERT_EQ(m_user->Open(1, &login), 0); });
    }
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
    for (int i = 0; i < 2; ++i) {
        Obd2Core::IUnitBase* unit = nullptr;
        ASSERT_EQ(boards->CreateUnit(1, &unit), 0);
        ASSERT_EQ(boards->AddUnit(i, unit), 0);
        unit->Release();
    }
    tagOLVehicleInfo_t vehicle{};
    OLCopyName(vehicle.base.vehicleID, 32, u"KV-1");
    ASSERT_EQ(Info()->AddVehicle(&vehicle), 0);
    EXPECT_EQ(vehicle.base.gasKind, 92);
    EXPECT_FLOAT_EQ(vehicle.base.vehicleED, 1.4f);
    EXPECT_FLOAT_EQ(vehicle.base.gasPrice, 8.0f);
    _taguuid_t zero{};
    EXPECT_NE(SysMemCmp(&vehicle.id, &zero, sizeof(zero)), 0);

    ASSERT_EQ(m_store.GetVehicleCnt(), 1);
    EXPECT_EQ(SysMemCmp(&m_store.vehicles[0].base.vehicleId, &vehicle.id, sizeof(zero)), 0);
    EXPECT_EQ(m_store.vehicles[0].base.fuelGrade, 92);
    EXPECT_EQ(m_store.modified, 1);

    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    m_core->GetVehicleCtrl(&vehicles);
    Obd2Core::IKestrovane* core = nullptr;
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
    EXPECT_EQ(Info()->SetSecondaryInfo(&info), 10);
    EXPECT_EQ(m_store.writes, writes);
    Turn();
    EXPECT_EQ(Calls(21), 0);

    OLCopyName(info.nickName, 64, u"Alice");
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
    SysTestClockAdvance(1);
    m_fake.ScriptCode(21, 0);
    Turn();
    EXPECT_EQ(Calls(21), 2);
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
    EXPECT_EQ(Info()->GetVehicleAtIdx(-1, &out), -4);
    EXPECT_EQ(Info()->GetVehicleAtIdx(1, &out), -4);
    EXPECT_EQ(Info()->GetVehicleAtIdx(0, &out), 0);
    EXPECT_EQ(SysMemCmp(&out.id, &vehicle.id, sizeof(out.id)), 0);

    _taguuid_t unknown;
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
    EXPECT_EQ(Info()->GetVehicleCount(&count), -1);
    tagOLUserLoginResult_t login{};
    OLCopyName(login.account.account, 64, u"alice");
    OLCopyName(login.account.password, 32, u"pw1");
    m_logic.Run([&] { m_user->Open(0, &login); });
    EXPECT_EQ(Info()->GetVehicleCount(&count), 0);
    EXPECT_EQ(Info()->ModifyPassword(u"n", u"pw1", nullptr), -1);
    m_logic.Run([&] { EXPECT_EQ(m_user->SetOnline(&login), 0); });
    struct CSink : IOLIFUserModifyPWSink {
        void OnFinished(int) override {}
    } sink;
    EXPECT_EQ(Info()->ModifyPassword(u"n", u"wrong", &sink), -24);
    Turn();
    EXPECT_EQ(Calls(9), 0);
}

TEST_F(AccountInfoTest, FacadeCallWhileTheGateIsClosedAnswersMinus7AndChangesNothing)
{
    COLIFWrapper::CreateMutex();
    COLMgrCtrl* ctrl = GetOLCtrl();
    COLIFWrapperUserMgrInfo facade(ctrl);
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
        AccountInfoTest::SetUp();
        ASSERT_EQ(m_sto->OpenUser(u"alice"), 0);
        ASSERT_NE(m_sto->GetStoCtrlUser(), nullptr);
        m_adapter = std::make_unique<COLAccountDataStoreSto>(m_sto->GetStoCtrlUser());
        g_stoStore = m_adapter.get();
        OLSetAccountDataStoreSource(&StoStore);
    }
    void TearDown() override
    {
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
    SysTestClockAdvance(60000);
    Turn();
    EXPECT_EQ(Calls(21), 1);
    SysTestClockAdvance(1);
    m_fake.ScriptCode(21, 0);
    Turn();
    EXPECT_EQ(Calls(21), 2);
    Turn();
    EXPECT_EQ(user->GetUserInfoModified(), 0);
    EXPECT_EQ(Info()->SetSecondaryInfo(&info), 10);
}

}  // namespace

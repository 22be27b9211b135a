// The core's root object: opening an empty folder, the controllers it hands
// out, the keep days, the order in which pause and saves reach the vehicle
// list and the global setting, and the plain entry points.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DashboardTestKit.h"
#include "core/dashboard/CCoreSubMgrFactory.h"
#include "core/dashboard/CVehicleVIMgr.h"
#include "core/dashboard/IVISkinCtrl.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/diagnosis/CDiagnoseUnitCtrl.h"
#include "core/diagnosis/CVehicleWarningMgr.h"
#include "core/samples/CFuelCtrl.h"
#include "core/samples/CVehicleDriveRecordMgr.h"
#include "core/samples/CVehicleFuelMgr.h"
#include "core/samples/CVehicleSampleMgr.h"
#include "core/diagnosis/IWarningUnitCtrl.h"
#include "core/foundation/CGlobalSetting.h"
#include "core/foundation/CToolBox.h"
#include "core/link/CVehicleSubMgrSeam.h"
#include "core/link/IVehicleCtrl.h"
#include "core/samples/IDriveRecordCtrl.h"

using namespace Obd2Core;
namespace fs = std::filesystem;

namespace {

// Reads the 32-bit keep days at byte offset 16 straight from the file, past the core's copy in
// memory. A file shorter than 20 bytes gives 0, a value SetKeepDays refuses, so it cannot be
// mistaken for a stored setting.
uint32_t StoredKeepDays(const std::string& path)
{
    std::vector<uint8_t> b = DashTest::ReadBytes(path);
    return b.size() >= 20 ? DashTest::U32(b, 16) : 0;
}

// A sample-manager stand-in that notes what "setting.db" held when the
// vehicle's life-cycle calls reached it.
class CProbeMgr final : public IKestrovanePrototal {
public:
    explicit CProbeMgr(std::vector<std::string>* log, std::string settingPath) : m_log(log), m_path(settingPath) {}
    int Init(CVehicleToolBox*) override { return 0; }
    int Uninit() override { return 0; }
    int Process() override { return 0; }
    // Has nothing to request, but zeroes both outputs so that the caller never sees uninitialised
    // memory. GetInstantRequest does the same.
    int GetPollRequest(_tagVSDAContentRequest_t* a, _tagVSDAContentRequest_t* b) override
    {
        std::memset(a, 0, sizeof(*a));
        std::memset(b, 0, sizeof(*b));
        return -17;
    }
    int OnContentUpdated(const _tagVSDAContentRequest_t*) override { return 10; }
    int GetInstantRequest(_tagVSDAContentRequest_t* r) override
    {
        std::memset(r, 0, sizeof(*r));
        return -17;
    }
    int Pause() override { return Note("pause"); }
    int Resume() override { return Note("resume"); }
    int ForceSaveToFileSys() override { return Note("save"); }
    int IsNeedUpdate() override { return 0; }

private:
    // Joins the call's name with the days on disk at that moment, as in "pause:240". One entry
    // thus shows both the order of the calls and whether the global setting had been written by
    // then.
    int Note(const char* what)
    {
        m_log->push_back(std::string(what) + ":" + std::to_string(StoredKeepDays(m_path)));
        return 0;
    }
    // Not owned: the test's vector has to outlive the core, which keeps this object until it is
    // released.
    std::vector<std::string>* m_log;
    std::string m_path;
};

class CProbeFactory : public IVehicleSubMgrFactory {
public:
    CProbeFactory(std::vector<std::string>* log, std::string path) : m_log(log), m_path(path) {}
    // Swaps in the probe for the sample manager only; the other kinds come from the core's own
    // factory, so the vehicle is otherwise real.
    IKestrovanePrototal* CreateSubMgr(int32_t kind) override
    {
        if (kind == VEHICLE_SUBMGR_SAMPLE) return new CProbeMgr(m_log, m_path);
        return CCoreSubMgrFactory::Get()->CreateSubMgr(kind);
    }
    void DeleteSubMgr(int32_t kind, IKestrovanePrototal* mgr) override
    {
        // Must test for the same kind as CreateSubMgr, so that each object goes back to the
        // factory that made it. The probe is deleted through its own class, which does not rely on
        // the interface's destructor.
        if (kind == VEHICLE_SUBMGR_SAMPLE) {
            delete static_cast<CProbeMgr*>(mgr);
            return;
        }
        CCoreSubMgrFactory::Get()->DeleteSubMgr(kind, mgr);
    }
    int AddDeviceTour(IKestrovanePrototal*, int32_t, const tagObd2DeviceValue_t*, int32_t*, int32_t*) override
    {
        return -1;
    }
    void AddMileageAndTime(IKestrovanePrototal*, int32_t, int32_t) override {}

private:
    std::vector<std::string>* m_log;
    std::string m_path;
};

class CoreControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kv_control_XXXXXX";
        // mkdtemp replaces the X characters in place, so the array holds the real folder name only
        // after this call.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        m_dir = m_root + "core/";
        fs::create_directories(m_dir);
        m_cfg = DashTest::WriteCoreConfig(m_root);
        // With time under the test's control, no test here ever reaches the interval after which a
        // changed setting is written by itself.
        SysTestClockInstall(100000, 1700000000);
    }
    void TearDown() override
    {
        // The factory is a local of the test that set it and is gone by now, so the pointer kept
        // in the seam must not survive into the next test.
        CVehicleSubMgrSeam::SetFactory(nullptr);
        SysTestClockRemove();
        // With an error code remove_all does not throw, so a failed clean-up cannot end the run.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    bool Exists(const std::string& rel) const { return fs::exists(m_dir + rel); }

    std::string m_root, m_dir, m_cfg;
};

} // namespace

TEST_F(CoreControl, OpensEveryControllerOnAnEmptyFolderAndWritesItsFiles)
{
    CControl* core = CreateObd2CoreCtrl(m_cfg.c_str(), 7, m_dir.c_str());
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetToolBox()->GetLanguage(), 0) << "the language argument has no effect";
    IVISkinCtrl* skins = nullptr;
    IVIUnitCtrl* boards = nullptr;
    IVehicleCtrl* vehicles = nullptr;
    IDriveRecordCtrl* records = nullptr;
    // These three start from a non-null dummy that must not be dereferenced. If a getter left diag
    // or warn untouched, the comparison with the tool box's pointer further down would fail.
    IDiagnoseUnitCtrl* diag = reinterpret_cast<IDiagnoseUnitCtrl*>(1);
    IWarningUnitCtrl* warn = reinterpret_cast<IWarningUnitCtrl*>(1);
    IFuelCtrl* fuel = reinterpret_cast<IFuelCtrl*>(1);
    EXPECT_EQ(core->GetVISkinCtrl(&skins), 0);
    EXPECT_EQ(core->GetVIUnitCtrl(&boards), 0);
    EXPECT_EQ(core->GetVehicleCtrl(&vehicles), 0);
    EXPECT_EQ(core->GetDriveRecordCtrl(&records), 0);
    EXPECT_EQ(core->GetDiagnoseUnitCtrl(&diag), 0);
    EXPECT_EQ(core->GetWarningUnitCtrl(&warn), 0);
    EXPECT_EQ(core->GetFuelCtrl(&fuel), 0);
    EXPECT_NE(skins, nullptr);
    EXPECT_NE(boards, nullptr);
    EXPECT_NE(vehicles, nullptr);
    EXPECT_NE(records, nullptr);
    ASSERT_NE(diag, nullptr);
    EXPECT_EQ(core->GetToolBox()->GetDiagnoseUnitCtrl(), diag);
    ASSERT_NE(warn, nullptr);
    EXPECT_EQ(core->GetToolBox()->GetWarningUnitCtrl(), warn);
    ASSERT_NE(fuel, nullptr);
    // Every controller is initialised: each answers a real call.
    int n = -1;
    EXPECT_EQ(boards->GetUnitCount(&n), 0);
    EXPECT_EQ(skins->GetUnitCount(&n), 0);
    EXPECT_EQ(warn->GetUnitCount(&n), 0);
    EXPECT_EQ(vehicles->GetCount(&n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(records->GetMonitorItemCnt(&n), 0);
    EXPECT_EQ(fuel->GetMonitorItemCnt(&n), 0);
    // n is reused from call to call: the 0 checked above is the vehicle count, and this 9 is the
    // number of fuel monitor items.
    EXPECT_EQ(n, 9);
    EXPECT_EQ(diag->GetUnitCount(&n), 0);
    EXPECT_EQ(core->GetToolBox()->GetVehicleCtrl(), static_cast<void*>(vehicles));
    // A vehicle gets the core's dashboard manager.
    IKestrovane* v = nullptr;
    ASSERT_EQ(vehicles->Add(0, &v), 0);
    IKestrovanePrototal* vi = nullptr;
    ASSERT_EQ(v->GetVIMgr(&vi), 0);
    // The cast to the concrete class shows which factory built the manager; the interface pointer
    // alone would not tell.
    EXPECT_NE(dynamic_cast<CVehicleVIMgr*>(vi), nullptr);
    IKestrovanePrototal* warnMgr = nullptr;
    ASSERT_EQ(v->GetWarningMgr(&warnMgr), 0);
    EXPECT_NE(dynamic_cast<CVehicleWarningMgr*>(warnMgr), nullptr);
    // ... and the core's tour sample, fuel and drive-record managers.
    IKestrovanePrototal* sub = nullptr;
    ASSERT_EQ(v->GetSampleMgr(&sub), 0);
    EXPECT_NE(dynamic_cast<CVehicleSampleMgr*>(sub), nullptr);
    ASSERT_EQ(v->GetFuelMgr(&sub), 0);
    EXPECT_NE(dynamic_cast<CVehicleFuelMgr*>(sub), nullptr);
    ASSERT_EQ(v->GetDriveRecordMgr(&sub), 0);
    EXPECT_NE(dynamic_cast<CVehicleDriveRecordMgr*>(sub), nullptr);
    _taguuid_t id{};
    v->GetUuid(&id);
    // Put together while the vehicle still exists; the folder is looked at only after the core has
    // been released.
    const std::string vehicleDir = "vehicle_" + DashTest::UuidText(id) + "/";
    ReleaseObd2CoreCtrl(core);
    // The files are checked after the release, when the core has written whatever was still
    // pending. Each one has a companion with ".crc" added to its name.
    for (const char* f : {"setting.db", "vehicle_ctrl.db"}) {
        EXPECT_TRUE(Exists(f)) << f;
        EXPECT_TRUE(Exists(std::string(f) + ".crc")) << f;
    }
    EXPECT_FALSE(Exists(vehicleDir + "vi/dyna_info.db")) << "counters that never changed are not written";
    EXPECT_EQ(StoredKeepDays(m_dir + "setting.db"), 240u);
    EXPECT_EQ(IsHasUserSetting(m_dir.c_str()), 1);
    // A damaged "setting.db" still counts as a user setting.
    DashTest::WriteBytes(m_dir + "setting.db", {9, 9});
    EXPECT_EQ(IsHasUserSetting(m_dir.c_str()), 1);
    EXPECT_EQ(IsHasUserSetting((m_root + "nowhere/").c_str()), 0);
    EXPECT_EQ(IsHasUserSetting(nullptr), 0);
    // Releasing a null core has to be accepted as a call without effect.
    ReleaseObd2CoreCtrl(nullptr);
}

// Stores a unit, closes the core and finds the same unit again by its id in a second core on the
// same folder. The id is copied out because the first unit pointer is no use after the release.
TEST_F(CoreControl, DiagnosisUnitsOutliveTheCore)
{
    CControl* core = CreateObd2CoreCtrl(m_cfg.c_str(), 0, m_dir.c_str());
    ASSERT_NE(core, nullptr);
    IDiagnoseUnitCtrl* diag = nullptr;
    core->GetDiagnoseUnitCtrl(&diag);
    ASSERT_NE(diag, nullptr);
    IUnitBase* unit = nullptr;
    ASSERT_EQ(diag->CreateUnit(2, &unit), 0);
    ASSERT_EQ(diag->AddUnit(0, unit), 0);
    dynamic_cast<IDiagnoseTraceUnit*>(unit)->AddItem(1052);
    _taguuid_t uuid;
    unit->GetUuid(&uuid);
    // Gives up the test's own hold on the unit; the controller keeps the one it was given, since
    // the unit is still there to be saved below.
    unit->Release();
    ReleaseObd2CoreCtrl(core);
    EXPECT_TRUE(Exists("diag_units/mgr.db"));

    core = CreateObd2CoreCtrl(m_cfg.c_str(), 0, m_dir.c_str());
    core->GetDiagnoseUnitCtrl(&diag);
    // The second core can know the unit only from the files, so finding it with item 1052 shows
    // that both its id and its content were saved. The pointer handed out is released again before
    // the core.
    ASSERT_EQ(diag->GetUnitByUuid(uuid, &unit), 0);
    int32_t item = 0;
    dynamic_cast<IDiagnoseTraceUnit*>(unit)->GetItemByIdx(0, &item);
    EXPECT_EQ(item, 1052);
    unit->Release();
    ReleaseObd2CoreCtrl(core);
}

TEST_F(CoreControl, KeepDays)
{
    CControl* core = CreateObd2CoreCtrl(m_cfg.c_str(), 0, m_dir.c_str());
    int d = 0;
    core->GetKeepDays(&d);
    EXPECT_EQ(d, 240);
    core->GetMaxKeepDays(&d);
    EXPECT_EQ(d, 360);
    EXPECT_EQ(core->SetKeepDays(500), 0);
    core->GetKeepDays(&d);
    EXPECT_EQ(d, 500) << "the 360 maximum is only reported";
    EXPECT_EQ(core->SetKeepDays(0), -4) << "zero days would prune everything";
    core->GetKeepDays(&d);
    EXPECT_EQ(d, 500);
    d = 0;
    // The reset also hands back the value it has set; d is cleared first so that the 240 can only
    // come from this call.
    EXPECT_EQ(core->ResetKeepDays(&d), 0);
    EXPECT_EQ(d, 240);
    EXPECT_EQ(core->SetKeepDays(30), 0);
    EXPECT_NE(StoredKeepDays(m_dir + "setting.db"), 30u) << "within 60,000 ms of the last write: not yet";
    // The forced save ignores the 60,000 ms interval, which has not passed because the clock has
    // not been moved. The reopened core then starts from 30 instead of the default 240.
    core->ForceSaveStaticInfo();
    EXPECT_EQ(StoredKeepDays(m_dir + "setting.db"), 30u);
    ReleaseObd2CoreCtrl(core);
    core = CreateObd2CoreCtrl(m_cfg.c_str(), 0, m_dir.c_str());
    core->GetKeepDays(&d);
    EXPECT_EQ(d, 30);
    ReleaseObd2CoreCtrl(core);
}

TEST_F(CoreControl, PauseAndSaveReachTheVehicleListBeforeTheGlobalSetting)
{
    std::vector<std::string> log;
    CProbeFactory factory(&log, m_dir + "setting.db");
    // Has to come before the vehicle is added, since its managers are created through the seam.
    // The factory must stay alive until the core is released, because it also deletes them.
    CVehicleSubMgrSeam::SetFactory(&factory);
    CControl* core = CreateObd2CoreCtrl(m_cfg.c_str(), 0, m_dir.c_str());
    IVehicleCtrl* vehicles = nullptr;
    core->GetVehicleCtrl(&vehicles);
    IKestrovane* v = nullptr;
    ASSERT_EQ(vehicles->Add(0, &v), 0);
    core->ForceSaveStaticInfo();  // "setting.db" holds 240 now
    core->SetKeepDays(100);       // not written: within 60,000 ms
    core->Pause();
    core->Resume();
    core->SetKeepDays(50);
    core->ForceSaveToFileSys();
    EXPECT_EQ(StoredKeepDays(m_dir + "setting.db"), 50u);
    ReleaseObd2CoreCtrl(core);
    // The pause finds 240 on disk although 100 is already set, so the vehicle is reached first and
    // the setting is written after it, which the resume then sees as 100. The final save finds 100
    // in the same way before 50 is written. The earlier ForceSaveStaticInfo and the release leave
    // no entry, so neither calls the sample manager's save.
    EXPECT_EQ(log, (std::vector<std::string>{"pause:240", "resume:100", "save:100"}));
}

// A missing configuration file does not stop the core from opening: the vehicle list answers and
// the setting file is written as usual.
TEST_F(CoreControl, AFolderWithoutConfigurationStillOpens)
{
    CControl* core = CreateObd2CoreCtrl((m_root + "missing.ini").c_str(), 0, m_dir.c_str());
    IVehicleCtrl* vehicles = nullptr;
    core->GetVehicleCtrl(&vehicles);
    int n = -1;
    EXPECT_EQ(vehicles->GetCount(&n), 0);
    ReleaseObd2CoreCtrl(core);
    EXPECT_TRUE(Exists("setting.db"));
}

TEST_F(CoreControl, UnpackingTheDefaultUserPack)
{
    EXPECT_EQ(UnpackDefUserInfo((m_root + "none.pack").c_str(), m_dir.c_str()), -9);
    std::vector<uint8_t> newer(20, 0);
    // A first byte of 2 in an otherwise zero pack is enough for the refusal with -20, which
    // differs from the -9 for a pack that does not exist.
    newer[0] = 2;
    DashTest::WriteBytes(m_root + "newer.pack", newer);
    EXPECT_EQ(UnpackDefUserInfo((m_root + "newer.pack").c_str(), m_dir.c_str()), -20);
    DashTest::WriteBytes(m_root + "short.pack", {1, 0, 0, 0, 1});
    // This pack starts with 1 but ends after five bytes. Only failure is required here; the exact
    // code is left open.
    EXPECT_NE(UnpackDefUserInfo((m_root + "short.pack").c_str(), m_dir.c_str()), 0);
}

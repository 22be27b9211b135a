// The application's data pack, built by the pack writer from its sources in
// tools/pack_writer/data, installs and serves the core: configuration,
// default account with its vehicle, catalogue, and ready-made units.

#include <gtest/gtest.h>

#include <cstring>

#include "core/dashboard/IVISkinCtrl.h"
#include "core/dashboard/IVIUnit.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "online/core/device/COLWorkerInitPackData.h"
#include "tests/online/core/device/PackTestKit.h"
#include "tools/pack_writer/CPackManifest.h"

namespace PackTest {
namespace {

using namespace Obd2Core;

class RepositoryPackTest : public PackFixture {};

TEST_F(RepositoryPackTest, BuiltPackInstallsAndServesTheCore)
{
    kv_pack::CLogicPackWriter writer;
    kv_pack::CPackManifest manifest;
    fs::create_directories(m_root + "scratch");
    ASSERT_EQ(manifest.Build(std::string(KV_PACK_DATA_DIR) + "logic_pack.txt", m_root + "scratch/", writer), 0)
        << manifest.GetError();
    ASSERT_EQ(writer.WriteFile(m_src), 0);

    COLWorkerInitPackData worker(m_src.c_str(), OL_LANGUAGE_KIND_CN);
    ASSERT_EQ(worker.Run(), 0);

    // The catalogue of the interface language, with pictures.
    const COLVTInfoMgr* vt = worker.GetVTInfoMgr();
    ASSERT_NE(vt, nullptr);
    EXPECT_EQ(vt->GetBrandCnt(), 2);
    tagOLVehicleTypeInfo_t rec;
    ASSERT_EQ(vt->GetTypeById(OLVTMakeId(18, 3, 5), &rec), 0);
    EXPECT_EQ(std::u16string(rec.name), u"K3 1.6 manual");
    ASSERT_EQ(vt->GetGroupById(OLVTMakeId(18, 3, 0), &rec), 0);
    EXPECT_TRUE(Exists(rec.picPath));

    // The default account: unpacked into its core folder, opened with the
    // pack's configuration, it holds its one vehicle.
    const std::string account = m_work + "core/default/";
    ASSERT_EQ(UnpackDefUserInfo(worker.GetDefUserFile(), account.c_str()), 0);
    CControl* core = CreateObd2CoreCtrl(worker.GetConfigFile(), 0, account.c_str());
    ASSERT_NE(core, nullptr);
    IVehicleCtrl* vehicles = nullptr;
    core->GetVehicleCtrl(&vehicles);
    ASSERT_NE(vehicles, nullptr);
    int count = 0;
    vehicles->GetCount(&count);
    ASSERT_EQ(count, 1);
    IKestrovane* vehicle = nullptr;
    ASSERT_EQ(vehicles->GetByIndex(0, &vehicle), 0);
    tagVehicleSetting_t setting;
    std::memset(&setting, 0, sizeof(setting));
    vehicle->GetSetting(&setting);
    EXPECT_EQ(setting.nFuelGrade, 93);
    EXPECT_FLOAT_EQ(setting.fDisplacement, 1.6f);

    // One ready-made unit of each kind there is: they become units.
    ASSERT_EQ(worker.GetVIUnitPackCnt(), 1);
    ASSERT_EQ(worker.GetSkinPackCnt(), 1);
    tagDataPack_t pack;
    IVIUnitCtrl* boards = nullptr;
    core->GetVIUnitCtrl(&boards);
    ASSERT_EQ(worker.GetVIUnitPackAt(0, &pack), 0);
    IUnitBase* board = nullptr;
    ASSERT_EQ(boards->CreateUnitFromPack(&pack, &board), 0);
    char16_t title[64] = {};
    board->GetTitle(title);
    EXPECT_EQ(std::u16string(title), u"Engine");
    int meters = 0;
    dynamic_cast<IVIUnit*>(board)->GetMeterCount(&meters);
    EXPECT_EQ(meters, 4);
    board->Release();

    IVISkinCtrl* skins = nullptr;
    core->GetVISkinCtrl(&skins);
    ASSERT_EQ(worker.GetSkinPackAt(0, &pack), 0);
    IUnitBase* skin = nullptr;
    ASSERT_EQ(skins->CreateUnitFromPack(&pack, &skin), 0);
    skin->GetTitle(title);
    EXPECT_EQ(std::u16string(title), u"Classic");
    skin->Release();
    ReleaseObd2CoreCtrl(core);
}

} // namespace
} // namespace PackTest

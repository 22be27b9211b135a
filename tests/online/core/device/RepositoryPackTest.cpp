// The application's data pack, built by the pack writer from its sources in
// tools/pack_writer/data, installs and serves the core: configuration,
// default account with its vehicle, catalogue, and ready-made units.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/dashboard/IVISkin.h"
#include "core/dashboard/IVISkinCtrl.h"
#include "core/dashboard/IVIUnit.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/diagnosis/DiagnoseTraceLeafCond.h"
#include "core/diagnosis/IDiagnoseModeUnit.h"
#include "core/diagnosis/IDiagnoseTraceUnit.h"
#include "core/diagnosis/IDiagnoseUnitCtrl.h"
#include "core/diagnosis/IWarningUnit.h"
#include "core/diagnosis/IWarningUnitCtrl.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "core/link/driver/Obd2Lib.h"
#include "online/core/device/COLWorkerInitPackData.h"
#include "tests/online/core/device/PackTestKit.h"
#include "tools/pack_writer/CPackManifest.h"
#include "tools/pack_writer/CSkinFields.h"

namespace PackTest {
namespace {

using namespace Obd2Core;

class RepositoryPackTest : public PackFixture {
protected:
    // The application's pack, built by the pack writer from its sources,
    // shipped at m_src.
    void ShipBuiltPack()
    {
        kv_pack::CLogicPackWriter writer;
        kv_pack::CPackManifest manifest;
        fs::create_directories(m_root + "scratch");
        ASSERT_EQ(manifest.Build(std::string(KV_PACK_DATA_DIR) + "logic_pack.txt", m_root + "scratch/", writer), 0)
            << manifest.GetError();
        ASSERT_EQ(writer.WriteFile(m_src), 0);
    }
};

std::u16string TitleOf(IUnitBase* unit)
{
    char16_t title[64] = {};
    unit->GetTitle(title);
    return title;
}

// The unit of the index-th pack of a list, made by the core's controller.
template <class Unit>
Unit* UnitFromPack(IUnitCtrlBase* ctrl, int (COLWorkerInitPackData::*at)(int, tagDataPack_t*) const,
                   const COLWorkerInitPackData& worker, int index, IUnitBase** base)
{
    tagDataPack_t pack;
    *base = nullptr;
    if ((worker.*at)(index, &pack) != 0 || ctrl->CreateUnitFromPack(&pack, base) != 0 || *base == nullptr) {
        return nullptr;
    }
    return dynamic_cast<Unit*>(*base);
}

// A description that the manifest reads into a unit pack of its own (into
// `out` when given).
int BuildWith(const std::string& root, const std::string& directive, const std::string& description,
              std::string& error, kv_pack::CLogicPackWriter* out = nullptr)
{
    fs::create_directories(root + "m/config");
    fs::create_directories(root + "m/scratch");
    fs::copy_file(std::string(KV_PACK_DATA_DIR) + "config/core.ini", root + "m/config/core.ini",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(std::string(KV_PACK_DATA_DIR) + "config/strings.ini", root + "m/config/strings.ini",
                  fs::copy_options::overwrite_existing);
    kv_pack::WriteWholeFile(root + "m/unit.txt", Bytes(description));
    kv_pack::WriteWholeFile(root + "m/logic_pack.txt",
                            Bytes("version 1\nconfig config/core.ini config/core.ini\n" + directive +
                                  " unit.txt unit.pack\n"));
    kv_pack::CLogicPackWriter local;
    kv_pack::CPackManifest manifest;
    const int ret = manifest.Build(root + "m/logic_pack.txt", root + "m/scratch/", out != nullptr ? *out : local);
    error = manifest.GetError();
    return ret;
}

// The part records of the first skin of a shipped pack, as the core makes
// the skin from it; false when any step fails.
bool FirstSkinOf(const std::string& src, kv_pack::tagSkinParts& parts, std::string& background)
{
    COLWorkerInitPackData worker(src.c_str(), OL_LANGUAGE_KIND_CN);
    if (worker.Run() != 0 || worker.GetSkinPackCnt() < 1) {
        return false;
    }
    const std::string folder = std::filesystem::path(src).parent_path().string() + "/skin_core/";
    CControl* core = CreateObd2CoreCtrl(worker.GetConfigFile(), 0, folder.c_str());
    if (core == nullptr) {
        return false;
    }
    IVISkinCtrl* skins = nullptr;
    core->GetVISkinCtrl(&skins);
    tagDataPack_t pack;
    IUnitBase* base = nullptr;
    bool ok = skins != nullptr && worker.GetSkinPackAt(0, &pack) == 0 && skins->CreateUnitFromPack(&pack, &base) == 0;
    IVISkin* skin = ok ? dynamic_cast<IVISkin*>(base) : nullptr;
    std::memset(&parts, 0, sizeof(parts));
    char path[512] = {};
    ok = skin != nullptr && skin->GetCir(&parts.cir) == 0 && skin->GetHalfCir(&parts.halfCir) == 0 &&
         skin->GetDyna(&parts.dyna) == 0 && skin->GetStrip(&parts.strip) == 0 && skin->GetText(&parts.text) == 0 &&
         skin->GetBkFilePath(path) == 0;
    background = path;
    if (base != nullptr) {
        base->Release();
    }
    ReleaseObd2CoreCtrl(core);
    return ok;
}

// Relative luminance, 0 (black) to 1 (white), of a record colour (red low).
double Luminance(int32_t colour)
{
    const double r = (colour & 0xFF) / 255.0, g = ((colour >> 8) & 0xFF) / 255.0, b = ((colour >> 16) & 0xFF) / 255.0;
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

TEST_F(RepositoryPackTest, BuiltPackInstallsAndServesTheCore)
{
    ASSERT_NO_FATAL_FAILURE(ShipBuiltPack());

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

    // The trouble-code table beside the configuration: the vehicle list opened
    // it as the core started, so the code the simulated car reports has texts.
    tagObd2CodeText_t code;
    std::memset(&code, 0, sizeof(code));
    ASSERT_EQ(Obd2LibGetCodeText(0x0133, &code), 0);
    EXPECT_EQ(std::u16string(code.pName), u" O2 sensor slow B1 S1");
    EXPECT_NE(std::u16string(code.pDesc).find(u"oxygen sensor"), std::u16string::npos);
    Obd2LibFreeCodeText(&code);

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

    // The warning unit: one rule, vehicle speed above 60 km/h.
    ASSERT_EQ(worker.GetWarnUnitPackCnt(), 1);
    IWarningUnitCtrl* warnings = nullptr;
    core->GetWarningUnitCtrl(&warnings);
    IUnitBase* base = nullptr;
    IWarningUnit* warn = UnitFromPack<IWarningUnit>(warnings, &COLWorkerInitPackData::GetWarnUnitPackAt, worker, 0, &base);
    ASSERT_NE(warn, nullptr);
    EXPECT_EQ(TitleOf(warn), u"Speeding");
    tagWarningCondList_t rules;
    std::memset(&rules, 0, sizeof(rules));
    ASSERT_EQ(warn->GetActions(&rules), 0);
    EXPECT_EQ(rules.checkSecond, 1);
    EXPECT_EQ(rules.warnSecondSpan, 60);
    ASSERT_EQ(rules.iCount, 1);
    EXPECT_EQ(std::u16string(rules.pActions[0].szText), u"Speed above 60 km/h");
    const tagWarningCond_t& root = rules.pActions[0].stCond;
    EXPECT_EQ(root.iRelation, WARN_NODE_ALL);
    ASSERT_EQ(root.iLeafCount, 1);
    EXPECT_EQ(root.iChildCount, 0);
    const auto* leaf = static_cast<const tagWarningCondLeaf_t*>(root.pLeaves);
    EXPECT_EQ(leaf->iItemId, 1052);
    EXPECT_EQ(leaf->iRelation, WARN_REL_GREATER);
    EXPECT_EQ(leaf->iValue, 60);
    DestroyWarningCondList(&rules);
    base->Release();

    // The diagnosis units: the quick check at every connection, then the trace.
    ASSERT_EQ(worker.GetDiagUnitPackCnt(), 2);
    IDiagnoseUnitCtrl* diags = nullptr;
    core->GetDiagnoseUnitCtrl(&diags);
    IDiagnoseModeUnit* mode = UnitFromPack<IDiagnoseModeUnit>(diags, &COLWorkerInitPackData::GetDiagUnitPackAt, worker, 0, &base);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(TitleOf(mode), u"Quick check");
    int32_t value = 0;
    mode->GetStartCond(&value);
    EXPECT_EQ(value, ConnectStarted);
    std::vector<int32_t> items;
    int32_t n = 0;
    mode->GetItemCnt(&n);
    for (int32_t i = 0; i < n; ++i) {
        mode->GetItemByIdx(i, &value);
        items.push_back(value);
    }
    EXPECT_EQ(items, (std::vector<int32_t>{1, 3, 6, 7}));  // sensor values, stored, pending, vehicle info
    mode->GetSubItemCnt(1, &n);
    ASSERT_EQ(n, 1);
    mode->GetSubItem(1, 0, &value);
    EXPECT_EQ(value, 1025);   // PID 01: monitor status (readiness)
    base->Release();

    IDiagnoseTraceUnit* trace = UnitFromPack<IDiagnoseTraceUnit>(diags, &COLWorkerInitPackData::GetDiagUnitPackAt, worker, 1, &base);
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(TitleOf(trace), u"Drive trace");
    tagDiagnoseTraceCond_t cond;
    std::memset(&cond, 0, sizeof(cond));
    ASSERT_EQ(trace->GetEndCond(&cond), 0);
    ASSERT_EQ(cond.iLeafCount, 1);
    const auto* traceLeaf = static_cast<const tagDiagnoseTraceLeafCond_t*>(cond.pLeaves);
    EXPECT_EQ(traceLeaf->iItemId, 1052);
    EXPECT_EQ(traceLeaf->iRelation, DTU_LEAF_EQUAL);
    EXPECT_EQ(traceLeaf->iValue, 0);
    DestroyDiagnoseTraceCond(&cond);
    trace->GetItemCnt(&n);
    EXPECT_EQ(n, 2);
    int32_t shown = 0;
    trace->GetItemAttr(1051, &shown);
    EXPECT_EQ(shown, 1);
    base->Release();
    ReleaseObd2CoreCtrl(core);
}

TEST_F(RepositoryPackTest, UnitDescriptionsTheCoreCannotServeFailTheBuildWithTheirFile)
{
    struct Case {
        const char* directive;
        const char* description;
    } cases[] = {
        {"warn", "title W\nrule 1 r\nleaf 1052 => 60\n"},        // no such relation
        {"warn", "title W\nrule 1 r\nleaf 99999 > 1\n"},         // no such item
        {"warn", "title W\nleaf 1052 > 1\n"},                     // leaf outside a rule
        {"warn", "title W\nrule 1 r\nleaf 1052 > sixty\n"},      // not a number
        {"diag", "title D\nitem 1\n"},                            // no kind line
        {"diag", "kind mode\nstart sometimes\n"},                 // unknown start
        {"diag", "kind trace\nleaf 1052 > 0\n"},                  // leaf before begin/end
        {"diag", "kind trace\nbegin all\nleaf 3 > 0\n"},         // a position takes no single value
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(BuildWith(m_root, c.directive, c.description, error), -1) << c.description;
        EXPECT_NE(error.find("unit.txt"), std::string::npos) << c.description << " -> " << error;
    }
    // The same forms, well made, build.
    std::string error;
    EXPECT_EQ(BuildWith(m_root, "warn", "title W\nrule 1 r\nnode any\nleaf 1052 > 60\nleaf 1051 >= 4000\n", error), 0)
        << error;
    EXPECT_EQ(BuildWith(m_root, "diag", "kind mode\nstart loop 60000\nitem 2\n", error), 0) << error;
    EXPECT_EQ(BuildWith(m_root, "diag", "kind trace\nbegin any\nleaf 1051 > 3000.5\nrecord 1051\n", error), 0)
        << error;
}


TEST_F(RepositoryPackTest, SkinFieldsTheRecordsCannotHoldFailTheBuildWithTheirLine)
{
    struct Case {
        const char* description;
        const char* where;   // file and line the error names
    } cases[] = {
        {"title S\ncir.clrTitel #FFFFFF\n", "unit.txt:2:"},                 // no such field
        {"title S\nhalfcir.minStartScaleAngle 200\n", "unit.txt:2:"},       // the half circle has no angles
        {"title S\ncir.ratioTitleSize 1.5\n", "unit.txt:2:"},               // beyond the meter
        {"title S\n\ncir.ratioTitleSize -0.1\n", "unit.txt:3:"},
        {"title S\ncir.ratioTitleSize nan\n", "unit.txt:2:"},
        {"title S\ncir.minStartScaleAngle 400\n", "unit.txt:2:"},          // beyond a turn
        {"title S\ncir.maxEndScaleAngle -45.5\n", "unit.txt:2:"},          // whole degrees
        {"title S\ncir.clrTitle #FFF\n", "unit.txt:2:"},                    // not #RRGGBB
        {"title S\ncir.clrTitle FFFFFF\n", "unit.txt:2:"},
        {"title S\ncir.clrTitle #FFFFFF #000000\n", "unit.txt:2:"},         // two values
        {"title S\ncir.pointer.kind 2\n", "unit.txt:2:"},                   // no such pointer kind
        {"title S\ncir.pointer.centerX 10\n", "unit.txt:2:"},               // a picture pointer's field on a drawn one
        {"title S\ncir.pointer.kind 1\ncir.pointer.clrPointerLine #FFFFFF\n", "unit.txt:3:"},
        {"title S\ncir.pointer.kind 1\ncir.pointer.centerX 5000\n", "unit.txt:3:"},
        {"title S\ndyna.bkFilePath no_such.png\n", "unit.txt:2:"},          // no picture there
        {"title S\ntext.clrValueFont\n", "unit.txt:2:"},                    // no value
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(BuildWith(m_root, "skin", c.description, error), -1) << c.description;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.description << " -> " << error;
    }
}

TEST_F(RepositoryPackTest, SkinFieldsReachThePartRecordsAndTheRestKeepsTheNewSkinsValues)
{
    fs::create_directories(m_root + "m");
    fs::copy_file(std::string(KV_PACK_DATA_DIR) + "units/skin_classic_bk.png", m_root + "m/needle.png",
                  fs::copy_options::overwrite_existing);
    // The pack installs only with its catalogue and default account.
    fs::copy(std::string(KV_PACK_DATA_DIR) + "catalogue", m_root + "m/catalogue", fs::copy_options::recursive);
    fs::copy(std::string(KV_PACK_DATA_DIR) + "defuser", m_root + "m/defuser", fs::copy_options::recursive);
    kv_pack::CLogicPackWriter writer;
    std::string error;
    ASSERT_EQ(BuildWith(m_root, "catalogue catalogue/catalogue.txt vehicle_type.db\n"
                        "defuser defuser/vehicle.txt def_user.db\nskin",
                        "title S\n"
                        "cir.minStartScaleAngle 225   # lower left\n"
                        "cir.maxEndScaleAngle -45\n"
                        "cir.clrTitle #102030\n"
                        "cir.ratioCurValuePosY 0.85\n"
                        "halfcir.pointer.kind 1\n"
                        "halfcir.pointer.picFilePath needle.png\n"
                        "halfcir.pointer.centerX 16\n"
                        "halfcir.pointer.lengthRatio 0.4\n"
                        "text.clrValueFont #ffffff\n",
                        error, &writer),
              0)
        << error;
    ASSERT_EQ(writer.WriteFile(m_src), 0);
    kv_pack::tagSkinParts parts;
    std::string background;
    ASSERT_TRUE(FirstSkinOf(m_src, parts, background));
    EXPECT_EQ(parts.cir.minStartScaleAngle, 225);
    EXPECT_EQ(parts.cir.maxEndScaleAngle, -45);
    EXPECT_EQ(parts.cir.clrTitle, 0x302010);   // red in the low byte
    EXPECT_FLOAT_EQ(parts.cir.ratioCurValuePosY, 0.85f);
    EXPECT_EQ(parts.halfCir.pointer.kind, VI_POINTER_PIC_RENDER);
    EXPECT_EQ(parts.halfCir.pointer.pic.centerX, 16);
    EXPECT_EQ(parts.halfCir.pointer.pic.centerY, 0);   // the drawn form's bytes were cleared
    EXPECT_FLOAT_EQ(parts.halfCir.pointer.pic.lengthRatio, 0.4f);
    EXPECT_NE(parts.halfCir.pointer.pic.picFilePath[0], '\0');
    EXPECT_EQ(parts.text.clrValueFont, 0xFFFFFF);
    // Fields not written keep a new skin's values.
    EXPECT_FLOAT_EQ(parts.cir.ratioTitlePosY, 0.3f);
    EXPECT_EQ(parts.cir.pointer.kind, VI_POINTER_SELF_RENDER);
    EXPECT_FLOAT_EQ(parts.cir.pointer.self.ratioPointerLineL, 0.32f);
    EXPECT_FLOAT_EQ(parts.dyna.ratioMinYScalePos, 0.24f);
}

// The shipped skin reads on its own near-black board: every scale, text,
// needle and statistic colour is light; the round dial sweeps 270 degrees
// open at the bottom, with the current value below the hub and the
// title above it.
TEST_F(RepositoryPackTest, ShippedSkinIsLightOnItsDarkBoardWithAnOpenBottomedDial)
{
    ASSERT_NO_FATAL_FAILURE(ShipBuiltPack());
    kv_pack::tagSkinParts parts;
    std::string background;
    ASSERT_TRUE(FirstSkinOf(m_src, parts, background));
    EXPECT_FALSE(background.empty());

    const auto& c = parts.cir;
    const auto& h = parts.halfCir;
    const auto& d = parts.dyna;
    const auto& s = parts.strip;
    const auto& t = parts.text;
    struct Named {
        const char* name;
        int32_t colour;
    } light[] = {
        {"cir.clrLScaleLine", c.clrLScaleLine}, {"cir.clrSScaleLine", c.clrSScaleLine},
        {"cir.clrScaleText", c.clrScaleText}, {"cir.clrTitle", c.clrTitle}, {"cir.clrUnit", c.clrUnit},
        {"cir.clrCurValue", c.clrCurValue}, {"cir.clrMinValueArc", c.clrMinValueArc},
        {"cir.clrMaxValueArc", c.clrMaxValueArc}, {"cir.clrAvgValueArc", c.clrAvgValueArc},
        {"cir.pointer.clrPointerLine", c.pointer.self.clrPointerLine},
        {"cir.pointer.clrPointerCircleJD", c.pointer.self.clrPointerCircleJD},
        {"halfcir.clrLScaleLine", h.clrLScaleLine}, {"halfcir.clrScaleText", h.clrScaleText},
        {"halfcir.clrTitle", h.clrTitle}, {"halfcir.clrUnit", h.clrUnit}, {"halfcir.clrCurValue", h.clrCurValue},
        {"halfcir.clrMinValue", h.clrMinValue}, {"halfcir.clrMaxValue", h.clrMaxValue},
        {"halfcir.clrAvgValue", h.clrAvgValue}, {"halfcir.clrValueTitle", h.clrValueTitle},
        {"halfcir.pointer.clrPointerLine", h.pointer.self.clrPointerLine},
        {"dyna.clrMainAxis", d.clrMainAxis}, {"dyna.clrScaleY", d.clrScaleY}, {"dyna.clrScaleX", d.clrScaleX},
        {"dyna.clrTitle", d.clrTitle}, {"dyna.clrCurValue", d.clrCurValue},
        {"strip.clrMainAxis", s.clrMainAxis}, {"strip.clrTitle", s.clrTitle}, {"strip.clrScaleY", s.clrScaleY},
        {"strip.clrValueX", s.clrValueX}, {"strip.clrCurValue", s.clrCurValue},
        {"text.clrTitleFont", t.clrTitleFont}, {"text.clrValueTitleFont", t.clrValueTitleFont},
        {"text.clrValueFont", t.clrValueFont},
    };
    for (const Named& n : light) {
        EXPECT_GE(Luminance(n.colour), 0.3) << n.name;
    }
    // About 270 degrees, clockwise, its middle straight up.
    EXPECT_NEAR(c.minStartScaleAngle - c.maxEndScaleAngle, 270, 30);
    EXPECT_EQ((c.minStartScaleAngle + c.maxEndScaleAngle) / 2, 90);
    EXPECT_EQ(c.pointer.kind, VI_POINTER_SELF_RENDER);
    EXPECT_EQ(h.pointer.kind, VI_POINTER_SELF_RENDER);
    // The current value in the opening below the hub; the title above it.
    EXPECT_GT(c.ratioCurValuePosY, 0.75f);
    EXPECT_LT(c.ratioTitlePosY, 0.5f);
}

} // namespace
} // namespace PackTest

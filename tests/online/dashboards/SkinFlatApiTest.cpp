// The skin flat functions and facades on the running controller: every slot
// but the full description by position has a flat function that reaches the
// meter-board manager's skin managers; the facade reaches that one too; all
// answer -7 while the controller reloads its managers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/dashboard/ICtrl.h"
#include "core/dashboard/IVISkinCtrl.h"
#include "online/core/COLIFWrapper.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/CtrlTestKit.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/core/api/COLSinkWrapperMgr.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/dashboards/COLMgrVI.h"
#include "online/dashboards/IOLIFVIMgr.h"
#include "online/dashboards/IOLIFVISkinMgr.h"
#include "online/dashboards/IOLIFVIVehicleSkinMgr.h"
#include "online/dashboards/OLVISkinApi.h"

using namespace OLCtrlTest;
namespace fs = std::filesystem;

namespace {

// Drives the skin flat functions, and the facade behind them, on a controller started for each
// test with a real COLMgrVI supplied by the fake factory. SetUp installs the test clock and the
// factory before OLGlobalInit and then waits for the start event; TearDown takes them away only
// after the controller is released. AddSkin puts a skin straight into the core, so the tests can
// see it arrive through the online layer. One test walks through listing, vehicle assignment,
// search and download, and the other closes the interface gate and expects refusals.
class SkinFlatApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep the work directories of parallel runs and of different
        // tests apart.
        m_dir = (fs::temp_directory_path() / ("olskinflat_" + std::to_string(getpid()) + "_" + info->name())).string();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        SysTestClockInstall(1000, 1700000000);
        SysTestClockSetInstantSleep(1);
        COLSinkWrapperBase::ResetWrapperIDs();
        m_f.m_makeVI = [](IOLIFVIMgr** ops) {
            auto* vi = new COLMgrVI();
            *ops = vi;
            // The same object is handed out twice, as the facade through ops and as the manager
            // through the return value.
            return static_cast<COLMgr*>(vi);
        };
        OLSetCtrlFactory(&m_f);
        tagOLIFGobalSink_t table = m_rec.Table();
        ASSERT_EQ(OLGlobalInit((m_dir + "/work/").c_str(), "logic_pack.db", 0, nullptr, &table), 0);
        // Success from OLGlobalInit is not enough to begin; the tests start only once this event
        // is logged.
        ASSERT_TRUE(m_f.m_log.WaitFor("event.1"));
    }
    void TearDown() override
    {
        // TearDown also runs when an ASSERT in SetUp failed, so there may be no controller to shut
        // down.
        if (OLPeekCtrl() != nullptr) {
            // The end event is awaited only if the shutdown was accepted; the release follows
            // either way.
            if (OLGlobalUninit() == 0) {
                m_f.m_log.WaitFor("event.2");
            }
            OLGlobalRelease();
        }
        OLSetCtrlFactory(nullptr);
        SysTestClockRemove();
        fs::remove_all(m_dir);
    }
    // A skin listed in the open account's core; its id.
    _taguuid_t AddSkin(const char16_t* title)
    {
        Obd2Core::IVISkinCtrl* skins = nullptr;
        EXPECT_EQ(OLPeekCtrl()->GetCoreCtrl()->GetVISkinCtrl(&skins), 0);
        Obd2Core::IUnitBase* base = nullptr;
        EXPECT_EQ(skins->CreateUnit(1, &base), 0);
        base->SetTitle(title);
        EXPECT_EQ(skins->AddUnit(0, base), 0);
        _taguuid_t id{};
        // The id is copied out before Release gives up this function's reference, after which base
        // must not be used.
        base->GetUuid(&id);
        base->Release();
        return id;
    }

    std::string m_dir;
    CFakeFactory m_f;
    // Declared after m_f because it keeps a pointer to that object's log; members are destroyed in
    // reverse order, so the log outlives the recorder.
    CEventRecorder m_rec{&m_f.m_log};
};

TEST_F(SkinFlatApiTest, FlatFunctionsAndTheFacadeReachTheSkinManagers)
{
    // Later counts are compared with this one, so the test does not depend on how many skins a new
    // account lists.
    int base = 0;
    ASSERT_EQ(OLVISkinGetSkinCnt(&base), 0);
    const _taguuid_t id = AddSkin(u"Night");
    int n = 0;
    ASSERT_EQ(OLVISkinGetSkinCnt(&n), 0);
    EXPECT_EQ(n, base + 1);
    tagOLVISkinIdxInfo_t idx{};
    ASSERT_EQ(OLVISkinGetSkinIdxInfoAtIdx(0, &idx), 0);
    EXPECT_EQ(std::u16string(idx.title), u"Night");
    ASSERT_EQ(OLVISkinGetSkinIdxInfo(&id, &idx), 0);
    // Static storage starts zeroed, so bytes that the calls leave unwritten are equal in the
    // memcmp of whole structures below.
    static tagOLVISkinInfo_t info;
    ASSERT_EQ(OLVISkinGetSkinInfo(&id, &info), 0);
    EXPECT_EQ(std::u16string(info.idxInfo.title), u"Night");
    // The full description by position: through the facade only.
    IOLIFVIMgr* vi = OLPeekCtrl()->GetVIMgr();
    ASSERT_NE(vi, nullptr);
    static tagOLVISkinInfo_t atIdx;
    ASSERT_EQ(vi->GetVISkinMgr()->GetSkinInfoAtIdx(0, &atIdx), 0);
    EXPECT_EQ(std::memcmp(&atIdx, &info, sizeof(info)), 0);

    const _taguuid_t v{0x3, 3, 3, {3, 3, 3, 3, 3, 3, 3, 3}};
    // No vehicle with this id is added in the test; the insert is accepted all the same.
    ASSERT_EQ(OLVIVehicleSkinInsertSkinToVehicle(&v, &id, 0), 0);
    int has = 0;
    ASSERT_EQ(OLVIVehicleSkinHasSkinInVehicle(&v, &id, &has), 0);
    EXPECT_EQ(has, 1);
    ASSERT_EQ(OLVIVehicleSkinGetSkinCntInVehicle(&v, &n), 0);
    EXPECT_EQ(n, 1);
    _taguuid_t at{};
    ASSERT_EQ(OLVIVehicleSkinGetSkinIdxInfoInVehicle(&v, 0, &at), 0);
    EXPECT_EQ(std::memcmp(&at, &id, sizeof(id)), 0);
    // A position outside the list names no skin (not an all-zero one).
    for (int bad : {-1, 1, 1000}) {
        // The list holds one skin, so 0 is its only valid position and 1 is the first beyond the
        // end.
        EXPECT_EQ(OLVIVehicleSkinGetSkinIdxInfoInVehicle(&v, bad, &at), -4) << bad;
    }
    // Exchanging or replacing a position with itself gives 10, distinct from both success and the
    // negative refusals; it must run while the skin is still in the list.
    EXPECT_EQ(OLVIVehicleSkinExchangeSkinInVehicle(&v, 0, 0), 10);
    EXPECT_EQ(OLVIVehicleSkinReplaceSkinInVehicle(&v, 0, 0), 10);
    EXPECT_EQ(OLVIVehicleSkinRemoveSkinInVehicle(&v, &id), 0);

    const _taguuid_t unknown{0x4, 4, 4, {4, 4, 4, 4, 4, 4, 4, 4}};
    EXPECT_EQ(OLVISkinRemoveSkin(&unknown), -17);
    EXPECT_EQ(OLVISkinUseSkin(&id), 0) << "an own skin: nothing to install";
    EXPECT_EQ(OLVISkinUseSkin(&unknown), -1);
    ASSERT_EQ(OLVISkinRemoveSkin(&id), 0);

    COLSinkWrapperMgr* wrappers = OLGetSinkWrapperMgr();
    const int before = wrappers->GetSinkCount();
    tagOLIFSearchSink_t sink{};
    ASSERT_EQ(OLVISkinBeginSearchSkins(1, 10, &sink), 0);
    EXPECT_EQ(OLVISkinBeginSearchSkins(1, 10, &sink), -1);
    ASSERT_EQ(OLVISkinBeginDownloadSkin(&unknown, &sink), 0);
    EXPECT_EQ(OLVISkinBeginDownloadSkin(&unknown, &sink), -1);
    // Four Begin calls were made and two accepted, one search and one download, so exactly two
    // records are added; each End then drops its own.
    EXPECT_EQ(wrappers->GetSinkCount(), before + 2) << "refused calls keep no record";
    ASSERT_EQ(OLVISkinEndDownloadSkin(), 0);
    ASSERT_EQ(OLVISkinEndSearchSkins(), 0);
    EXPECT_EQ(wrappers->GetSinkCount(), before);
    int sort = -1, time = -1;
    EXPECT_EQ(OLVISkinGetSearchSkinsCnt(&n), 0);
    EXPECT_EQ(OLVISkinGetSearchSkinsLastSortKind(&sort), 0);
    EXPECT_EQ(OLVISkinGetSearchSkinsLastTime(&time), 0);
    // n was just refreshed with the result count, so it is the first position past the results,
    // even when there are none.
    EXPECT_EQ(OLVISkinGetSearchSkinIdxInfoAtIdx(n, &idx), -4);
    EXPECT_EQ(OLVISkinNextSearchSkins(), -1);
}

TEST_F(SkinFlatApiTest, WhileTheControllerReloadsItsManagersEveryFunctionAnswersMinus7)
{
    // Only the gate is switched; the managers themselves stay in place, which is why vi can still
    // be fetched and called.
    COLIFWrapper::SetGate(OL_GATE_RELOADING);
    int n = 0;
    _taguuid_t id{};
    tagOLIFSearchSink_t sink{};
    static tagOLVISkinInfo_t info;
    IOLIFVIMgr* vi = OLPeekCtrl()->GetVIMgr();
    const int answers[] = {
        OLVISkinGetSkinCnt(&n),
        OLVISkinGetSkinInfo(&id, &info),
        vi->GetVISkinMgr()->GetSkinInfoAtIdx(0, &info),
        OLVISkinUseSkin(&id),
        OLVISkinBeginSearchSkins(1, 10, &sink),
        OLVIVehicleSkinGetSkinCntInVehicle(&id, &n),
        vi->GetVIVehicleSkinMgr()->InsertSkinToVehicle(&id, &id, 0),
    };
    for (size_t i = 0; i < std::size(answers); ++i) EXPECT_EQ(answers[i], -7) << i;
    // The gate is set through a static function and not through the fixture, so it is opened again
    // here; the first refused call must now succeed.
    COLIFWrapper::SetGate(OL_GATE_OPEN);
    EXPECT_EQ(OLVISkinGetSkinCnt(&n), 0);
}

}  // namespace

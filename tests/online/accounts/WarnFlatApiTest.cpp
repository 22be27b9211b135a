// The warning flat functions on the running controller: each reaches its
// operation through the controller's warning facade, answers -7 while the
// controller reloads its managers, and passes arguments and results through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "online/accounts/COLMgrWarn.h"
#include "online/accounts/OLWarnRuleConvert.h"
#include "online/accounts/OLWarnUnitApi.h"
#include "online/core/COLIFWrapper.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/CtrlTestKit.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/core/api/COLSinkWrapperMgr.h"
#include "online/core/api/OLCtrlApi.h"

using namespace OLCtrlTest;
namespace fs = std::filesystem;

namespace {

class WarnFlatApiTest : public ::testing::Test {
protected:
    // Builds a working controller for each test. The clock, the wrapper ids and the factory are
    // set before OLGlobalInit, because the controller asks the factory for its managers and takes
    // its time from the test clock.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name in the path keep runs side by side from sharing a
        // folder, and remove_all clears what an earlier process with the same id left there.
        m_dir = (fs::temp_directory_path() / ("olwarnflat_" + std::to_string(getpid()) + "_" + info->name())).string();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        SysTestClockInstall(1000, 1700000000);
        SysTestClockSetInstantSleep(1);
        COLSinkWrapperBase::ResetWrapperIDs();
        // The one object goes out twice, as the operations interface through ops and as COLMgr
        // through the return value. m_warn keeps a borrowed pointer so a test can check that the
        // hook ran.
        m_f.m_makeWarn = [this](IOLIFWarnMgr** ops) {
            auto* w = new COLMgrWarn();
            m_warn.store(w);
            *ops = w;
            return static_cast<COLMgr*>(w);
        };
        OLSetCtrlFactory(&m_f);
        tagOLIFGobalSink_t table = m_rec.Table();
        ASSERT_EQ(OLGlobalInit((m_dir + "/work/").c_str(), "logic_pack.db", 0, nullptr, &table), 0);
        // OLGlobalInit answering 0 does not end the start: the tests call the flat functions once
        // "event.1" is in the log.
        ASSERT_TRUE(m_f.m_log.WaitFor("event.1"));
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT in SetUp, when there may be no controller to
        // take down.
        if (OLPeekCtrl() != nullptr) {
            // The wait belongs to an accepted uninit alone. After a refused one, "event.2" could
            // not be counted on, and the release goes ahead without it.
            if (OLGlobalUninit() == 0) {
                m_f.m_log.WaitFor("event.2");
            }
            OLGlobalRelease();
        }
        // The global pointer refers to m_f, a member of this fixture, so it is cleared before the
        // fixture is destroyed.
        OLSetCtrlFactory(nullptr);
        SysTestClockRemove();
        fs::remove_all(m_dir);
    }

    std::string m_dir;
    CFakeFactory m_f;
    // Takes the address of m_f.m_log, so m_f has to stay declared above m_rec.
    CEventRecorder m_rec{&m_f.m_log};
    std::atomic<COLMgrWarn*> m_warn{nullptr};
};

TEST_F(WarnFlatApiTest, FlatFunctionsReachTheOpenWarningManagerAndPassResultsThrough)
{
    ASSERT_NE(m_warn.load(), nullptr);
    int n = 0;
    ASSERT_EQ(OLWarnUnitGetRawMonitorItemCnt(&n), 0);
    EXPECT_EQ(n, 141);
    tagOLMonitorItem_t item{};
    ASSERT_EQ(OLWarnUnitGetRawMonitorItemByIdx(39, &item), 0);
    EXPECT_EQ(item.itemId, 1074);
    // With 141 items the last position is 140, so 141 is the first one refused.
    EXPECT_EQ(OLWarnUnitGetRawMonitorItemByIdx(141, &item), -4);

    tagOLWarnLeafCond_t leaf{};
    leaf.unitId = 1052;
    leaf.rel = 1;
    leaf.satisfyValue.nValue = 130;
    tagOLWarnAction_t action{};
    action.tixingKind = 2;
    action.tixingContent[0] = u'!';
    action.cond.rel = 1;
    action.cond.leafCount = 1;
    // The board points into stack records, so leaf and action must outlive the create call, and
    // both counts must match the single record behind each pointer.
    action.cond.leafConds = &leaf;
    tagOLWarnDashBoard_t board{};
    board.actionCount = 1;
    board.actions = &action;
    ASSERT_EQ(OLWarnUnitCreateUnitWithDashBoard(&board, u"Fast", u"Too fast", 3), 0);
    ASSERT_EQ(OLWarnUnitGetUnitCnt(&n), 0);
    // Counted after the create, so the check at the end expects base - 1 whatever else the account
    // lists.
    const int base = n;
    tagOLWarnUnitIdxInfo_t info{};
    ASSERT_EQ(OLWarnUnitGetUnitIdxInfoAtIdx(0, &info), 0);
    EXPECT_EQ(std::u16string(info.title), u"Fast");
    tagOLWarnDashBoard_t read{};
    ASSERT_EQ(OLWarnUnitGetUnitDashBoard(&info.uuid, &read), 0);
    ASSERT_EQ(read.actionCount, 1);
    EXPECT_EQ(read.actions[0].cond.leafConds[0].satisfyValue.nValue, 130);
    // The getter allocated the arrays in read, so they go back through the interface's free
    // function. The stack records behind board must not.
    OLFreeWarnDashBoard(&read);
    EXPECT_EQ(OLWarnUnitShareUnit(&info.uuid, 1), 0);
    EXPECT_EQ(OLWarnUnitShareUnit(&info.uuid, 1), 9);

    const _taguuid_t vehicle{0xCAFE, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1}};
    // The vehicle id is made up and belongs to no connected car; the list calls accept it all the
    // same.
    ASSERT_EQ(OLWarnVehicleUnitInsertUnitToVehicle(&vehicle, &info.uuid, 0), 0);
    int has = 0;
    ASSERT_EQ(OLWarnVehicleUnitHasUnitInVehicle(&vehicle, &info.uuid, &has), 0);
    EXPECT_EQ(has, 1);
    EXPECT_EQ(OLWarnVehicleUnitExchangeUnitInVehicle(nullptr, 0, 1), -4);
    EXPECT_EQ(OLWarnVehicleUnitReplaceUnitInVehicle(&vehicle, 0, 0), 10);

    const _taguuid_t unknown{0xD00D, 2, 2, {2, 2, 2, 2, 2, 2, 2, 2}};
    EXPECT_EQ(OLWarnUnitRemoveUnit(&unknown), -17);
    ASSERT_EQ(OLWarnUnitRemoveUnit(&info.uuid), 0);
    ASSERT_EQ(OLWarnUnitGetUnitCnt(&n), 0);
    EXPECT_EQ(n, base - 1);
    ASSERT_EQ(OLWarnVehicleUnitHasUnitInVehicle(&vehicle, &info.uuid, &has), 0);
    EXPECT_EQ(has, 0) << "removed from the vehicle's list too";
}

// The sink counts are compared with the count at the start, so wrappers that exist already do not
// matter.
TEST_F(WarnFlatApiTest, ASecondDownloadOrSearchBeforeItsEndIsRefusedAndKeepsNoCallbackRecord)
{
    COLSinkWrapperMgr* wrappers = OLGetSinkWrapperMgr();
    ASSERT_NE(wrappers, nullptr);
    const int before = wrappers->GetSinkCount();
    tagOLIFSearchSink_t sink{};
    const _taguuid_t a{0x1, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1}};
    const _taguuid_t b{0x2, 2, 2, {2, 2, 2, 2, 2, 2, 2, 2}};
    ASSERT_EQ(OLWarnUnitBeginDownloadUnit(&a, &sink), 0);
    EXPECT_EQ(wrappers->GetSinkCount(), before + 1);
    // A different id is refused too: what blocks the call is the download still open for a, not a
    // repeated id.
    EXPECT_EQ(OLWarnUnitBeginDownloadUnit(&b, &sink), -1);
    EXPECT_EQ(wrappers->GetSinkCount(), before + 1) << "the refused call's record is not kept";
    // A null argument answers -4 even while a download is open, so it is told apart from the busy
    // answer -1.
    EXPECT_EQ(OLWarnUnitBeginDownloadUnit(nullptr, &sink), -4);
    EXPECT_EQ(OLWarnUnitBeginDownloadUnit(&a, nullptr), -4);
    EXPECT_EQ(wrappers->GetSinkCount(), before + 1);

    // Searches and downloads are tracked apart: this one starts while the download of a is still
    // open, which makes two records.
    ASSERT_EQ(OLWarnUnitBeginSearchUnits(1, 10, &sink), 0);
    EXPECT_EQ(OLWarnUnitBeginSearchUnits(1, 10, &sink), -1);
    EXPECT_EQ(wrappers->GetSinkCount(), before + 2);

    ASSERT_EQ(OLWarnUnitEndDownloadUnit(), 0);
    ASSERT_EQ(OLWarnUnitEndSearchUnits(), 0);
    EXPECT_EQ(wrappers->GetSinkCount(), before);
    ASSERT_EQ(OLWarnUnitBeginDownloadUnit(&b, &sink), 0) << "free again after End";
    ASSERT_EQ(OLWarnUnitEndDownloadUnit(), 0);
    EXPECT_EQ(wrappers->GetSinkCount(), before);
}

TEST_F(WarnFlatApiTest, WhileTheControllerReloadsItsManagersEveryFunctionAnswersMinus7)
{
    // The gate is set by hand, so no real reload has to be timed.
    COLIFWrapper::SetGate(OL_GATE_RELOADING);
    int n = 0;
    tagOLWarnDashBoard_t board{};
    _taguuid_t id{};
    tagOLIFSearchSink_t sink{};
    // The answers are collected first and compared afterwards with EXPECT, which does not leave
    // the test. The gate is therefore opened again even when one of them is wrong.
    const int answers[] = {
        OLWarnUnitGetRawMonitorItemCnt(&n),
        OLWarnUnitGetUnitCnt(&n),
        OLWarnUnitCreateUnitWithDashBoard(&board, nullptr, nullptr, 0),
        OLWarnUnitRemoveUnit(&id),
        OLWarnUnitBeginDownloadUnit(&id, &sink),
        OLWarnUnitBeginSearchUnits(1, 10, &sink),
        OLWarnVehicleUnitGetUnitCntInVehicle(&id, &n),
        OLWarnVehicleUnitInsertUnitToVehicle(&id, &id, 0),
    };
    for (size_t i = 0; i < std::size(answers); ++i) EXPECT_EQ(answers[i], -7) << i;
    COLIFWrapper::SetGate(OL_GATE_OPEN);
    // A refused call must also take back its entry in the caller count, so the count is 0 here.
    EXPECT_EQ(COLIFWrapper::GetCallerCount(), 0);
    EXPECT_EQ(OLWarnUnitGetUnitCnt(&n), 0);
}

}  // namespace

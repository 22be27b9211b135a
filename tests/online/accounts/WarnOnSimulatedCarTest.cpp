// A warning unit put into a connected vehicle's list through the online side
// reaches the vehicle's warning evaluation with nothing more: on the
// simulated car, a rule over the simulated speed raises the warning event.
#include "online/core/device/VehicleConnectionTestKit.h"
#include "online/accounts/COLMgrWarn.h"
#include "online/accounts/OLWarnRecords.h"
#include "core/diagnosis/WarningAction.h"

using namespace vctest;

namespace {

class WarnOnSimulatedCar : public VehicleConnectionTest {};

TEST_F(WarnOnSimulatedCar, InsertingIntoTheConnectedVehiclesListRaisesTheWarningEvent)
{
    COLMgrWarn mgr;
    mgr.SetCoreCtrl(m_core);
    ASSERT_EQ(mgr.Open(0, nullptr), 0);

    const std::u16string addr = AddSimAdapter("YARX");
    m_host.SetDevice(m_vid, 1, addr.c_str(), u"YARX");
    MakeWorker();
    ASSERT_EQ(m_worker->Open(&m_vid), 0);
    ASSERT_EQ(m_worker->Run(), 0);
    ASSERT_TRUE(m_host.WaitForStatus(3));
    EXPECT_EQ(m_host.Count(11), 0u) << "no unit listed yet";

    // Any known speed: the rule holds as soon as the speed is read.
    tagOLWarnLeafCond_t leaf{};
    leaf.unitId = 1052;
    leaf.rel = Obd2Core::WARN_REL_GREATER;
    leaf.satisfyValue.nValue = -1;
    tagOLWarnAction_t action{};
    action.tixingKind = 4;
    const std::u16string text = u"Speed seen";
    std::copy(text.begin(), text.end(), action.tixingContent);
    action.cond.rel = Obd2Core::WARN_NODE_ALL;
    action.cond.leafCount = 1;
    action.cond.leafConds = &leaf;
    tagOLWarnDashBoard_t board{};
    board.warnSecondSpan = 3600;
    board.actionCount = 1;
    board.actions = &action;
    ASSERT_EQ(mgr.Units()->CreateUnitWithDashBoard(&board, u"Speed", nullptr, 0), 0);
    tagOLWarnUnitIdxInfo_t info{};
    ASSERT_EQ(mgr.Units()->GetUnitIdxInfoAtIdx(0, &info), 0);
    ASSERT_EQ(mgr.VehicleUnits()->InsertUnitToVehicle(&m_vid, &info.uuid, 0), 0);

    ASSERT_TRUE(m_host.WaitFor([](const std::vector<Event>& ev) {
        return std::any_of(ev.begin(), ev.end(), [](const Event& e) { return e.code == 11; });
    }));
    const Event w = m_host.Events(11).front();
    EXPECT_TRUE(Same(w.vehicle, m_vid));
    EXPECT_TRUE(Same(w.unit, info.uuid));
    EXPECT_EQ(w.status, 4) << "the reminder kind unchanged";
    EXPECT_EQ(w.text, text);
    EXPECT_EQ(m_worker->Close(0), 0);
    mgr.Close();
}

}  // namespace

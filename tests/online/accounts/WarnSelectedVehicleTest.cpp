// The whole logic on the built-in factory: a warning unit made and put into
// the selected, connected vehicle's list through the flat functions raises
// the global warning event for that vehicle with the unit's reminder kind.
#include "VehicleSelTestKit.h"
#include "online/accounts/OLWarnUnitApi.h"

namespace {

class WarnSelectedVehicleTest : public vseltest::VehicleSelTest {};

TEST_F(WarnSelectedVehicleTest, ARuleOverTheSimulatedSpeedRaisesTheGlobalWarningEvent)
{
    StartLogic();
    const _taguuid_t v = ConnectSimVehicle();

    tagOLWarnLeafCond_t leaf{};
    leaf.unitId = 1052;             // vehicle speed
    leaf.rel = 1;                   // greater than
    leaf.satisfyValue.nValue = -1;  // any speed read
    tagOLWarnAction_t action{};
    action.tixingKind = 77;
    action.tixingContent[0] = u'!';
    action.cond.rel = 1;
    action.cond.leafCount = 1;
    action.cond.leafConds = &leaf;
    tagOLWarnDashBoard_t board{};
    board.warnSecondSpan = 3600;
    board.actionCount = 1;
    board.actions = &action;
    ASSERT_EQ(OLWarnUnitCreateUnitWithDashBoard(&board, u"Speed", nullptr, 0), 0);
    tagOLWarnUnitIdxInfo_t info{};
    ASSERT_EQ(OLWarnUnitGetUnitIdxInfoAtIdx(0, &info), 0);
    ASSERT_EQ(OLWarnVehicleUnitInsertUnitToVehicle(&v, &info.uuid, 0), 0);

    ASSERT_TRUE(m_events->WaitFor([&](const std::vector<vseltest::tagEvent_t>& ev) {
        for (const auto& e : ev) {
            if (e.code == 11 && e.value == 77 && std::memcmp(&e.vehicle, &v, sizeof(v)) == 0) return true;
        }
        return false;
    }));
}

}  // namespace

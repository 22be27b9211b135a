// The whole logic on the built-in factory: a warning unit made and put into
// the selected, connected vehicle's list through the flat functions reaches
// the vehicle's warning manager at once, and raises the global warning event
// for that vehicle with the unit's reminder kind once a tour is recorded
// (the vehicle evaluates its rules only while it records one). The car and
// its link run at their real pace, which is the point: the rule sees the
// speed as the link delivers it. How long it takes until a tour counts as
// one (10 s) is not the point: while the car drives, the settable clock runs
// at three times the real pace. The adapter answers without the slow
// adapter's delay, which is not what this test is about either.
#include "VehicleSelTestKit.h"
#include "core/dashboard/ICtrl.h"
#include "core/diagnosis/CVehicleWarningMgr.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "core/samples/IVehicleRecordingTourSource.h"
#include "online/accounts/OLWarnUnitApi.h"

namespace {

class WarnSelectedVehicleTest : public vseltest::VehicleSelTest {
protected:
    // The connected core vehicle (owned by the core's vehicle list).
    Obd2Core::IKestrovane* Vehicle(const _taguuid_t& v)
    {
        Obd2Core::IVehicleCtrl* vehicles = nullptr;
        OLPeekCtrl()->GetCoreCtrl()->GetVehicleCtrl(&vehicles);
        Obd2Core::IKestrovane* k = nullptr;
        EXPECT_EQ(vehicles->GetByUuid(&v, &k), 0);
        return k;
    }
    static bool Recording(Obd2Core::IKestrovane* k)
    {
        Obd2Core::IKestrovanePrototal* samples = nullptr;
        k->GetSampleMgr(&samples);
        auto* source = Obd2Core::IVehicleRecordingTourSource::FromSampleMgr(samples);
        Obd2Core::ITourSample* tour = nullptr;
        if (source == nullptr || source->GetRecordingTourSample(&tour) != 0 || tour == nullptr) return false;
        tour->Release();
        return true;
    }
    static bool Lists(Obd2Core::IKestrovane* k, const _taguuid_t& unit, int position)
    {
        Obd2Core::IKestrovanePrototal* p = nullptr;
        k->GetWarningMgr(&p);
        auto* warn = dynamic_cast<Obd2Core::CVehicleWarningMgr*>(p);
        _taguuid_t at{};
        return warn != nullptr && warn->GetUnitUuidByIdx(position, &at) == 0 && std::memcmp(&at, &unit, sizeof(at)) == 0;
    }
};

TEST_F(WarnSelectedVehicleTest, ARuleOverTheSimulatedSpeedRaisesTheGlobalWarningEvent)
{
    m_simLatencyMs = 2;                  // the link's pace is not the point here
    m_simPids = vseltest::kTourCarPids;  // nor the car's range of values
    m_clock.Start();
    StartLogic();
    const _taguuid_t v = ConnectSimVehicle();
    Obd2Core::IKestrovane* vehicle = Vehicle(v);
    ASSERT_NE(vehicle, nullptr);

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
    EXPECT_TRUE(Lists(vehicle, info.uuid, 0)) << "the vehicle's warning manager took the unit at position 0";

    // Rules are evaluated while a tour is recorded.
    m_clock.SetRate(3);
    ASSERT_TRUE(vseltest::WaitUntil([&] { return Recording(vehicle); })) << "the simulated car recorded no tour";
    EXPECT_TRUE(m_events->WaitFor([&](const std::vector<vseltest::tagEvent_t>& ev) {
        for (const auto& e : ev) {
            if (e.code == 11 && e.value == 77 && std::memcmp(&e.vehicle, &v, sizeof(v)) == 0) return true;
        }
        return false;
    }));
}

}  // namespace

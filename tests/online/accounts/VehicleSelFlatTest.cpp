// The vehicle selection through the flat functions of the running logic:
// the application's pack, the demo back end, real storage, and the vehicle on
// a simulated adapter behind the Bluetooth LE stand-in.
#include "tests/online/accounts/VehicleSelTestKit.h"

#include "online/accounts/IOLIFUserMgr.h"
#include "online/accounts/IOLIFUserVehicleSelMgr.h"
#include "online/core/COLIFWrapper.h"

using namespace vseltest;

namespace {

class VehicleSelFlatTest : public VehicleSelTest {
protected:
    // What is under test is the selection and the connection's states as the
    // flat functions show them, not the adapter's answer delay: the simulated
    // adapter answers quickly.
    VehicleSelFlatTest() { m_simLatencyMs = 2; }
};

TEST_F(VehicleSelFlatTest, ConnectedVehicleIsReconnectedWhenTheAccountOpensAgain)
{
    StartLogic();
    const _taguuid_t vehicle = FirstVehicle();
    // The account opened before the vehicle existed had no current vehicle;
    // after a restart the core's first vehicle is current and not connected.
    StopLogic();
    StartLogic();
    _taguuid_t cur{};
    ASSERT_EQ(OLUserVehicleSelGetCurSelVehicle(&cur), 0);
    EXPECT_TRUE(Same(cur, vehicle));
    int connected = -1;
    ASSERT_EQ(OLUserVehicleSelIsConnectVehicle(&connected), 0);
    EXPECT_EQ(connected, 0);

    const _taguuid_t connectedVehicle = ConnectSimVehicle();
    EXPECT_TRUE(Same(connectedVehicle, vehicle));
    ASSERT_EQ(OLUserVehicleSelIsConnectVehicle(&connected), 0);
    EXPECT_EQ(connected, 1);
    _taguuid_t viaCtrl{};
    ASSERT_EQ(OLPeekCtrl()->GetCurSelVehicle(&viaCtrl), 0);
    EXPECT_TRUE(Same(viaCtrl, vehicle));
    // The state changes reached the global events with the vehicle's id.
    EXPECT_TRUE(m_events->WaitFor([&](const std::vector<tagEvent_t>& ev) {
        for (const tagEvent_t& e : ev) {
            if (e.code == 10 && e.value == 3 && Same(e.vehicle, vehicle)) return true;
        }
        return false;
    }));
    int bt = -1;
    EXPECT_EQ(OLUserVehicleSelBtDeviceIsOpened(&bt), 0);
    EXPECT_EQ(bt, 1);

    // A restart of the logic: the shutdown ends the connection but keeps it
    // remembered; the account opens connected again without a user action.
    StopLogic();
    StartLogic();
    ASSERT_EQ(OLUserVehicleSelGetCurSelVehicle(&cur), 0);
    EXPECT_TRUE(Same(cur, vehicle));
    ASSERT_EQ(OLUserVehicleSelIsConnectVehicle(&connected), 0);
    EXPECT_EQ(connected, 1);
    EXPECT_TRUE(WaitConnected(vehicle));

    // Disconnected by the user: the next opening connects nothing.
    ASSERT_EQ(OLUserVehicleSelDisconnectVehicle(), 0);
    EXPECT_EQ(ConnectState(vehicle), 0);
    StopLogic();
    StartLogic();
    ASSERT_EQ(OLUserVehicleSelIsConnectVehicle(&connected), 0);
    EXPECT_EQ(connected, 0);
    ASSERT_EQ(OLUserVehicleSelGetCurSelVehicle(&cur), 0);
    EXPECT_TRUE(Same(cur, vehicle));
}

TEST_F(VehicleSelFlatTest, ChangingTheConnectedVehiclesAdapterOrDeletingItEndsTheConnection)
{
    StartLogic();
    const _taguuid_t first = ConnectSimVehicle();
    tagOLVehicleInfo_t second{};
    ASSERT_EQ(OLUserInfoAddVehicle(&second), 0);

    // A new adapter for the connected vehicle: the connection ends.
    BindAdapter(first, u"OBDII", u"");
    int connected = -1;
    ASSERT_EQ(OLUserVehicleSelIsConnectVehicle(&connected), 0);
    EXPECT_EQ(connected, 0);
    EXPECT_EQ(ConnectState(first), 0);

    // Deleting the connected current vehicle selects the first other one.
    BindAdapter(first, u"YARX", AddSimAdapter("YARX"));
    ASSERT_EQ(OLUserVehicleSelConnectVehicle(), 0);
    ASSERT_TRUE(WaitConnected(first));
    ASSERT_EQ(OLUserInfoDelVehicle(&first), 0);
    _taguuid_t cur{};
    ASSERT_EQ(OLUserVehicleSelGetCurSelVehicle(&cur), 0);
    EXPECT_TRUE(Same(cur, second.id));
    ASSERT_EQ(OLUserVehicleSelIsConnectVehicle(&connected), 0);
    EXPECT_EQ(connected, 0);

    // A current vehicle that is not connected does not stay current when
    // deleted: the first vehicle left is, or none.
    ASSERT_EQ(OLUserInfoDelVehicle(&second.id), 0);
    int count = -1;
    ASSERT_EQ(OLUserInfoGetVehicleCount(&count), 0);
    if (count > 0) {
        tagOLVehicleInfo_t left{};
        ASSERT_EQ(OLUserInfoGetVehicleAtIdx(0, &left), 0);
        ASSERT_EQ(OLUserVehicleSelGetCurSelVehicle(&cur), 0);
        EXPECT_TRUE(Same(cur, left.id));
    } else {
        EXPECT_EQ(OLUserVehicleSelGetCurSelVehicle(&cur), -17);
        EXPECT_EQ(OLUserVehicleSelConnectVehicle(), -1);
    }
}

TEST_F(VehicleSelFlatTest, TheLastVehicleDeletedWhileConnectedLeavesNoConnectionBehind)
{
    StartLogic();
    const _taguuid_t only = ConnectSimVehicle();
    ASSERT_EQ(OLUserInfoDelVehicle(&only), 0);
    int connected = -1;
    ASSERT_EQ(OLUserVehicleSelIsConnectVehicle(&connected), 0);
    EXPECT_EQ(connected, 0);
    int status = -1;
    EXPECT_EQ(OLUserVehicleSelGetVehicleConnectStatus(&only, &status, nullptr), -1);
}

TEST_F(VehicleSelFlatTest, WhileTheGateIsClosedTheFacadeAnswersMinus7AndTheFamilyTestsZero)
{
    StartLogic();
    const _taguuid_t vehicle = FirstVehicle();
    BindAdapter(vehicle, u"YARX", u"");
    IOLIFUserVehicleSelMgr* facade = GetOLCtrl()->GetUserMgr()->GetUserVehicleSelMgr();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->IsVehicleYarxDevice(&vehicle), 1);
    for (int gate : {OL_GATE_CLOSING, OL_GATE_RELOADING}) {
        COLIFWrapper::SetGate(gate);
        EXPECT_EQ(facade->IsVehicleYarxDevice(&vehicle), 0);
        EXPECT_EQ(facade->IsVehicleGenericDevice(&vehicle), 0);
        EXPECT_EQ(OLUserVehicleSelSelCurVehicle(&vehicle), -7);
        EXPECT_EQ(OLUserVehicleSelConnectVehicle(), -7);
        int out = 0;
        EXPECT_EQ(OLUserVehicleSelIsConnectVehicle(&out), -7);
        EXPECT_EQ(OLUserVehicleSelSetPosCapability(1), -7);
        COLIFWrapper::SetGate(OL_GATE_OPEN);
    }
}

}  // namespace

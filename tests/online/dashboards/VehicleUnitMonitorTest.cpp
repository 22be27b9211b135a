// The meter boards of vehicles through the flat functions of the running
// logic: the application's pack (board "Engine"), the demo back end, and the
// account's vehicle connected to a simulated adapter and car.
#include "tests/online/accounts/VehicleSelTestKit.h"

#include <cmath>

#include "online/core/api/COLSinkWrapperMgr.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "online/dashboards/OLVIVehicleUnitApi.h"

using namespace vseltest;

namespace {

std::atomic<int> g_updates{0};
void OnUpdated(void*) { g_updates.fetch_add(1); }

class VehicleUnitMonitorTest : public VehicleSelTest {
protected:
    // What is under test is the watch and its delivery on the logic's turns,
    // not the adapter's answer delay: the simulated adapter answers quickly.
    VehicleUnitMonitorTest() { m_simLatencyMs = 2; }

    // The vehicle's first board and the id of its meter of the item.
    _taguuid_t Board(const _taguuid_t& vehicle)
    {
        _taguuid_t board{};
        EXPECT_EQ(OLVIVehicleUnitGetUnitIdxInfoInVehicle(&vehicle, 0, &board), 0);
        return board;
    }
    _taguuid_t MeterOf(const _taguuid_t& board, int item)
    {
        int count = 0;
        OLVIUnitGetMeterCntInUnit(&board, &count);
        for (int i = 0; i < count; ++i) {
            tagOLVIMeterInfo_t info{};
            if (OLVIUnitGetMeterInfoInUnitByUnitIdMeterIdx(&board, i, &info) == 0 && info.itemId == item) {
                return info.id;
            }
        }
        ADD_FAILURE() << "no meter of item " << item;
        return _taguuid_t{};
    }
    int Wrappers() { return OLGetSinkWrapperMgr()->GetSinkCount(); }
    double CarRpm()
    {
        std::lock_guard<std::recursive_mutex> lock(m_streams[0]->Lock());
        return m_streams[0]->Car().State().rpm;
    }
};

TEST_F(VehicleUnitMonitorTest, WatchingTheConnectedVehiclesBoardShowsTheCarsEngineSpeed)
{
    StartLogic();
    const _taguuid_t vehicle = ConnectSimVehicle();
    const _taguuid_t board = Board(vehicle);
    const _taguuid_t rpm = MeterOf(board, 1051);
    const int wrappers = Wrappers();
    g_updates.store(0);
    tagOLIFDataUpdateSink_t sink{nullptr, &OnUpdated};
    ASSERT_EQ(OLVIVehicleUnitBeginMonitorUnit(&board, &sink), 0);
    EXPECT_EQ(Wrappers(), wrappers + 1);

    // A second watch is refused and leaves no wrapper; the first goes on.
    EXPECT_EQ(OLVIVehicleUnitBeginMonitorUnit(&board, &sink), -1);
    EXPECT_EQ(Wrappers(), wrappers + 1);
    ASSERT_TRUE(WaitUntil([] { return g_updates.load() >= 3; }));

    // Kind 1 is the engine speed the car runs at (read again until the
    // meter has caught up with the car's latest change).
    tagOLMonitorValue_t value{};
    double car = 0;
    EXPECT_TRUE(WaitUntil([&] {
        value = tagOLMonitorValue_t{};
        car = CarRpm();
        return OLVIVehicleUnitGetUnitMeterStatValueInVehicle(&vehicle, &board, &rpm, 1, &value) == 0 &&
               value.iValue > 0 && std::abs(value.iValue - car) <= 400.0;
    }, 60)) << "meter " << value.iValue << " rpm, car " << car << " rpm";
    EXPECT_EQ(value.kind, 0);
    int supported = -1;
    EXPECT_EQ(OLVIVehicleUnitIsUnitItemSupport(1051, &supported), 0);
    EXPECT_EQ(supported, 1);

    // A kind that is not a statistic: 0, and a zero value of kind 0.
    tagOLMonitorValue_t odd;
    std::memset(&odd, 0x5A, sizeof(odd));
    EXPECT_EQ(OLVIVehicleUnitGetUnitMeterStatValueInVehicle(&vehicle, &board, &rpm, 3, &odd), 0);
    EXPECT_EQ(odd.kind, 0);
    EXPECT_EQ(odd.iValue, 0);
    // A meter not on the board: -1 and a zeroed value; a board not on the vehicle: -17.
    _taguuid_t none{};
    none.Data1 = 5;
    std::memset(&odd, 0x5A, sizeof(odd));
    EXPECT_EQ(OLVIVehicleUnitGetUnitMeterStatValueInVehicle(&vehicle, &board, &none, 1, &odd), -1);
    EXPECT_EQ(odd.kind, 0);
    EXPECT_EQ(odd.iValue, 0);
    EXPECT_EQ(OLVIVehicleUnitGetUnitMeterStatValueInVehicle(&vehicle, &none, &rpm, 1, &odd), -17);
    EXPECT_EQ(OLVIVehicleUnitGetUnitMeterStatValueInVehicle(nullptr, &board, &rpm, 1, &odd), -4);
    int begin = 0;
    int end = 0;
    EXPECT_EQ(OLVIVehicleUnitGetUnitBeginTimeInVehicle(&vehicle, &board, &begin), 0);
    EXPECT_EQ(OLVIVehicleUnitGetUnitEndTimeInVehicle(&vehicle, &board, &end), 0);
    EXPECT_GE(end, begin);

    // End removes the wrapper; nothing arrives afterwards.
    ASSERT_EQ(OLVIVehicleUnitEndMonitorUnit(), 0);
    EXPECT_EQ(Wrappers(), wrappers);
    const int seen = g_updates.load();
    // End requested until the next logic turn clears the watch; then
    // nothing is watched and End removes nothing.
    EXPECT_TRUE(WaitUntil([] { return OLVIVehicleUnitEndMonitorUnit() == -1; }));
    EXPECT_EQ(Wrappers(), wrappers);
    // The core goes on polling the car (about two commands per board update
    // while watched) and the logic goes on turning: an update that still
    // reached the ended watch would have been delivered by then.
    const size_t polled = AdapterCommandCount();
    EXPECT_TRUE(WaitUntil([&] { return AdapterCommandCount() >= polled + 8; }));
    EXPECT_TRUE(WaitWorkerTurns(3));
    EXPECT_EQ(g_updates.load(), seen);
}

TEST_F(VehicleUnitMonitorTest, EndThenBeginBeforeTheNextTurnMovesTheWatch)
{
    StartLogic();
    const _taguuid_t vehicle = ConnectSimVehicle();
    const _taguuid_t board = Board(vehicle);
    g_updates.store(0);
    tagOLIFDataUpdateSink_t sink{nullptr, &OnUpdated};
    const int wrappers = Wrappers();
    ASSERT_EQ(OLVIVehicleUnitBeginMonitorUnit(&board, &sink), 0);
    ASSERT_EQ(OLVIVehicleUnitEndMonitorUnit(), 0);
    ASSERT_EQ(OLVIVehicleUnitBeginMonitorUnit(&board, &sink), 0);
    EXPECT_EQ(Wrappers(), wrappers + 1);
    ASSERT_TRUE(WaitUntil([] { return g_updates.load() >= 2; }));
    ASSERT_EQ(OLVIVehicleUnitEndMonitorUnit(), 0);
    EXPECT_EQ(Wrappers(), wrappers);
}

TEST_F(VehicleUnitMonitorTest, DeletingTheWatchedVehicleEndsCleanly)
{
    StartLogic();
    const _taguuid_t vehicle = ConnectSimVehicle();
    const _taguuid_t board = Board(vehicle);
    g_updates.store(0);
    tagOLIFDataUpdateSink_t sink{nullptr, &OnUpdated};
    ASSERT_EQ(OLVIVehicleUnitBeginMonitorUnit(&board, &sink), 0);
    ASSERT_TRUE(WaitUntil([] { return g_updates.load() >= 1; }));
    ASSERT_EQ(OLUserInfoDelVehicle(&vehicle), 0);
    // Logic turns over the gone vehicle: one pending before the deletion
    // is delivered, then nothing more, however often the logic turns.
    ASSERT_TRUE(WaitWorkerTurns(2));
    const int seen = g_updates.load();
    ASSERT_TRUE(WaitWorkerTurns(10));
    EXPECT_EQ(g_updates.load(), seen);
    EXPECT_EQ(OLVIVehicleUnitEndMonitorUnit(), 0);
    // The next turn clears the ended watch; then nothing is watched.
    EXPECT_TRUE(WaitUntil([] { return OLVIVehicleUnitEndMonitorUnit() == -1; }));
    // A restart reopens everything with the watch gone.
    StopLogic();
    StartLogic();
    EXPECT_EQ(OLVIVehicleUnitEndMonitorUnit(), -1);
}

TEST_F(VehicleUnitMonitorTest, WithoutASelectedVehicleMonitoringAndItemSupportAreRefused)
{
    StartLogic();
    // The default account's only vehicle is deleted: after a restart no
    // vehicle is current.
    const _taguuid_t vehicle = FirstVehicle();
    ASSERT_EQ(OLUserInfoDelVehicle(&vehicle), 0);
    StopLogic();
    StartLogic();
    _taguuid_t cur{};
    ASSERT_EQ(OLUserVehicleSelGetCurSelVehicle(&cur), -17);
    int supported = -1;
    EXPECT_EQ(OLVIVehicleUnitIsUnitItemSupport(1051, &supported), -17);
    EXPECT_EQ(supported, 0);
    EXPECT_EQ(OLVIVehicleUnitIsUnitItemSupport(1051, nullptr), -4);
    tagOLIFDataUpdateSink_t sink{nullptr, &OnUpdated};
    const int wrappers = Wrappers();
    _taguuid_t board{};
    board.Data1 = 1;
    EXPECT_EQ(OLVIVehicleUnitBeginMonitorUnit(&board, &sink), -1);
    EXPECT_EQ(Wrappers(), wrappers);
    EXPECT_EQ(OLVIVehicleUnitBeginMonitorUnit(&board, nullptr), -4);
    EXPECT_EQ(OLVIVehicleUnitEndMonitorUnit(), -1);
}

TEST_F(VehicleUnitMonitorTest, AVehiclesBoardListIsReorderedThroughTheCore)
{
    StartLogic();
    const _taguuid_t vehicle = FirstVehicle();
    int count = 0;
    ASSERT_EQ(OLVIVehicleUnitGetUnitCntInVehicle(&vehicle, &count), 0);
    ASSERT_EQ(count, 1);
    const _taguuid_t engine = Board(vehicle);
    // A second board of the account, put first on the vehicle.
    tagOLVIDashBoard_t dash{400, 600};
    ASSERT_EQ(OLVIUnitCreateUnitWithDashBoard(&dash, u"Mine", u"", 0), 0);
    tagOLVIUnitIdxInfo_t mine{};
    ASSERT_EQ(OLVIUnitGetUnitIdxInfoAtIdx(0, &mine), 0);
    int has = -1;
    EXPECT_EQ(OLVIVehicleUnitHasUnitInVehicle(&vehicle, &mine.id, &has), 0);
    const int hadIt = has;
    if (hadIt == 0) {
        ASSERT_EQ(OLVIVehicleUnitInsertUnitToVehicle(&vehicle, &mine.id, 0), 0);
    }
    ASSERT_EQ(OLVIVehicleUnitGetUnitCntInVehicle(&vehicle, &count), 0);
    ASSERT_EQ(count, 2);
    _taguuid_t at{};
    ASSERT_EQ(OLVIVehicleUnitExchangeUnitInVehicle(&vehicle, 0, 1), 0);
    ASSERT_EQ(OLVIVehicleUnitGetUnitIdxInfoInVehicle(&vehicle, 0, &at), 0);
    const _taguuid_t firstAfterSwap = at;
    ASSERT_EQ(OLVIVehicleUnitReplaceUnitInVehicle(&vehicle, 0, 1), 0);
    ASSERT_EQ(OLVIVehicleUnitGetUnitIdxInfoInVehicle(&vehicle, 1, &at), 0);
    EXPECT_TRUE(Same(at, firstAfterSwap));
    // Same positions: the core's "nothing changed"; bad ones: its code.
    EXPECT_EQ(OLVIVehicleUnitExchangeUnitInVehicle(&vehicle, 1, 1), 10);
    EXPECT_EQ(OLVIVehicleUnitExchangeUnitInVehicle(&vehicle, 0, 9), -4);
    EXPECT_EQ(OLVIVehicleUnitReplaceUnitInVehicle(&vehicle, 7, 0), -4);
    EXPECT_EQ(OLVIVehicleUnitExchangeUnitInVehicle(nullptr, 0, 1), -4);
    EXPECT_EQ(OLVIVehicleUnitReplaceUnitInVehicle(nullptr, 0, 1), -4);
    for (int bad : {-1, 2, 5}) {
        EXPECT_EQ(OLVIVehicleUnitGetUnitIdxInfoInVehicle(&vehicle, bad, &at), -4) << bad;
    }
    // Statistics of a board: reset sets both times to now.
    const int before = static_cast<int>(SysGetTime());
    ASSERT_EQ(OLVIVehicleUnitClearUnitInVehicle(&vehicle, &engine), 0);
    int begin = 0;
    ASSERT_EQ(OLVIVehicleUnitGetUnitBeginTimeInVehicle(&vehicle, &engine, &begin), 0);
    EXPECT_GE(begin, before);  // the clock runs on with the logic's turns
    EXPECT_LE(begin, static_cast<int>(SysGetTime()));
    ASSERT_EQ(OLVIVehicleUnitRemoveUnitInVehicle(&vehicle, &mine.id), 0);
    EXPECT_EQ(OLVIVehicleUnitHasUnitInVehicle(&vehicle, &mine.id, &has), 0);
    EXPECT_EQ(has, 0);
    EXPECT_EQ(OLVIVehicleUnitClearUnitInVehicle(&vehicle, &mine.id), -17);
}

}  // namespace

namespace {

// The phone's position through the flat functions reaches the connected
// vehicle: its position event, and the position items become showable.
TEST_F(VehicleUnitMonitorTest, PhonePositionsGivenThroughTheFlatFunctionsReachTheConnectedVehicle)
{
    StartLogic();
    // The phone tells its capability once, before any connection.
    ASSERT_EQ(OLUserVehicleSelSetPosCapability(2), 0);
    const _taguuid_t vehicle = ConnectSimVehicle();
    uint8_t record[64] = {};
    for (int bit = 1; bit <= 7; ++bit) {
        ASSERT_EQ(OLSetPosValidBit(record, bit), 0);
    }
    record[32] = 2;  // three-dimensional fix
    const int32_t coords[2] = {11650000, 3990000};
    std::memcpy(record + 56, coords, sizeof(coords));
    ASSERT_EQ(OLUserVehicleSelSetPos(record), 0);
    EXPECT_TRUE(m_events->WaitFor([&](const std::vector<tagEvent_t>& ev) {
        for (const tagEvent_t& e : ev) {
            if (e.code == 14 && Same(e.vehicle, vehicle)) return true;
        }
        return false;
    }));
    int supported = 0;
    EXPECT_TRUE(WaitUntil([&] {
        return OLVIVehicleUnitIsUnitItemSupport(1, &supported) == 0 && supported == 1;
    }));
    // The vehicle core reads it (only with the capability given): the
    // vehicle's stored last position follows.
    tagOLVehicleInfo_t stored{};
    EXPECT_TRUE(WaitUntil([&] {
        return OLUserInfoGetVehicleById(&vehicle, &stored) == 0 && stored.dyna.lastPos.x == coords[0] &&
               stored.dyna.lastPos.y == coords[1];
    }, 30));
    EXPECT_EQ(OLUserVehicleSelSetPos(nullptr), -4);
}

}  // namespace

// The vehicle selection on a vehicle core in a temp folder, with a host that
// stands in for the controller and simulated adapters on the radio; the logic
// thread's turns are the test's own Run calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "online/accounts/COLMgrUserVehicleSel.h"
#include "online/accounts/IOLIFUserInfoMgr.h"
#include "online/core/device/COLChunnelPS.h"
#include "tests/online/core/device/VehicleConnectionTestKit.h"
#include "tests/WaitKit.h"

using namespace vctest;

namespace {

// The test host that also remembers the selection as the account's storage does.
class CSelHost : public CHost {
public:
    // An all-zero id stands for nothing remembered: the answer is then -17 and the output stays
    // untouched. Any other id is copied out, whether or not the core still has that vehicle.
    int GetSelectedVehicle(_taguuid_t* out) override
    {
        std::lock_guard<std::mutex> lock(mu);
        static const _taguuid_t zero{};
        if (Same(selected, zero)) {
            return -17;
        }
        *out = selected;
        return 0;
    }
    void Remember(const _taguuid_t& v)
    {
        std::lock_guard<std::mutex> lock(mu);
        selected = v;
    }
    // Keeps one record per vehicle: a second call for the same id replaces the first, which lets a
    // test change an adapter's kind between two connects. Kind 1 needs a valid name pointer; the
    // other kinds never read name or address, so null is fine there.
    void AddDevice(const _taguuid_t& vehicle, int32_t kind, const std::u16string& address, const char16_t* name)
    {
        tagOLCBNVehicleDeviceInfo_t d;
        std::memset(&d, 0, sizeof(d));
        d.kind = kind;
        if (kind == 1) {
            SysWcsCpy(d.payload.bt.address, 20, address.c_str());
            SysWcsCpy(d.payload.bt.name, 32, name);
        } else if (kind > 1) {
            // Filler bytes make the payload differ from an empty record; kind 0 keeps the zeros
            // from the memset.
            std::memset(d.payload.raw, 0x5A, sizeof(d.payload.raw));
        }
        for (auto& e : devices) {
            if (Same(e.first, vehicle)) {
                e.second = d;
                return;
            }
        }
        devices.push_back({vehicle, d});
    }
};

// The account's vehicle records as the family tests read them.
class CInfo final : public IOLIFUserInfoMgr {
public:
    // Of this interface, just the vehicle count and the lookup by id answer from the list below;
    // the other calls return a fixed error and leave their outputs alone.
    int GetSecondaryInfo(tagOLUserSecondaryInfo_t*) override { return -1; }
    int GetStatInfo(tagOLUserStatInfo_t*) override { return -1; }
    int ModifyPassword(const char16_t*, const char16_t*, IOLIFUserModifyPWSink*) override { return -1; }
    int SetSecondaryInfo(const tagOLUserSecondaryInfo_t*) override { return -1; }
    int AddVehicle(tagOLVehicleInfo_t*) override { return -1; }
    int DelVehicle(const _taguuid_t*) override { return -1; }
    int ModifyVehicleBaseInfo(const _taguuid_t*, const tagOLVehicleBaseInfo_t*) override { return -1; }
    int ModifyVehicleDynaInfo(const _taguuid_t*, const tagOLVehicleDynaInfo_t*) override { return -1; }
    int ModifyVehicleMaintainInfo(const _taguuid_t*, const tagOLVehicleMaintainInfo_t*) override { return -1; }
    int ModifyVehicleDeviceInfo(const _taguuid_t*, const tagOLVehicleDeviceInfo_t*) override { return -1; }
    int ClearVehicleDeviceInfo(const _taguuid_t*) override { return -1; }
    int GetVehicleDeviceInfo(const _taguuid_t*, tagOLVehicleDeviceInfo_t*) override { return -1; }
    int HasVehicleDeviceInfo(const _taguuid_t*, int*) override { return -1; }
    int GetVehicleCount(int* out) override
    {
        *out = static_cast<int>(vehicles.size());
        return 0;
    }
    int GetVehicleAtIdx(int, tagOLVehicleInfo_t*) override { return -4; }
    // A miss returns -17 without writing the output. The id is dereferenced unchecked, so the
    // manager has to sort out a null id before it asks here.
    int GetVehicleById(const _taguuid_t* id, tagOLVehicleInfo_t* out) override
    {
        for (const auto& v : vehicles) {
            if (Same(v.id, *id)) {
                *out = v;
                return 0;
            }
        }
        return -17;
    }
    std::vector<tagOLVehicleInfo_t> vehicles;
};

// Joins the vehicle core of the base fixture with the host and the records above. The manager is
// not created in SetUp, because the tests first arrange what it will find on opening: adapters, a
// remembered id, or a core without vehicles.
class VehicleSelMgrTest : public VehicleConnectionTest {
protected:
    void SetUp() override
    {
        VehicleConnectionTest::SetUp();
        // Only possible after the base SetUp, which provides the core that the host hands on to
        // the manager.
        m_host.core = m_core;
    }
    void TearDown() override
    {
        // The manager is destroyed while the host, the records and the core it uses still exist;
        // the base TearDown comes after it.
        m_sel.reset();
        VehicleConnectionTest::TearDown();
    }
    void MakeSel() { m_sel = std::make_unique<COLMgrUserVehicleSel>(&m_info, &m_host); }
    // Steps the manager (the logic thread's turn) until the vehicle is
    // connected, however many turns the vehicle's own thread takes to get
    // there (on one core it may not run for many of them).
    kvtest::Outcome StepUntilConnected(const _taguuid_t& v)
    {
        return kvtest::PollUntil(
            "the vehicle's connection",
            [&] {
                // Connected means both that the call succeeds and that the status is 3; starting
                // from -1 keeps a call that writes nothing from passing. The null says that the
                // status text is not wanted.
                int status = -1;
                return m_sel->GetVehicleConnectStatus(&v, &status, nullptr) == 0 && status == 3;
            },
            [&] {
                m_sel->Run();
                SysSleep(10);
            });
    }
    // Adds a vehicle to the same core and returns its id. The fixture's own vehicle was there
    // before, so it stays the first one, which the opening test relies on.
    _taguuid_t SecondVehicle()
    {
        Obd2Core::IVehicleCtrl* vehicles = nullptr;
        m_core->GetVehicleCtrl(&vehicles);
        Obd2Core::IKestrovane* v = nullptr;
        EXPECT_EQ(vehicles->Add(1, &v), 0);
        _taguuid_t id{};
        v->GetUuid(&id);
        return id;
    }

    // Declared before the manager, so that even without the reset in TearDown the manager would be
    // destroyed before the host and the records it points to.
    CSelHost m_host;
    CInfo m_info;
    std::unique_ptr<COLMgrUserVehicleSel> m_sel;
};

TEST_F(VehicleSelMgrTest, OpeningWithNothingRememberedSelectsTheFirstCoreVehicleUnconnected)
{
    // With two vehicles in the core, the check below tells the first one from just any vehicle.
    SecondVehicle();
    MakeSel();
    ASSERT_EQ(m_sel->Open(0, nullptr), 0);
    _taguuid_t cur{};
    ASSERT_EQ(m_sel->GetCurSelVehicle(&cur), 0);
    EXPECT_TRUE(Same(cur, m_vid));
    int connected = -1;
    ASSERT_EQ(m_sel->IsConnectVehicle(&connected), 0);
    EXPECT_EQ(connected, 0);
    // Opening again changes nothing.
    EXPECT_EQ(m_sel->Open(0, nullptr), 0);
    EXPECT_EQ(m_sel->Run(), 10);
    // The default choice is not reported to the host as a selection, so opening an account does
    // not by itself change what is remembered.
    EXPECT_EQ(m_host.selectCalls, 0);
}

TEST_F(VehicleSelMgrTest, WithoutCoreVehiclesThereIsNoCurrentVehicleAndNoVehicleListKeepsItClosed)
{
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    m_core->GetVehicleCtrl(&vehicles);
    // Removes the fixture's only vehicle, so the manager opens on an empty list.
    ASSERT_EQ(vehicles->Remove(&m_vid), 0);
    MakeSel();
    ASSERT_EQ(m_sel->Open(0, nullptr), 0);
    _taguuid_t cur{};
    // -17 means open but without a current vehicle; the closed manager further down answers the
    // same call with -1.
    EXPECT_EQ(m_sel->GetCurSelVehicle(&cur), -17);
    EXPECT_EQ(m_sel->ConnectVehicle(), -1);
    EXPECT_EQ(m_sel->DisconnectVehicle(), -1);
    EXPECT_EQ(m_sel->CloseConnection(), -1);
    // Needed before the next Open: opening a manager that is already open returns 0 and would hide
    // the failure expected below.
    m_sel->Close();

    m_host.core = nullptr;  // no account core: stays closed
    EXPECT_EQ(m_sel->Open(0, nullptr), -1);
    EXPECT_EQ(m_sel->GetCurSelVehicle(&cur), -1);
}

TEST_F(VehicleSelMgrTest, ConnectReachesTheSimulatedCarAndReopeningReconnectsWhatWasConnected)
{
    const std::u16string address = AddSimAdapter("YARX");
    // The record must name the simulated adapter's address before ConnectVehicle, since that is
    // where the connection takes it from.
    m_host.AddDevice(m_vid, 1, address, u"YARX");
    MakeSel();
    ASSERT_EQ(m_sel->Open(1, nullptr), 0);
    ASSERT_EQ(m_sel->ConnectVehicle(), 0);
    EXPECT_TRUE(Same(m_host.Selected(), m_vid));  // remembered at once
    ASSERT_TRUE(StepUntilConnected(m_vid));
    int connected = 0;
    m_sel->IsConnectVehicle(&connected);
    EXPECT_EQ(connected, 1);
    int bt = -1;
    EXPECT_EQ(m_sel->BtDeviceIsOpened(&bt), 0);
    EXPECT_EQ(bt, 1);
    char16_t text[32];
    // Every unit starts as 0x7F7F, so a terminator found afterwards must have been written by the
    // call.
    std::memset(text, 0x7F, sizeof(text));
    int status = -1;
    ASSERT_EQ(m_sel->GetVehicleConnectStatus(&m_vid, &status, text), 0);
    EXPECT_EQ(status, 3);
    EXPECT_NE(std::find(text, text + 32, u'\0'), text + 32);  // terminated within the 32 units

    // The account closes: the connection ends, the vehicle stays remembered.
    ASSERT_EQ(m_sel->Close(), 0);
    // Checked on the vehicle itself, because the closed manager no longer answers for its
    // connection.
    EXPECT_EQ(m_vehicle->GetConnectState(), 0);
    EXPECT_TRUE(Same(m_host.Selected(), m_vid));
    EXPECT_EQ(m_sel->BtDeviceIsOpened(&bt), -1);

    // Reopened: current and connecting without a user action.
    ASSERT_EQ(m_sel->Open(1, nullptr), 0);
    _taguuid_t cur{};
    ASSERT_EQ(m_sel->GetCurSelVehicle(&cur), 0);
    EXPECT_TRUE(Same(cur, m_vid));
    // This is already 1 before any turn has run: it tells that a connection is open for the
    // current vehicle, not that the car has been reached. Status 3 comes later, which is why the
    // wait follows.
    m_sel->IsConnectVehicle(&connected);
    EXPECT_EQ(connected, 1);
    ASSERT_TRUE(StepUntilConnected(m_vid));

    // CloseConnection keeps it remembered too.
    EXPECT_EQ(m_sel->CloseConnection(), 0);
    EXPECT_EQ(m_vehicle->GetConnectState(), 0);
    EXPECT_TRUE(Same(m_host.Selected(), m_vid));
}

TEST_F(VehicleSelMgrTest, SelectingOrDisconnectingForgetsTheConnection)
{
    const std::u16string address = AddSimAdapter("YARX");
    m_host.AddDevice(m_vid, 1, address, u"YARX");
    const _taguuid_t other = SecondVehicle();
    const _taguuid_t zero{};
    MakeSel();
    ASSERT_EQ(m_sel->Open(1, nullptr), 0);

    // Selecting the vehicle that is connected: the connection ends and stays ended.
    ASSERT_EQ(m_sel->ConnectVehicle(), 0);
    ASSERT_TRUE(StepUntilConnected(m_vid));
    // Selecting always drops the connection, even when the id is the one already current, and
    // clears the remembered id as well. Closing does neither to the remembered id, as the test
    // above shows.
    ASSERT_EQ(m_sel->SelCurVehicle(&m_vid), 0);
    EXPECT_EQ(m_vehicle->GetConnectState(), 0);
    EXPECT_TRUE(Same(m_host.Selected(), zero));
    int connected = -1;
    m_sel->IsConnectVehicle(&connected);
    EXPECT_EQ(connected, 0);
    // Twenty turns give the manager the chance to reconnect on its own, which it must not do after
    // a selection.
    for (int i = 0; i < 20; ++i) {
        m_sel->Run();
    }
    EXPECT_EQ(m_vehicle->GetConnectState(), 0);

    // Disconnect forgets it as well; reopening then connects nothing.
    ASSERT_EQ(m_sel->ConnectVehicle(), 0);
    EXPECT_TRUE(Same(m_host.Selected(), m_vid));
    ASSERT_EQ(m_sel->DisconnectVehicle(), 0);
    EXPECT_TRUE(Same(m_host.Selected(), zero));
    EXPECT_EQ(m_sel->DisconnectVehicle(), 0);  // nothing open: still 0
    m_sel->Close();
    // The host now answers -17, so opening takes the path for nothing remembered: the first core
    // vehicle becomes current and stays unconnected.
    ASSERT_EQ(m_sel->Open(1, nullptr), 0);
    m_sel->IsConnectVehicle(&connected);
    EXPECT_EQ(connected, 0);

    // Any id is taken as current, known or not; null is refused.
    ASSERT_EQ(m_sel->SelCurVehicle(&other), 0);
    _taguuid_t cur{};
    m_sel->GetCurSelVehicle(&cur);
    EXPECT_TRUE(Same(cur, other));
    _taguuid_t unknown{};
    unknown.Data1 = 0x42;
    // The selection does not look the id up in the core; the unknown vehicle shows only when
    // ConnectVehicle needs it.
    EXPECT_EQ(m_sel->SelCurVehicle(&unknown), 0);
    EXPECT_EQ(m_sel->ConnectVehicle(), -1);  // the core has no such vehicle
    EXPECT_EQ(m_sel->SelCurVehicle(nullptr), -4);
    EXPECT_EQ(m_sel->GetCurSelVehicle(nullptr), -4);
    EXPECT_EQ(m_sel->IsConnectVehicle(nullptr), -4);
}

TEST_F(VehicleSelMgrTest, AnAdapterOfKindTwoOrThreeIsRefusedAfterTheOldConnectionEnded)
{
    const std::u16string address = AddSimAdapter("YARX");
    m_host.AddDevice(m_vid, 1, address, u"YARX");
    const _taguuid_t other = SecondVehicle();
    MakeSel();
    ASSERT_EQ(m_sel->Open(1, nullptr), 0);
    ASSERT_EQ(m_sel->ConnectVehicle(), 0);
    for (int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        // On the second pass this replaces the kind 2 record with kind 3, so each pass meets
        // exactly one refused kind.
        m_host.AddDevice(other, kind, u"", nullptr);
        // The current vehicle's connection is reopened on the refused one.
        ASSERT_EQ(m_sel->SelCurVehicle(&m_vid), 0);
        ASSERT_EQ(m_sel->ConnectVehicle(), 0);
        // One turn is enough here: the connection only has to be open, not to have reached the
        // car, before the selection moves on.
        m_sel->Run();
        ASSERT_EQ(m_sel->SelCurVehicle(&other), 0);
        EXPECT_EQ(m_sel->ConnectVehicle(), -1);
        int connected = -1;
        m_sel->IsConnectVehicle(&connected);
        EXPECT_EQ(connected, 0);
        // The refusal must not bring the earlier vehicle's connection back.
        EXPECT_EQ(m_vehicle->GetConnectState(), 0);
    }
}

TEST_F(VehicleSelMgrTest, ARememberedVehicleThatCannotBeReopenedLeavesNoCurrentVehicle)
{
    _taguuid_t gone{};
    gone.Data1 = 9;
    // An id that the core does not have, as when the vehicle was deleted after it had been
    // remembered.
    m_host.Remember(gone);
    MakeSel();
    ASSERT_EQ(m_sel->Open(1, nullptr), 0);
    _taguuid_t cur{};
    // There is no fallback to the first core vehicle, although the fixture's vehicle is present;
    // that choice is made only when nothing is remembered.
    EXPECT_EQ(m_sel->GetCurSelVehicle(&cur), -17);
    int connected = -1;
    m_sel->IsConnectVehicle(&connected);
    EXPECT_EQ(connected, 0);
}

TEST_F(VehicleSelMgrTest, AClosedManagerAnswersMinus1ButStatusAndFamilyTestsStillAnswer)
{
    // The adapter is entered twice because there are two sources: the host's device list and the
    // account's vehicle records, and the family tests read the latter.
    m_host.AddDevice(m_vid, 1, u"", u"YARX");
    tagOLVehicleInfo_t v{};
    v.id = m_vid;
    v.device.kind = 1;
    SysWcsCpy(v.device.bt.name, 32, u"YARX");
    m_info.vehicles.push_back(v);
    MakeSel();
    _taguuid_t id = m_vid;
    int out = 0;
    // The content does not matter, since a closed manager refuses the record with -1.
    uint8_t record[64] = {};
    EXPECT_EQ(m_sel->SelCurVehicle(&id), -1);
    EXPECT_EQ(m_sel->GetCurSelVehicle(&id), -1);
    EXPECT_EQ(m_sel->ConnectVehicle(), -1);
    EXPECT_EQ(m_sel->DisconnectVehicle(), -1);
    EXPECT_EQ(m_sel->IsConnectVehicle(&out), -1);
    EXPECT_EQ(m_sel->BtDeviceIsOpened(&out), -1);
    EXPECT_EQ(m_sel->SetPosCapability(2), -1);
    EXPECT_EQ(m_sel->GetPosCapability(&out), -1);
    EXPECT_EQ(m_sel->SetPos(record), -1);
    EXPECT_EQ(m_sel->SetPhoneData(record), -1);
    EXPECT_EQ(m_sel->SetPhoneDataEx(record), -1);
    EXPECT_EQ(m_sel->CloseConnection(), -1);
    EXPECT_EQ(m_sel->Run(), 10);
    int status = -1;
    // The status comes from the core's vehicle and needs no open manager: a known vehicle that is
    // not connected gives 0, an unknown one -1. The status pointer is required, while the text may
    // be null.
    EXPECT_EQ(m_sel->GetVehicleConnectStatus(&m_vid, &status, nullptr), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(m_sel->GetVehicleConnectStatus(nullptr, &status, nullptr), -4);
    EXPECT_EQ(m_sel->GetVehicleConnectStatus(&m_vid, nullptr, nullptr), -4);
    _taguuid_t unknown{};
    unknown.Data1 = 1;
    EXPECT_EQ(m_sel->GetVehicleConnectStatus(&unknown, &status, nullptr), -1);
    EXPECT_EQ(m_sel->IsVehicleYarxDevice(&m_vid), 1);
    EXPECT_EQ(m_sel->IsVehicleGenericDevice(&m_vid), 0);
}

TEST_F(VehicleSelMgrTest, AdapterFamiliesAreToldByTheBoundName)
{
    // The two expected answers are separate because a name can belong to neither family, as "Q-02"
    // does; no row expects both.
    struct tagCase_t {
        int32_t kind;
        const char16_t* name;
        int yarx;
        int generic;
    };
    // A name that fills all 32 units has no terminator.
    const std::u16string full(32, u'A');
    // 27 fillers plus the 5 units of "9H-03" make 32, so the mark ends on the very last unit. A
    // search that stopped early would miss it and call the adapter generic.
    const std::u16string full9H = std::u16string(27, u'A') + u"9H-03";
    const tagCase_t cases[] = {
        {1, u"YARX", 1, 0},
        {1, u"YARX2", 0, 1},  // the family word followed by more: generic, not YARX
        {1, u"xYARX", 0, 1},
        {1, u"my9H-03a", 0, 0},
        {1, u"Q-02", 0, 0},
        {1, u"OBDII", 0, 1},
        {1, u"", 0, 1},
        {1, full.c_str(), 0, 1},
        {1, full9H.c_str(), 0, 0},
        {0, u"YARX", 0, 0},  // no bound adapter
        {2, u"YARX", 0, 0},
        {3, u"OBDII", 0, 0},
    };
    MakeSel();
    ASSERT_EQ(m_sel->Open(0, nullptr), 0);
    for (const tagCase_t& c : cases) {
        std::u16string name(c.name);
        SCOPED_TRACE(std::string(name.begin(), name.end()) + " kind " + std::to_string(c.kind));
        tagOLVehicleInfo_t v{};
        v.id = m_vid;
        v.device.kind = c.kind;
        // Copies at most 32 units and no terminator. Shorter names end at the zeros left by the
        // initialiser, while the two full ones stay unterminated, so the manager has to stop at
        // the array's end.
        std::memcpy(v.device.bt.name, name.data(), std::min<size_t>(name.size(), 32) * sizeof(char16_t));
        // Replaces the list, so the lookup by id cannot find the record of an earlier case.
        m_info.vehicles = {v};
        EXPECT_EQ(m_sel->IsVehicleYarxDevice(&m_vid), c.yarx);
        EXPECT_EQ(m_sel->IsVehicleGenericDevice(&m_vid), c.generic);
    }
    _taguuid_t unknown{};
    unknown.Data1 = 7;
    EXPECT_EQ(m_sel->IsVehicleYarxDevice(&unknown), 0);
    EXPECT_EQ(m_sel->IsVehicleGenericDevice(&unknown), 0);
    EXPECT_EQ(m_sel->IsVehicleGenericDevice(nullptr), 0);
}

TEST_F(VehicleSelMgrTest, APositionCapabilityGivenBeforeConnectingReachesTheConnection)
{
    const std::u16string address = AddSimAdapter("YARX");
    m_host.AddDevice(m_vid, 1, address, u"YARX");
    MakeSel();
    ASSERT_EQ(m_sel->Open(1, nullptr), 0);
    // No connection exists yet, so the manager has to keep the value and hand it over when one
    // opens.
    ASSERT_EQ(m_sel->SetPosCapability(2), 0);  // the phone tells it once, at start
    ASSERT_EQ(m_sel->ConnectVehicle(), 0);
    int cap = -1;
    ASSERT_EQ(m_sel->GetPosCapability(&cap), 0);
    EXPECT_EQ(cap, 2);
    // A position handed in reaches the vehicle's position channel.
    uint8_t record[kOLPosRecordSize] = {};
    // 0xFE sets bits 1 to 7 and leaves bit 0 clear.
    record[0] = 0xFE;  // types 1 to 7 valid
    record[32] = 2;
    const int32_t coords[2] = {11650000, 3990000};
    // Copied as bytes because the record is a plain byte array with no promised alignment for a
    // 32-bit integer at that offset.
    std::memcpy(record + kOLPosRecordCoordOffset, coords, sizeof(coords));
    // Handed in once, before the car is reached; the event awaited below must still come from this
    // single call.
    ASSERT_EQ(m_sel->SetPos(record), 0);
    ASSERT_TRUE(StepUntilConnected(m_vid));
    // Turns of the manager, 100 ms of the instant test clock apart.
    ASSERT_TRUE(kvtest::PollUntil(
        "the vehicle's position event (14)",
        [&] {
            // The event must carry this vehicle's id, so one for another vehicle does not end the
            // wait.
            for (const Event& e : m_host.Events(14)) {
                if (Same(e.vehicle, m_vid)) return true;
            }
            return false;
        },
        [&] {
            m_sel->Run();
            SysSleep(100);
        }));
    // Reconnected: the capability is still there.
    ASSERT_EQ(m_sel->DisconnectVehicle(), 0);
    ASSERT_EQ(m_sel->ConnectVehicle(), 0);
    // Reset so that the 2 expected below cannot be left over from the first read.
    cap = -1;
    m_sel->GetPosCapability(&cap);
    EXPECT_EQ(cap, 2);
}

}  // namespace

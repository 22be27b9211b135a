// The Bluetooth LE data channel over the bridge and the simulated radio, on
// the test clock: the UUID block, finding the bound adapter, the reopen
// spacing and the walk through the adapters of a scan, stripping, and the
// adapter families.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/link/ble/BleTestSupport.h"
#include "platform/bluetooth/BTDefs.h"
#include "online/core/device/COLChunnelVSBT40.h"

using bletest::BleLinkTest;

namespace {

// Null leaves a field empty. An empty address means that no particular adapter is wanted, so the
// channel takes them in the order the scan finds them; an empty name belongs to no adapter family.
tagOLDeviceBT_t Device(const char16_t* address, const char16_t* name)
{
    tagOLDeviceBT_t d;
    std::memset(&d, 0, sizeof(d));
    if (address != nullptr) SysWcsCpy(d.address, 20, address);
    if (name != nullptr) SysWcsCpy(d.name, 32, name);
    return d;
}

const _taguuid_t kVehicle = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};

class ChunnelVSBT40 : public BleLinkTest {
protected:
    // The channel is destroyed before the base class tears down, while the bridge and the
    // simulated radio it uses are still there.
    void TearDown() override
    {
        chunnel.reset();
        BleLinkTest::TearDown();
    }
    // An adapter in range whose address text is "0A-0B-0C-0D-0E-<last>".
    std::shared_ptr<CBTSimPeripheral> Adapter(const char* name, uint8_t last, uint32_t advertiseDelayMs)
    {
        tagBTSimPeripheralConfig_t c = BTSimDefaultConfig();
        // With the array zeroed and at most size - 1 characters copied, the name always ends in a
        // zero.
        std::memset(c.name, 0, sizeof(c.name));
        std::strncpy(c.name, name, sizeof(c.name) - 1);
        // The first six bytes are the ones spelled out in the address text, so last = 3 answers to
        // "0A-0B-0C-0D-0E-03".
        const uint8_t addr[8] = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, last, 0xFE, 0x00};
        std::memcpy(c.addrValue, addr, sizeof(addr));
        // The delay decides the order in which a scan finds the adapters. Tests use 100, 200 and
        // 300 so that the order of creation is also the order of discovery.
        c.advertiseDelayMs = advertiseDelayMs;
        return AddAdapter(c);
    }
    void Make(const tagOLDeviceBT_t& d)
    {
        chunnel = std::make_unique<COLChunnelVSBT40>(&d, &kVehicle);
        Settle(0);
    }
    // Moves the clock to exactly `tick`, letting the radio catch up first.
    static void ClockTo(uint32_t tick)
    {
        CBTDispatchQueue::WaitAllIdle();
        // The signed difference keeps the check right when the 32-bit tick wraps: from 0xFFFFFFF0
        // to 0x10 it is -32 and passes. Without the check, a clock already past the tick would
        // make the unsigned subtraction below advance it by a huge amount.
        ASSERT_LE(static_cast<int32_t>(Now() - tick), 0) << "the clock is already past " << tick;
        SysTestClockAdvance(tick - Now());
        CBTDispatchQueue::WaitAllIdle();
    }
    // Returns the position in the given list of the adapter that has a link, or -1 when none has.
    // Two links at once fail the test, since a channel must let go of one adapter before it takes
    // the next.
    static int Connected(const std::vector<std::shared_ptr<CBTSimPeripheral>>& all)
    {
        int which = -1;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i]->IsConnected()) {
                EXPECT_EQ(which, -1) << "two adapters connected";
                which = static_cast<int>(i);
            }
        }
        return which;
    }

    std::unique_ptr<COLChunnelVSBT40> chunnel;
};

} // namespace

TEST(ChunnelVSBT40Param, UuidBlockHoldsEachUuidHighByteFirstThenZero)
{
    tagBTL4ConnectParam_t p;
    // The block starts out filled with a non-zero pattern, so any byte that BuildConnectParam
    // leaves unwritten is caught by the checks for zero.
    std::memset(&p, 0x5A, sizeof(p));
    COLChunnelVSBT40::BuildConnectParam(&p);
    const struct {
        const char* field;
        uint8_t hi, lo;
    } want[] = {
        {p.serviceGetBtAddr, 0x18, 0x0A},       {p.serviceRead, 0x18, 0xF0},
        {p.serviceWrite, 0x18, 0xF0},           {p.characteristicGetBtAddr, 0x2A, 0x23},
        {p.characteristicRead, 0x2A, 0xF0},     {p.characteristicWrite, 0x2A, 0xF1},
    };
    for (const auto& w : want) {
        // Plain char may be signed, and then 0xF0 would read as -16 and never equal 240; the cast
        // avoids that.
        EXPECT_EQ(static_cast<uint8_t>(w.field[0]), w.hi);
        EXPECT_EQ(static_cast<uint8_t>(w.field[1]), w.lo);
        for (int i = 2; i < 34; ++i) EXPECT_EQ(w.field[i], 0) << i;
    }
    const tagBTL4ConnectParam_t bridge = bletest::AdapterParam();
    EXPECT_EQ(std::memcmp(&p, &bridge, sizeof(p)), 0);
}

// The first family needs the exact name "YARX", so "YARX-2" and "yarx" fall out. The maker family
// only needs one of its marks somewhere in the name, complete and in the same case: "MyQ-02"
// counts, "Q02" and "9H-0" don't.
TEST(ChunnelVSBT40Family, TheBoundNameDecidesTheFamily)
{
    char16_t full[32];
    for (int i = 0; i < 32; ++i) full[i] = u'x';
    // The mark sits in the last four of the 32 places, so a search has to reach the end of the
    // array to find it, yet must not look for a terminator beyond it.
    std::memcpy(full + 28, u"Q-02", 4 * sizeof(char16_t));  // fills the array, no terminator
    const struct {
        const char16_t* name;
        int yarx, maker;
    } cases[] = {
        {u"YARX", 1, 1},     {u"YARX-2", 0, 1},  {u"yarx", 0, 0},      {u"My YARX", 0, 1},
        {u"OBD 9H-03 v2", 0, 1}, {u"9H-03", 0, 1}, {u"9H-0", 0, 0},    {u"Q-02", 0, 1},
        {u"MyQ-02", 0, 1},   {u"Q02", 0, 0},     {u"OBDII", 0, 0},     {u"", 0, 0},
    };
    for (const auto& c : cases) {
        const tagOLDeviceBT_t d = Device(nullptr, c.name);
        COLChunnelVSBT40 ch(&d, &kVehicle);
        EXPECT_EQ(ch.IsYarxDevice(), c.yarx);
        EXPECT_EQ(ch.IsMakerDevice(), c.maker);
    }
    tagOLDeviceBT_t d = Device(nullptr, nullptr);
    // Copied as raw memory, because a string copy would rely on the terminator that this name
    // lacks.
    std::memcpy(d.name, full, sizeof(full));
    COLChunnelVSBT40 filled(&d, &kVehicle);
    EXPECT_EQ(filled.IsMakerDevice(), 1) << "a name filling its array is read within it";
    EXPECT_EQ(filled.IsYarxDevice(), 0);
    COLChunnelVSBT40 none(nullptr, nullptr);
    EXPECT_EQ(none.IsYarxDevice(), 0);
    EXPECT_EQ(none.IsMakerDevice(), 0);
}

TEST_F(ChunnelVSBT40, ClosedChannelAnswersZeroEverywhere)
{
    // An adapter is in range, so the zeros below come from the channel not being open and not from
    // an empty radio.
    Adapter("YARX", 1, 100);
    Make(Device(nullptr, u"YARX"));
    char buf[8] = {};
    EXPECT_EQ(chunnel->IsOpened(), 0);
    EXPECT_EQ(chunnel->IsConnected(), 0);
    EXPECT_EQ(chunnel->IsBTOpen(), 0);
    EXPECT_EQ(chunnel->Write("ATZ\r", 4), 0);
    EXPECT_EQ(chunnel->Read(buf, 8, 1), 0);
    EXPECT_EQ(chunnel->Reserved9(), 0);
    EXPECT_EQ(chunnel->SetReqFailed(3), 0);
    // The value is kept even while the channel is closed.
    EXPECT_EQ(chunnel->GetReqFailed(), 3);
    EXPECT_EQ(chunnel->Close(), 0);
    EXPECT_EQ(chunnel->Close(), 0);
}

TEST_F(ChunnelVSBT40, OpenTakesTheFirstAdapterAndASecondOpenTouchesNothing)
{
    auto a = Adapter("OBDII", 1, 100);
    auto b = Adapter("YARX", 2, 200);
    Make(Device(nullptr, nullptr));
    ASSERT_EQ(chunnel->Open(), 0);
    EXPECT_EQ(chunnel->IsOpened(), 1);
    EXPECT_EQ(chunnel->IsConnected(), 1);
    EXPECT_EQ(chunnel->IsBTOpen(), 1);
    EXPECT_EQ(Connected({a, b}), 0);
    EXPECT_EQ(chunnel->IsYarxDevice(), 0) << "the family goes by the bound name, not the peripheral's";
    EXPECT_EQ(chunnel->IsMakerDevice(), 0);
    // The count is taken between the two Open calls. If the second sent anything to the connected
    // adapter, the count would no longer match.
    const int writes = a->WriteCount();
    EXPECT_EQ(chunnel->Open(), -1);
    EXPECT_EQ(chunnel->IsConnected(), 1);
    EXPECT_EQ(a->WriteCount(), writes);
    EXPECT_EQ(Connected({a, b}), 0);
    EXPECT_EQ(chunnel->Close(), 0);
    Settle(10);
    EXPECT_EQ(chunnel->IsOpened(), 0);
    EXPECT_EQ(chunnel->IsConnected(), 0);
    EXPECT_EQ(Connected({a, b}), -1);
}

TEST_F(ChunnelVSBT40, TheWantedAddressIsFoundBehindOthers)
{
    auto a = Adapter("YARX", 1, 100);
    auto b = Adapter("YARX", 2, 200);
    auto c = Adapter("YARX", 3, 300);
    Make(Device(u"0A-0B-0C-0D-0E-03", u"YARX"));
    ASSERT_EQ(chunnel->Open(), 0);
    Settle(10);
    // The first two adapters are found earlier and have the right name, but the address decides,
    // so the link ends up on index 2.
    EXPECT_EQ(Connected({a, b, c}), 2);
    EXPECT_EQ(chunnel->IsYarxDevice(), 1);
}

TEST_F(ChunnelVSBT40, AnAbsentWantedAddressTriesEveryAdapterThenFails)
{
    auto a = Adapter("YARX", 1, 100);
    auto b = Adapter("YARX", 2, 200);
    auto c = Adapter("Q-02", 3, 300);
    Make(Device(u"0A-0B-0C-0D-0E-04", u"YARX"));
    EXPECT_EQ(chunnel->Open(), -1);
    Settle(10);
    EXPECT_EQ(Connected({a, b, c}), -1);
    EXPECT_EQ(chunnel->IsOpened(), 0);
    // The wanted adapter comes into range: the next attempt finds it.
    auto d = Adapter("YARX", 4, 400);
    // The failed Open counts as an attempt, so Reopen is only let through 6,000 ms later.
    ClockTo(Now() + 6000);
    EXPECT_EQ(chunnel->Reopen(), 0);
    Settle(10);
    EXPECT_EQ(Connected({a, b, c, d}), 3);
}

TEST_F(ChunnelVSBT40, NothingInRangeOrBluetoothOffOrAborted)
{
    Make(Device(u"0A-0B-0C-0D-0E-01", u"YARX"));
    EXPECT_EQ(chunnel->Open(), -1) << "nothing found";
    // A failed Open still leaves the channel's manager in place, and a further Open answers -1
    // until Close removes it.
    EXPECT_EQ(chunnel->Open(), -1) << "the manager stays until Close";
    EXPECT_EQ(chunnel->Close(), 0);

    Adapter("YARX", 1, 100);
    CBTSimWorld::Instance().SetRadioState(BT_STATE_POWERED_OFF);
    Settle(10);
    EXPECT_EQ(chunnel->Open(), -1);
    EXPECT_EQ(chunnel->IsBTOpen(), 0);
    EXPECT_EQ(chunnel->Close(), 0);

    CBTSimWorld::Instance().SetRadioState(BT_STATE_POWERED_ON);
    Settle(10);
    chunnel->SetAbort(1);
    EXPECT_EQ(chunnel->Open(), -1) << "the scan gives up at once";
    // The abort flag is cleared by the test before trying again. The aborted Open was an attempt
    // too, so the clock also has to move on by 6,000 ms.
    chunnel->SetAbort(0);
    ClockTo(Now() + 6000);
    EXPECT_EQ(chunnel->Reopen(), 0);
    EXPECT_EQ(chunnel->IsConnected(), 1);
}

TEST_F(ChunnelVSBT40, ReopenIsSpacedBy6000MsFromTheLastAttemptOrCompleteWrite)
{
    auto a = Adapter("YARX", 1, 100);
    Make(Device(u"0A-0B-0C-0D-0E-01", u"YARX"));
    // Read before Open, because the spacing counts from the start of the attempt: at opened + 5999
    // Reopen answers 10 and does nothing, at opened + 6000 it connects.
    const uint32_t opened = Now();
    ASSERT_EQ(chunnel->Open(), 0);
    a->DropLink();
    Settle(1);
    EXPECT_EQ(chunnel->IsConnected(), 0);
    ClockTo(opened + 5999);
    EXPECT_EQ(chunnel->Reopen(), 10);
    EXPECT_EQ(chunnel->IsConnected(), 0);
    ClockTo(opened + 6000);
    const uint32_t reopened = Now();
    EXPECT_EQ(chunnel->Reopen(), 0);
    EXPECT_EQ(chunnel->IsOpened(), 1);
    EXPECT_EQ(chunnel->IsConnected(), 1);

    // A complete write proves the link: no attempt for 6,000 ms after it.
    ClockTo(reopened + 4000);
    const uint32_t wrote = Now();
    EXPECT_EQ(chunnel->Write("0100\r", 5), 5);
    ClockTo(reopened + 6000);
    // By the last attempt alone this moment would do, but the write came at reopened + 4000 and
    // moves the earliest reopen to reopened + 10000.
    EXPECT_EQ(chunnel->Reopen(), 10);
    ClockTo(wrote + 5999);
    EXPECT_EQ(chunnel->Reopen(), 10);

    ClockTo(wrote + 6000);
    EXPECT_EQ(chunnel->Reopen(), 0);
}

TEST_F(ChunnelVSBT40, ReadStripsZeroBytesOnRequest)
{
    auto a = Adapter("YARX", 1, 100);
    Make(Device(nullptr, u"YARX"));
    ASSERT_EQ(chunnel->Open(), 0);
    const uint8_t bytes[] = {0x41, 0x00, 0x42, 0x00};
    a->InjectNotification(bytes, 4);
    Settle(10);
    char buf[16];
    std::memset(buf, 0x7F, sizeof(buf));
    // The third argument asks for zero bytes to be dropped. The four bytes 41 00 42 00 come out as
    // two, moved together and counted after stripping; with 0 all four are returned as sent.
    EXPECT_EQ(chunnel->Read(buf, sizeof(buf), 1), 2);
    EXPECT_EQ(buf[0], 0x41);
    EXPECT_EQ(buf[1], 0x42);
    a->InjectNotification(bytes, 4);
    Settle(10);
    std::memset(buf, 0x7F, sizeof(buf));
    EXPECT_EQ(chunnel->Read(buf, sizeof(buf), 0), 4);
    EXPECT_EQ(std::memcmp(buf, bytes, 4), 0);
    EXPECT_EQ(chunnel->Read(buf, sizeof(buf), 1), 0) << "nothing more within the bridge's wait";
}

TEST_F(ChunnelVSBT40, WithoutAnAddressReopenWalksThroughTheScanThenScansAnew)
{
    auto a = Adapter("OBD-A", 1, 100);
    auto b = Adapter("OBD-B", 2, 200);
    auto c = Adapter("OBD-C", 3, 300);
    const std::vector<std::shared_ptr<CBTSimPeripheral>> all = {a, b, c};
    Make(Device(nullptr, nullptr));
    ASSERT_EQ(chunnel->Open(), 0);
    Settle(10);
    EXPECT_EQ(Connected(all), 0);
    // Each link fails in turn: the next attempt takes the next adapter.
    for (int next : {1, 2}) {
        all[static_cast<size_t>(next - 1)]->DropLink();
        ClockTo(Now() + 6000);
        EXPECT_EQ(chunnel->Reopen(), 0) << next;
        Settle(10);
        EXPECT_EQ(Connected(all), next);
    }
    // The list is exhausted: a new scan, no link this time...
    c->DropLink();
    ClockTo(Now() + 6000);
    // The attempt that finds the list used up only scans and reports -1. Connecting is left to the
    // following one, so a caller has to keep calling Reopen after this failure.
    EXPECT_EQ(chunnel->Reopen(), -1);
    Settle(10);
    EXPECT_EQ(Connected(all), -1);
    // ...and the next attempt begins with the first adapter of the new scan.
    ClockTo(Now() + 6000);
    EXPECT_EQ(chunnel->Reopen(), 0);
    Settle(10);
    // The adapter whose link was dropped earlier is a candidate again, since the new scan starts a
    // new list.
    EXPECT_EQ(Connected(all), 0);
    // An adapter that refuses is passed over within the same attempt.
    b->SetFaults(BTSIM_FAULT_REFUSE_CONNECT);
    a->DropLink();
    ClockTo(Now() + 6000);
    EXPECT_EQ(chunnel->Reopen(), 0);
    Settle(10);
    // After a it is b's turn; b refuses and c is taken straight away, so Reopen still returns 0
    // without another wait.
    EXPECT_EQ(Connected(all), 2);
}

// The drive sample and statistics requests through the network bridge, one row
// per case: parameters sent in slot order, answers and getters.
#include <gtest/gtest.h>

#include <string>

#include "online/core/net/COLCBNActionSampleDownloadSample.h"
#include "online/core/net/COLCBNActionSampleSearchSamples.h"
#include "online/core/net/COLCBNActionSampleUploadSample.h"
#include "online/core/net/COLCBNActionStatGetFuelSamples.h"
#include "online/core/net/COLCBNActionStatGetTourSamples.h"
#include "tests/online/core/net/CBNRequestFamilyKit.h"

namespace {

struct tagSampleData_t {
    _taguuid_t vehicleId;
    _taguuid_t tourId;
    tagOLCBNTourInfo_t tours[5];
    std::string path512;
};

// Built once on first use and kept for the whole run, so lambdas and scripted answers can point
// into it without owning anything. Each id repeats its own fill byte, so a mixed-up id fails a
// byte comparison.
const tagSampleData_t& Data()
{
    static const tagSampleData_t data = [] {
        tagSampleData_t d;
        d.vehicleId = TestUuid(0x21);
        d.tourId = TestUuid(0x31);
        for (int i = 0; i < 5; ++i) {
            // Zeroed first because the records are later compared byte for byte over their full
            // size; fields not set below would otherwise hold indeterminate values.
            SysMemSet(&d.tours[i], 0, sizeof(d.tours[i]));
            // Makes the records distinct, so a wrong index or order is caught: record 2 has id
            // bytes 0x52, start time 1600007200 and fuel 2.5.
            d.tours[i].tourId = TestUuid(static_cast<uint8_t>(0x50 + i));
            d.tours[i].startTime = 1600000000 + i * 3600;
            d.tours[i].travelFuel = 1.25f * static_cast<float>(i);
        }
        // One character more than fits: the checks expect 511 characters, plus the terminator, to
        // be the longest path kept.
        d.path512 = std::string(512, 'p');
        return d;
    }();
    return data;
}

// Builds the row for one upload case. The lambdas capture path and code by value since they run
// later, from RunRow, when this function's parameters may be gone.
tagRequestRow_t UploadRow(const std::string& path, int code)
{
    return {
        "tour upload, path " + std::to_string(path.size()) + ", code " + std::to_string(code), 22, 0x20001,
        [path] {
            auto* r = new COLCBNActionSampleUploadSample;
            EXPECT_EQ(r->SetParam(&Data().vehicleId, &Data().tours[2], path.c_str()), 0);
            return r;
        },
        [code](CFakeNetTable& f) { f.ScriptCode(22, code); },
        [path](IOLCBNAction* a, const TNetArgs& args) {
            auto* r = As<IOLCBNActionSampleUploadSample>(a);
            ASSERT_EQ(args.size(), 3u);
            // Pointer equality, not just equal content: the entry must be handed the request's own
            // stored fields. They can be read here because RunRow calls this before the drain,
            // while the request is still pending.
            EXPECT_EQ(NetArg<const _taguuid_t*>(args, 0), r->GetVehicleID());
            EXPECT_EQ(NetArg<const tagOLCBNTourInfo_t*>(args, 1), r->GetTourInfo());
            EXPECT_EQ(NetArg<const char*>(args, 2), r->GetTourFile());
            EXPECT_TRUE(SameBytes(r->GetVehicleID(), &Data().vehicleId, sizeof(_taguuid_t)));
            EXPECT_TRUE(SameBytes(r->GetTourInfo(), &Data().tours[2], sizeof(tagOLCBNTourInfo_t)));
            // A path that does not fit is sent empty, never cut.
            EXPECT_EQ(std::string(r->GetTourFile()), path.size() < 512 ? path : std::string());
        },
        [code](IOLCBNAction* a) { EXPECT_EQ(a->GetRet(), code); },
    };
}

// Builds the row for one search case. The answer reports total and delivered separately: 25 tours
// with offset 20 leave 5 to deliver. delivered must not exceed the five records in Data().
tagRequestRow_t SearchRow(int offset, int count, int code, int total, int delivered)
{
    return {
        "tour search offset " + std::to_string(offset) + " count " + std::to_string(count) + ", code " +
            std::to_string(code),
        23, 0x20002,
        [offset, count] {
            auto* r = new COLCBNActionSampleSearchSamples;
            EXPECT_EQ(r->SetParam(&Data().vehicleId, 1500000000, 1700000000, offset, count), 0);
            return r;
        },
        [code, total, delivered](CFakeNetTable& f) {
            // Total, count and record pointer are sent even with a failing code, so the failing
            // row proves that the request ignores them.
            f.Script<OLCBNNetSearchSamplesDone_t>(23, code, total, delivered, Data().tours);
        },
        [offset, count](IOLCBNAction* a, const TNetArgs& args) {
            auto* r = As<IOLCBNActionSampleSearchSamples>(a);
            ASSERT_EQ(args.size(), 5u);
            EXPECT_EQ(NetArg<const _taguuid_t*>(args, 0), r->GetVehicleID());
            EXPECT_TRUE(SameBytes(r->GetVehicleID(), &Data().vehicleId, sizeof(_taguuid_t)));
            EXPECT_EQ(NetArg<int>(args, 1), 1500000000);
            EXPECT_EQ(NetArg<int>(args, 2), 1700000000);
            EXPECT_EQ(NetArg<int>(args, 3), offset);
            EXPECT_EQ(NetArg<int>(args, 4), count);
        },
        [code, total, delivered](IOLCBNAction* a) {
            auto* r = As<IOLCBNActionSampleSearchSamples>(a);
            EXPECT_EQ(r->GetRet(), code);
            // A failed search must hold nothing: code -17 with total 25 and delivered 5 expects
            // total 0, count 0 and null at index 0.
            int held = code == 0 ? delivered : 0;
            EXPECT_EQ(r->GetTotal(), code == 0 ? total : 0);
            EXPECT_EQ(r->GetResultCount(), held);
            for (int i = 0; i < held; ++i) {
                EXPECT_TRUE(SameBytes(r->GetResultByIdx(i), &Data().tours[i], sizeof(tagOLCBNTourInfo_t)));
                // The records must be the request's own copies, at other addresses than the back
                // end's array.
                EXPECT_NE(r->GetResultByIdx(i), &Data().tours[i]);
            }
            // The first index past the end and a negative one must both give null; with nothing
            // held, the first check is index 0.
            EXPECT_EQ(r->GetResultByIdx(held), nullptr);
            EXPECT_EQ(r->GetResultByIdx(-1), nullptr);
        },
    };
}

// Builds the row for one download case; the answer carries a code alone.
tagRequestRow_t DownloadRow(int code)
{
    return {
        "tour download, code " + std::to_string(code), 24, 0x20003,
        [] {
            auto* r = new COLCBNActionSampleDownloadSample;
            EXPECT_EQ(r->SetParam(&Data().tourId, "/work/logic_net/tour.smp"), 0);
            return r;
        },
        [code](CFakeNetTable& f) { f.ScriptCode(24, code); },
        [](IOLCBNAction* a, const TNetArgs& args) {
            auto* r = As<IOLCBNActionSampleDownloadSample>(a);
            ASSERT_EQ(args.size(), 2u);
            EXPECT_EQ(NetArg<const _taguuid_t*>(args, 0), r->GetTourID());
            EXPECT_TRUE(SameBytes(r->GetTourID(), &Data().tourId, sizeof(_taguuid_t)));
            EXPECT_EQ(NetArg<const char*>(args, 1), r->GetDstFile());
            EXPECT_STREQ(r->GetDstFile(), "/work/logic_net/tour.smp");
        },
        [code](IOLCBNAction* a) { EXPECT_EQ(a->GetRet(), code); },
    };
}

// Both statistics kinds send the same five values in slot order.
template <class TIface>
void ExpectStatArgs(IOLCBNAction* a, const TNetArgs& args, const std::string& path)
{
    auto* r = As<TIface>(a);
    // A mismatch leaves only this helper; RunRow still goes on to the drain and the delivery
    // checks.
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(NetArg<const _taguuid_t*>(args, 0), r->GetVehicleID());
    EXPECT_TRUE(SameBytes(r->GetVehicleID(), &Data().vehicleId, sizeof(_taguuid_t)));
    EXPECT_EQ(NetArg<int>(args, 1), 1600000000);
    EXPECT_EQ(NetArg<int>(args, 2), 1610000000);
    EXPECT_EQ(NetArg<int>(args, 3), 1);
    EXPECT_EQ(NetArg<const char*>(args, 4), r->GetDstFile());
    EXPECT_EQ(std::string(r->GetDstFile()), path.size() < 512 ? path : std::string());
}

// Builds the row for one fuel statistics case. v1 and v2 travel in the answer itself, next to the
// code, and are compared exactly because they are only carried through, not calculated.
tagRequestRow_t FuelRow(const std::string& path, int code, float v1, float v2)
{
    return {
        "fuel statistics, code " + std::to_string(code), 52, 0x60001,
        [path] {
            auto* r = new COLCBNActionStatGetFuelSamples;
            EXPECT_EQ(r->SetParam(&Data().vehicleId, 1600000000, 1610000000, 1, path.c_str()), 0);
            return r;
        },
        [code, v1, v2](CFakeNetTable& f) { f.Script<OLCBNNetGetFuelSamplesDone_t>(52, code, v1, v2); },
        [path](IOLCBNAction* a, const TNetArgs& args) { ExpectStatArgs<IOLCBNActionStatGetFuelSamples>(a, args, path); },
        [code, v1, v2](IOLCBNAction* a) {
            auto* r = As<IOLCBNActionStatGetFuelSamples>(a);
            EXPECT_EQ(r->GetRet(), code);
            // Kept whatever the code.
            EXPECT_EQ(r->GetValue1(), v1);
            EXPECT_EQ(r->GetValue2(), v2);
        },
    };
}

tagRequestRow_t TourStatRow(const std::string& path, int code)
{
    return {
        "tour statistics, code " + std::to_string(code), 53, 0x60002,
        [path] {
            auto* r = new COLCBNActionStatGetTourSamples;
            EXPECT_EQ(r->SetParam(&Data().vehicleId, 1600000000, 1610000000, 1, path.c_str()), 0);
            return r;
        },
        [code](CFakeNetTable& f) { f.ScriptCode(53, code); },
        [path](IOLCBNAction* a, const TNetArgs& args) { ExpectStatArgs<IOLCBNActionStatGetTourSamples>(a, args, path); },
        [code](IOLCBNAction* a) { EXPECT_EQ(a->GetRet(), code); },
    };
}

// Scripts stay in the fake table between rows, so each row sets its entry's answer again before it
// sends. The call record keeps growing too, which RunRow allows for by comparing with the count
// taken just before.
TEST_F(CBNRequestFamilyTest, SampleAndStatisticsRequestsRoundTrip)
{
    const std::string path = "/work/logic_net/stat.db";
    const std::string& path512 = Data().path512;
    const tagRequestRow_t rows[] = {
        UploadRow("/work/vehicle/sample/t1.smp", 0),
        UploadRow(path512, 0),             // 512 bytes: sent empty
        UploadRow("/work/t.smp", -21),
        SearchRow(20, 10, 0, 25, 5),       // 25 tours, offset 20: five delivered, index 5 null
        SearchRow(0, 10, 0, 0, 0),         // none: index 0 null
        SearchRow(0, 10, -17, 25, 5),      // failed: counts 0, no records
        DownloadRow(0),
        DownloadRow(-1),
        FuelRow(path, 0, 7.5f, 12.25f),
        FuelRow(path, -1, 3.25f, -4.5f),   // failed: the two floats still kept
        FuelRow(path512, -1, 0.0f, 0.0f),  // no file to write: empty path
        TourStatRow(path, 0),
        TourStatRow(path512, -1),
    };
    for (const tagRequestRow_t& row : rows) {
        RunRow(row);
    }
}

// Does not use RunRow, since SearchRow always answers with real records. Here the answer says
// total 9 and count 4 with a null array: the total is kept, but the count must become 0.
TEST_F(CBNRequestFamilyTest, TourSearchAnswerWithoutArrayHoldsNothing)
{
    // A count the back end gives without its records must not let a reader walk
    // into nothing.
    m_fake.Script<OLCBNNetSearchSamplesDone_t>(23, 0, 9, 4, static_cast<const tagOLCBNTourInfo_t*>(nullptr));
    // Lives on this stack frame while the request holds its address, so the drain below has to
    // deliver the callback before the test returns.
    tagDelivery_t d;
    d.check = [](IOLCBNAction* a) {
        auto* r = As<IOLCBNActionSampleSearchSamples>(a);
        EXPECT_EQ(r->GetTotal(), 9);
        EXPECT_EQ(r->GetResultCount(), 0);
        EXPECT_EQ(r->GetResultByIdx(0), nullptr);
    };
    auto* search = new COLCBNActionSampleSearchSamples;
    search->SetParam(&Data().vehicleId, 0, 1, 0, 4);
    search->SetCallback(&d, &Delivered);
    AddOnLogic(search);
    Drain();
    // Without this, a callback that never ran would skip the checks inside it and the test would
    // still pass.
    EXPECT_EQ(d.callbacks.load(), 1);
}

}  // namespace

// A tour is read, sized and packed by the logic thread while the core thread
// pushes into it (threads meet: run under TSan).
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/link/CVehicleToolBox.h"
#include "core/samples/CTourSample.h"
#include "core/samples/CVehicleFuelTour.h"
#include "tests/core/samples/SampleStoreTestKit.h"
#include "tests/core/samples/VSSampleKit.h"

using namespace Obd2Core;

// One thread pushes 400 seconds of samples into a tour and finishes it, while the main thread
// reads the record, packs and reloads the tour and builds a fuel tour on it. The tour is the state
// they contend for; an atomic flag tells the reader when the writer is done.
TEST(TourSampleThreads, ReadersWhilePushing)
{
    char tmpl[] = "/tmp/kv_tthr_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string root = std::string(tmpl) + "/";
    CVehicleToolBox box;
    CTourSample* t = new CTourSample(&box, 0);
    t->InitNew(root.c_str());
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int k = 0; k < 400; ++k) {
            const uint64_t ms = 1700000000000ull + 1000ull * k;
            tagVSSample_t vs = vskit::Sample(ms, 1);
            vs.stValues.ucPid0D = static_cast<uint8_t>(k % 100);
            t->AddVSSample(vs);
            t->AddPSSample(samplekit::GPS(ms, 1000 + k, 2000 - k));
            t->SetFuelCalcKind(k % 3);
        }
        t->Finish();
        done = true;
    });
    int packs = 0;
    // At least five rounds run even if the writer finishes first.
    while (!done.load() || packs < 5) {
        tagTourSample_t rec;
        t->GetTourInfo(&rec);
        int size = t->CalcPackDataSize();
        // The tour can grow between sizing and packing. The extra 4096 bytes absorb that, and -19
        // is accepted when they do not.
        std::vector<uint8_t> buf(static_cast<size_t>(size) + 4096);
        int room = static_cast<int>(buf.size());
        const int r = t->Pack(buf.data(), &room);
        EXPECT_TRUE(r == 0 || r == -19) << r;
        if (r == 0) {
            CTourSample* copy = new CTourSample(&box, 0);
            EXPECT_EQ(copy->LoadFromBuffer(buf.data(), room), 0);
            copy->Release();
        }
        CVehicleFuelTour* tour = new CVehicleFuelTour(&box, t);
        int n = 0;
        tagPoint_t* points = nullptr;
        tour->GetTrackShapePoints(&n, &points);
        delete[] points;
        tour->Release();
        t->IsTour();
        ++packs;
    }
    // The writer uses the tour and the flag by reference, so it must end before the release.
    writer.join();
    EXPECT_EQ(t->IsRecording(), 0);
    t->Release();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

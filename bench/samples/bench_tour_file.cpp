// Bytes per hour of driving: the tour file against a CSV log of the same
// sampled values. One hour of the simulated car's default drive is polled
// once a second (every supported PID), with a position every 2 s and a
// phone-sensor and derived sample every 5 s, as the tour recorder samples
// them; each sample goes into a tour sample and, as one text line, into the
// CSV log. The clock is the settable test clock with instant sleep, so the
// hour takes seconds.
//
//   build-full/bin/bench_tour_file
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/foundation/CommonTools.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleToolBox.h"
#include "core/samples/CTourSample.h"
#include "core/samples/CVSSampleContainer.h"
#include "core/samples/VSPidLayout.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/CSimChunnel.h"
#include "tools/adapter_sim/SimSettings.h"

using namespace Obd2Core;

namespace {

// Appends the value PIDs a sample carries as CSV fields.
void VSLine(const tagVSSample_t& s, std::string* csv)
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "VS,%llu", static_cast<unsigned long long>(s.u64Time));
    *csv += buf;
    // The set of PIDs comes from the row itself, not from the vehicle's list, so the line holds
    // what this sample carries.
    uint8_t set[32];
    VSSampleRowPidSet(s.stValues, set);
    const uint8_t* v = reinterpret_cast<const uint8_t*>(&s.stValues);
    for (int pid = 1; pid <= 0x4E; ++pid) {
        // A PID that is not in the row leaves no empty column. Fields therefore have no fixed
        // position, and each one brings its own leading comma.
        if (IsPidSupportBit(set, pid) != 1) continue;
        const tagVSPidPlace_t& p = VSPidPlace(pid);
        float f[2];
        double d;
        switch (p.nKind) {
        case VS_PID_F32:
            // Values are copied out by byte offset; memcpy keeps this valid whatever the alignment
            // of the place.
            std::memcpy(f, v + p.nOffset, 4);
            std::snprintf(buf, sizeof(buf), ",%g", f[0]);
            break;
        case VS_PID_F32X2:
            // Two floats side by side, read with one copy of 8 bytes from a single offset.
            std::memcpy(f, v + p.nOffset, 8);
            std::snprintf(buf, sizeof(buf), ",%g,%g", f[0], f[1]);
            break;
        case VS_PID_F64:
            std::memcpy(&d, v + p.nOffset, 8);
            std::snprintf(buf, sizeof(buf), ",%g", d);
            break;
        case VS_PID_F32F64:
            // The float and the double have separate offsets, so they take two copies.
            std::memcpy(f, v + p.nOffset, 4);
            std::memcpy(&d, v + p.nOffset2, 8);
            std::snprintf(buf, sizeof(buf), ",%g,%g", f[0], d);
            break;
        case VS_PID_U16: {
            uint16_t u;
            std::memcpy(&u, v + p.nOffset, 2);
            std::snprintf(buf, sizeof(buf), ",%u", u);
            break;
        }
        case VS_PID_I16: {
            int16_t i;
            std::memcpy(&i, v + p.nOffset, 2);
            std::snprintf(buf, sizeof(buf), ",%d", i);
            break;
        }
        case VS_PID_U32: {
            uint32_t u;
            std::memcpy(&u, v + p.nOffset, 4);
            std::snprintf(buf, sizeof(buf), ",%u", u);
            break;
        }
        // Each byte becomes two digits after one comma: 4 bytes give 9 characters. The 64-byte
        // buffer holds 31 bytes' worth, and snprintf cuts what goes beyond.
        default: { // raw bytes and single bytes in hex
            std::string hex = ",";
            for (int b = 0; b < p.nBytes; ++b) {
                char h[3];
                std::snprintf(h, sizeof(h), "%02X", v[p.nOffset + b]);
                hex += h;
            }
            std::snprintf(buf, sizeof(buf), "%s", hex.c_str());
            break;
        }
        }
        *csv += buf;
    }
    *csv += '\n';
}

// Each iteration builds the simulated link, the tour and the CSV text afresh and takes them down
// at its end. The result is in the counters; the time reported is only how long the simulated hour
// took to run.
void BM_TourFileBytesPerHour(benchmark::State& state)
{
    const std::string root = std::filesystem::temp_directory_path().string() + "/kv_bench_tour/";
    for (auto _ : state) {
        // The second argument is the same instant, in seconds, as the base of the sample times
        // below (1700000000000 ms).
        SysTestClockInstall(1000, 1700000000);
        SysTestClockSetInstantSleep(1);
        adapter_sim::tagSimSettings_t st;
        adapter_sim::SimSettingsDefault(&st);
        st.latencyMs = 0;
        st.jitterMs = 0;
        // The chunnel gets a raw pointer to the stream and the manager one to the chunnel, while
        // the unique_ptrs here keep ownership. They are reset in reverse order at the end.
        auto stream = std::make_unique<adapter_sim::CSimAdapterStream>(st);
        auto chunnel = std::make_unique<adapter_sim::CSimChunnel>(stream.get());
        auto vda = std::make_unique<CVDAMgr>(nullptr, chunnel.get(), nullptr);
        int connected = 0;
        // Connecting takes several pumps; the loop stops at the first that reports a connection
        // and gives up after 50.
        for (int i = 0; i < 50 && connected == 0; ++i) vda->Pump(&connected);
        if (connected == 0) {
            state.SkipWithError("no connection");
            return;
        }
        CVehicleToolBox box;
        // Held by a plain pointer and given up with Release, not delete. The tool box it points to
        // is declared first and is still alive at that point.
        CTourSample* tour = new CTourSample(&box, 0);
        tour->InitNew(root.c_str());
        uint8_t supported[kVSDAPidBitmapSize] = {};
        vda->GetSensor()->GetSupportedPids(supported);
        std::string csv;
        // 8 MiB set aside at once, so that appending does not keep moving the text as it grows.
        csv.reserve(8 << 20);
        int vsSamples = 0;
        for (int second = 0; second < 3600; ++second) {
            const uint32_t t0 = SysGetTickCount();
            vda->Execute(VSDA_REQ_PIDS, supported);
            // Sample times come from the loop index, not the clock, so they stay exactly one
            // second apart even when a poll takes longer than that.
            const uint64_t ms = 1700000000000ull + 1000ull * second;
            tagVSSample_t vs;
            std::memset(&vs, 0, sizeof(vs));
            vda->GetSensor()->GetValues(&vs.stValues);
            vs.u64Time = ms;
            tour->AddVSSample(vs);
            VSLine(vs, &csv);
            ++vsSamples;
            char line[256];
            // Even seconds only: 1800 positions in the hour.
            if (second % 2 == 0) {
                tagPSSample_t ps;
                std::memset(&ps, 0, sizeof(ps));
                ps.u64Time = ms;
                // The top seven bits are set, and seven fields are filled in below.
                ps.ucSupport[0] = 0xFE;
                ps.iFixKind = 2;
                ps.iAccuracy = 5 + second % 7;
                ps.iAltitude = 40 + (second / 60) % 20;
                ps.iCourse = (second / 10) % 360;
                // Taken from the vehicle sample of the same second, so both records agree on the
                // speed.
                ps.iSpeed = vs.stValues.ucPid0D;
                ps.iFixTime = static_cast<int>(ms / 1000);
                ps.ptPos = {11600000 + second * 3, 3990000 + second};
                tour->AddPSSample(ps);
                std::snprintf(line, sizeof(line), "PS,%llu,%d,%d,%d,%d,%d,%d,%d,%d\n",
                              static_cast<unsigned long long>(ms), ps.iFixKind, ps.iAccuracy, ps.iAltitude,
                              ps.iCourse, ps.iSpeed, ps.iFixTime, ps.ptPos.x, ps.ptPos.y);
                csv += line;
            }
            // Runs 720 times in the hour, adding one ES and one AP line each time.
            if (second % 5 == 0) {
                tagESSample_t es;
                std::memset(&es, 0, sizeof(es));
                es.u64Time = ms;
                es.ucSupport[0] = 0xE0;
                es.sValue[0] = static_cast<int16_t>(second % 30 - 15);
                es.sValue[1] = static_cast<int16_t>(second % 20 - 10);
                es.sValue[2] = static_cast<int16_t>((second / 10) % 360);
                tour->AddESSample(es);
                std::snprintf(line, sizeof(line), "ES,%llu,%d,%d,%d\n", static_cast<unsigned long long>(ms),
                              es.sValue[0], es.sValue[1], es.sValue[2]);
                csv += line;
                tagApplySample_t a;
                std::memset(&a, 0, sizeof(a));
                a.u64Time = ms;
                // 8 + 8 + 3 bits are set, as many as the 19 values in the AP line. Fields left at
                // zero by the memset are thus marked as well and cost the CSV a "0" each.
                a.ucSupport[0] = 0xFF;
                a.ucSupport[1] = 0xFF;
                a.ucSupport[2] = 0xE0;
                // Here second is a multiple of 5, so the division is exact: 3595 gives 2876
                // driving and 719 idle, which add up to the total.
                a.iDriveTime = second * 4 / 5;
                a.iIdleTime = second - a.iDriveTime;
                a.iTotalTime = second;
                a.fAvgFuelRate = 7.5f;
                a.fDriveFuel = second * 0.002f;
                a.fTotalFuel = a.fDriveFuel;
                a.iVSDistance = second * 11;
                a.iPSDistance = second * 11;
                tour->AddApplySample(a, 1);
                std::snprintf(line, sizeof(line), "AP,%llu,%d,%d,%d,%d,%g,%g,%g,%g,%g,%g,%g,%g,%g,%g,%d,%g,%d,%d,%d\n",
                              static_cast<unsigned long long>(ms), a.iDriveTime, a.iIdleTime, a.iTotalTime,
                              a.iHeartTime, a.fIdleFuelRate, a.fDriveFuelRate, a.fAvgFuelRate, a.fIdleFuel,
                              a.fDriveFuel, a.fTotalFuel, a.fIdleCost, a.fDriveCost, a.fTotalCost, a.fVSAccSpeed,
                              a.iVSDistance, a.fPSAccSpeed, a.iPSDistance, a.iUrgentAccCount, a.iUrgentDecCount);
                csv += line;
            }
            const uint32_t spent = SysGetTickCount() - t0;
            // Fills the turn up to one second: a poll that used 200 ms of clock time is followed
            // by an advance of 800. At 1000 or more nothing is added, which also keeps the
            // unsigned subtraction from wrapping.
            if (spent < 1000) SysTestClockAdvance(1000 - spent);
        }
        // Must come before the size is read, so that the figure is that of a finished tour.
        tour->Finish();
        const double file = static_cast<double>(std::filesystem::file_size(tour->GetPath()));
        IVSSampleContainer* vsc = nullptr;
        tour->GetVSContainer(&vsc);
        // Rows the container holds, reported beside vs_samples, the number handed in, so that a
        // difference between the two shows.
        int rows = 0;
        vsc->GetCount(&rows);
        state.counters["tour_file_bytes_per_hour"] = file;
        state.counters["csv_bytes_per_hour"] = static_cast<double>(csv.size());
        // Above 1 the CSV log is the larger; 10 would mean ten times the bytes.
        state.counters["csv_over_tour_file"] = static_cast<double>(csv.size()) / file;
        state.counters["vs_samples"] = vsSamples;
        state.counters["vs_rows"] = rows;
        // Counts up to 0x4E, the same last PID that VSLine writes.
        state.counters["pids"] = CountPidSupportBits(supported, 0x4E);
        tour->Release();
        // Users go before what they point to: manager, chunnel, stream. The test clock is removed
        // only after them.
        vda.reset();
        chunnel.reset();
        stream.reset();
        SysTestClockRemove();
        std::error_code ec;
        // With the error code a failed removal is ignored instead of throwing.
        std::filesystem::remove_all(root, ec);
    }
}
// One iteration is already a whole hour, and the counters are sizes and counts, not timings to be
// averaged.
BENCHMARK(BM_TourFileBytesPerHour)->Iterations(1)->Unit(benchmark::kMillisecond);

// Reading an hour back, sample by sample, in order (the replay from the
// nearest full row, one row per step). Arg 0: recorded live, a full row every
// 120 s as the clock moves; arg 1: imported from the adapter in one go, the
// clock still, so full rows only at the two ends. The counter
// "seconds_per_sample" compares the two.
//   build-full/bin/bench_tour_file --benchmark_filter=VSReadHour
void BM_VSReadHourInOrder(benchmark::State& state)
{
    const bool imported = state.range(0) != 0;
    SysTestClockInstall(1000, 1700000000);
    CVSSampleContainer c(nullptr);
    tagVSSample_t s;
    std::memset(&s, 0, sizeof(s));
    std::memset(s.stValues.ucSupport01_20, 0xFF, 4);
    std::memset(s.stValues.ucSupport21_40, 0xFF, 4);
    std::memset(s.stValues.ucSupport41_60, 0xFF, 4); // a vehicle announcing PIDs up to 0x60
    for (int k = 0; k < 3600; ++k) {
        s.u64Time = 1700000000000ull + 1000ull * k;
        // Speed and the 0C value both change at every step, wrapping at 120 and 2000, so no two
        // neighbouring samples are alike.
        s.stValues.ucPid0D = static_cast<uint8_t>(k % 120);
        s.stValues.usPid0C = static_cast<uint16_t>(800 + k % 2000);
        c.PushSample(s);
        // The samples' own times advance by a second in both cases; only the clock seen while
        // pushing differs.
        if (!imported) SysTestClockAdvance(1000);
    }
    // Ends the recording before the rows are counted and read; all of this set-up lies outside the
    // timed loop.
    c.CurTourFinish();
    int rows = 0;
    c.GetCount(&rows);
    for (auto _ : state) {
        for (int i = 0; i < rows; ++i) benchmark::DoNotOptimize(c.GetSample(i, &s));
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["rows"] = rows;
    // A rate inverted gives seconds per read: 10 iterations over 3600 rows in 0.36 s are 100,000
    // reads a second, shown as 0.00001.
    state.counters["seconds_per_sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rows,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Each argument's run installs its own clock, so this one must not stay behind.
    SysTestClockRemove();
}
BENCHMARK(BM_VSReadHourInOrder)->ArgName("imported")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

/*
 * Lets one typed test body run against three different stores. Each struct is used as a template
 * argument and never needs an object: a test fills the struct's container with its generated run,
 * then flattens the sections to bytes so that two stores can be compared. The structs must
 * therefore keep offering the same set of names and signatures. They share no state, and each run
 * owns a generator seeded by the caller, so equal seeds and lengths give equal samples.
 */
#pragma once
// The three sectioned sample kinds side by side for the typed tests: the
// container, a varied run of samples that spans several sections, and the
// section classes of the store.
#include <cstdint>
#include <random>
#include <vector>

#include "SampleStoreTestKit.h"
#include "core/samples/CASampleContainer.h"
#include "core/samples/CASampleInfoSectionDrive.h"
#include "core/samples/CASampleInfoSectionIdle.h"
#include "core/samples/CESSampleContainer.h"
#include "core/samples/CESSampleInfoSection.h"
#include "core/samples/CPSSampleContainer.h"
#include "core/samples/CPSSampleInfoSectionGPS.h"
#include "core/samples/CPSSampleInfoSectionNet.h"

namespace samplekit {

struct ESKind {
    using Container = Obd2Core::CESSampleContainer;
    using Sample = tagESSample_t;
    // Bytes in front of the body in the packed form. The fuzz test places its framing words and
    // the section count by this number.
    static constexpr int kHeadSize = 8;
    // Base record and delta record sizes of a section kind.
    static uint32_t R(int) { return 56; }
    static uint32_t D(int) { return 6; }
    template <class Info>
    static std::vector<uint8_t> Bytes(const Info& info)
    {
        // A section whose class is not named here would add only its kind byte, so a new section
        // class must be added to this list or its records go uncompared.
        return StoreBytes<Obd2Core::CESSampleInfoSection>(info);
    }
    // Angles turning at varied rates, with a long gap and a bitmap change.
    static std::vector<Sample> Run(uint32_t seed, int n)
    {
        std::mt19937 rng(seed);
        std::vector<Sample> out;
        uint64_t t = 1700000000000ULL;
        int a = 0, b = 0, c = 0;
        for (int i = 0; i < n; ++i) {
            // Every 17th step is 70,000 ms, more than 16 bits can hold; the others are 1000 to
            // 6999 ms.
            t += (i % 17 == 16) ? 70000 : 1000 + rng() % 6000;
            // Turns by -30 to 30 degrees and wraps into -180..179. Adding 540 keeps the operand of
            // % positive: 170 + 30 gives 740 % 360 - 180 = -160.
            a = (a + static_cast<int>(rng() % 61) - 30 + 540) % 360 - 180;
            b = (b + static_cast<int>(rng() % 21) - 10 + 540) % 360 - 180;
            c = (c + static_cast<int>(rng() % 47)) % 360;
            Sample s = ES(t, a, b, c);
            // Every 23rd sample lacks type 2 and the next has it again, so the bitmap changes
            // twice in a row.
            if (i % 23 == 22) {
                SetTypes(s.ucSupport, {1, 3});
            }
            out.push_back(s);
        }
        return out;
    }
};

struct PSKind {
    using Container = Obd2Core::CPSSampleContainer;
    using Sample = tagPSSample_t;
    static constexpr int kHeadSize = 8;
    // Kind 1 is the network section, whose records lack the satellite-only fields and are smaller;
    // any other number gets the satellite sizes.
    static uint32_t R(int kind) { return kind == 1 ? 64 : 72; }
    static uint32_t D(int kind) { return kind == 1 ? 8 : 12; }
    template <class Info>
    static std::vector<uint8_t> Bytes(const Info& info)
    {
        return StoreBytes<Obd2Core::CPSSampleInfoSectionNet, Obd2Core::CPSSampleInfoSectionGPS>(info);
    }
    // Satellite fixes driving along, with runs of network fixes between them.
    static std::vector<Sample> Run(uint32_t seed, int n)
    {
        std::mt19937 rng(seed);
        std::vector<Sample> out;
        uint64_t t = 1700000000000ULL;
        int x = 11630000, y = 3990000, alt = 40, course = 0, speed = 30, acc = 8, netAcc = 1500;
        for (int i = 0; i < n; ++i) {
            t += 2000 + rng() % 1000;
            x += static_cast<int>(rng() % 400) - 200;
            y += static_cast<int>(rng() % 400) - 200;
            // The last five of every 20 fixes are network fixes. The continue freezes the
            // satellite values meanwhile, so driving resumes from where it left off.
            if (i % 20 >= 15) {
                // Grows by 0 to 1499 and never falls, since a fall would open a new section at
                // that fix.
                netAcc += static_cast<int>(rng() % 1500);
                out.push_back(Net(t, x, y, netAcc));
                continue;
            }
            alt += static_cast<int>(rng() % 41) - 20;
            course = (course + static_cast<int>(rng() % 90)) % 360;
            // The floors, 0 for speed and 3 for accuracy, keep the random walk from drifting below
            // zero.
            speed = std::max(0, speed + static_cast<int>(rng() % 21) - 10);
            acc = std::max(3, acc + static_cast<int>(rng() % 9) - 4);
            out.push_back(GPS(t, x, y, acc, alt, course, speed));
        }
        return out;
    }
};

struct ApplyKind {
    using Container = Obd2Core::CASampleContainer;
    using Sample = tagApplySample_t;
    // This form has a longer head; the fuzz test writes the body offset of 20 at byte 12 and the
    // body length at byte 16.
    static constexpr int kHeadSize = 20;
    static uint32_t R(int kind) { return kind == 1 ? 96 : 104; }
    static uint32_t D(int kind) { return kind == 1 ? 12 : 18; }
    template <class Info>
    static std::vector<uint8_t> Bytes(const Info& info)
    {
        return StoreBytes<Obd2Core::CASampleInfoSectionIdle, Obd2Core::CASampleInfoSectionDrive>(info);
    }
    // A drive with stops: idle and drive runs, every 5 to 6 seconds.
    static std::vector<Sample> Run(uint32_t seed, int n)
    {
        std::mt19937 rng(seed);
        std::vector<Sample> out;
        uint64_t t = 1700000000000ULL;
        int drive = 0, idle = 0, heart = 0;
        float idleFuel = 0, driveFuel = 0, avg = 8.0f;
        int vsDist = 0, psDist = 0, acc = 0, dec = 0;
        bool moving = false;
        for (int i = 0; i < n; ++i) {
            // Steps are 5001 to 6000 ms, while the time totals take whole seconds: 5 for all but a
            // step of exactly 6000.
            const int step = 5001 + static_cast<int>(rng() % 1000);
            t += static_cast<uint64_t>(step);
            // Also flips at index 0, so a run begins with nine driving samples, followed by nine
            // idle ones.
            if (i % 9 == 0) {
                moving = !moving;
            }
            Sample s;
            // Only the totals of the current state grow, but every sample carries both sets. The
            // fuel rate of the other state stays at the zero that Apply put there.
            if (moving) {
                drive += step / 1000;
                driveFuel += static_cast<float>(rng() % 300) / 1000.0f;
                vsDist += static_cast<int>(rng() % 200);
                psDist += static_cast<int>(rng() % 200);
                acc += static_cast<int>(rng() % 2);
                dec += static_cast<int>(rng() % 2);
                s = Apply(t, drive, idle);
                s.fDriveFuelRate = static_cast<float>(rng() % 2000) / 100.0f;
                // The inner cast to int comes before the subtraction because the generator's
                // result is unsigned and would wrap below zero. The range is -3.00 to 2.99.
                s.fVSAccSpeed = static_cast<float>(static_cast<int>(rng() % 600) - 300) / 100.0f;
            } else {
                idle += step / 1000;
                if (drive == 0) {
                    heart += step / 1000;
                }
                idleFuel += static_cast<float>(rng() % 100) / 1000.0f;
                s = Apply(t, drive, idle);
                s.fIdleFuelRate = static_cast<float>(rng() % 150) / 100.0f;
            }
            avg += static_cast<float>(static_cast<int>(rng() % 100) - 50) / 100.0f;
            s.iHeartTime = heart;
            s.fAvgFuelRate = avg;
            s.fIdleFuel = idleFuel;
            s.fDriveFuel = driveFuel;
            // Kept as the sum of the two parts, so that the three fuel fields of a sample agree.
            s.fTotalFuel = idleFuel + driveFuel;
            s.iVSDistance = vsDist;
            s.iPSDistance = psDist;
            s.fPSAccSpeed = static_cast<float>(static_cast<int>(rng() % 400) - 200) / 100.0f;
            s.iUrgentAccCount = acc;
            s.iUrgentDecCount = dec;
            out.push_back(s);
        }
        return out;
    }
};

} // namespace samplekit

#pragma once
// Samples of the three sectioned kinds for the store tests, and helpers that
// compare the records of two stores byte for byte.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/samples/ApplySample.h"
#include "core/samples/ESSample.h"
#include "core/samples/PSSample.h"
#include "core/samples/TVSMSampleInfoSection.h"

namespace samplekit {

// A bitmap with the 1-based types set, most significant bit of byte 0 first.
inline void SetTypes(uint8_t* bitmap, std::initializer_list<int> types)
{
    std::memset(bitmap, 0, 32);
    for (int t : types) {
        bitmap[(t - 1) / 8] |= static_cast<uint8_t>(0x80 >> ((t - 1) % 8));
    }
}

inline tagESSample_t ES(uint64_t ms, int a, int b, int c)
{
    tagESSample_t s;
    std::memset(&s, 0, sizeof(s));
    s.u64Time = ms;
    SetTypes(s.ucSupport, {1, 2, 3});
    s.sValue[0] = static_cast<int16_t>(a);
    s.sValue[1] = static_cast<int16_t>(b);
    s.sValue[2] = static_cast<int16_t>(c);
    return s;
}

// A satellite fix carrying all seven position types.
inline tagPSSample_t GPS(uint64_t ms, int x, int y, int accuracy = 10, int altitude = 50, int course = 90,
                         int speed = 40, int fixTime = 0)
{
    tagPSSample_t s;
    std::memset(&s, 0, sizeof(s));
    s.u64Time = ms;
    SetTypes(s.ucSupport, {1, 2, 3, 4, 5, 6, 7});
    s.iFixKind = 2;
    s.iAccuracy = accuracy;
    s.iAltitude = altitude;
    s.iCourse = course;
    s.iSpeed = speed;
    s.iFixTime = fixTime != 0 ? fixTime : static_cast<int>(ms / 1000);
    s.ptPos.x = x;
    s.ptPos.y = y;
    return s;
}

// A network fix: fix kind, accuracy and position.
inline tagPSSample_t Net(uint64_t ms, int x, int y, int accuracy)
{
    tagPSSample_t s;
    std::memset(&s, 0, sizeof(s));
    s.u64Time = ms;
    SetTypes(s.ucSupport, {1, 2, 3});
    s.iFixKind = 1;
    s.iAccuracy = accuracy;
    s.ptPos.x = x;
    s.ptPos.y = y;
    return s;
}

// A derived sample as the recorder fills it (bits 1 to 19 set).
inline tagApplySample_t Apply(uint64_t ms, int drive, int idle)
{
    tagApplySample_t s;
    std::memset(&s, 0, sizeof(s));
    s.u64Time = ms;
    s.ucSupport[0] = 0xFF;
    s.ucSupport[1] = 0xFF;
    s.ucSupport[2] = 0xE0;
    s.iDriveTime = drive;
    s.iIdleTime = idle;
    s.iTotalTime = drive + idle;
    return s;
}

// The base record and delta records of an in-memory section, as bytes.
template <class Section>
std::vector<uint8_t> SectionBytes(const Section& s)
{
    std::vector<uint8_t> out(sizeof(typename Section::SectionBase) +
                             sizeof(typename Section::Delta) * static_cast<size_t>(s.GetCount()));
    std::memcpy(out.data(), &s.GetBase(), sizeof(typename Section::SectionBase));
    if (s.GetCount() > 0) {
        std::memcpy(out.data() + sizeof(typename Section::SectionBase), s.GetDeltas(),
                    sizeof(typename Section::Delta) * static_cast<size_t>(s.GetCount()));
    }
    return out;
}

// Kind number, base record and delta records of every section of a store, in
// order; Sections lists the section classes the store can hold.
template <class... Sections, class Info>
std::vector<uint8_t> StoreBytes(const Info& info)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < info.GetSectionCount(); ++i) {
        const auto* section = info.GetSection(i);
        out.push_back(static_cast<uint8_t>(section->GetKind()));
        bool found = false;
        (
            [&] {
                if (const auto* s = dynamic_cast<const Sections*>(section); s != nullptr && !found) {
                    found = true;
                    std::vector<uint8_t> b = SectionBytes(*s);
                    out.insert(out.end(), b.begin(), b.end());
                }
            }(),
            ...);
    }
    return out;
}

} // namespace samplekit

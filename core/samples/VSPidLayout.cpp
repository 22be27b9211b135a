/*
 * Maps each mode-01 PID to the kind, offset and stored width of its value, then uses that map to
 * compare two value tables and to build a sample's row set. The map is built on the first lookup
 * and is constant from then on, so callers need no setup step. Comparisons read both tables at the
 * same byte offset, exactly for integers and raw bytes, within a tolerance for reals. A PID
 * without an entry counts as unchanged and stays out of the set.
 */
#include "core/samples/VSPidLayout.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/foundation/CommonTools.h"

namespace Obd2Core {

namespace {

// Indexed by VSPidValueKindEnum, so the order must follow the enum. The last entry is 4 + 8 = 12
// value bytes, without the padding between the f32 and the f64.
constexpr int32_t kBytes[] = {0, 4, 2, 2, 2, 1, 4, 8, 8, 4, 12};

struct CPlaces {
    tagVSPidPlace_t at[256];

    void Set(int pid, int32_t kind, size_t offset, size_t offset2 = 0)
    {
        at[pid] = {kind, static_cast<int32_t>(offset), static_cast<int32_t>(offset2), kBytes[kind]};
    }

    CPlaces()
    {
        // Zero is VS_PID_NONE, so each PID not set below, such as 0x13 or 0x20, has no row value.
        std::memset(at, 0, sizeof(at));
        using V = tagVSDAValues_t;
        Set(0x01, VS_PID_RAW4, offsetof(V, ucPid01));
        Set(0x02, VS_PID_U16, offsetof(V, usPid02));
        Set(0x03, VS_PID_RAW2, offsetof(V, ucPid03));
        Set(0x04, VS_PID_F32, offsetof(V, fPid04));
        Set(0x05, VS_PID_I16, offsetof(V, sPid05));
        for (int i = 0; i < 4; ++i) {
            Set(0x06 + i, VS_PID_F32X2, offsetof(V, stPid06_09) + i * sizeof(tagVSDAPair_t));
        }
        Set(0x0A, VS_PID_U16, offsetof(V, usPid0A));
        Set(0x0B, VS_PID_U8, offsetof(V, ucPid0B));
        Set(0x0C, VS_PID_U16, offsetof(V, usPid0C));
        Set(0x0D, VS_PID_U8, offsetof(V, ucPid0D));
        Set(0x0E, VS_PID_F32, offsetof(V, fPid0E));
        Set(0x0F, VS_PID_I16, offsetof(V, sPid0F));
        Set(0x10, VS_PID_F32, offsetof(V, fPid10));
        Set(0x11, VS_PID_F32, offsetof(V, fPid11));
        Set(0x12, VS_PID_U8, offsetof(V, ucPid12));
        // One index fills three PID blocks: i = 2 sets 0x16, 0x26 and 0x36.
        for (int i = 0; i < 8; ++i) {
            Set(0x14 + i, VS_PID_F32X2, offsetof(V, stPid14_1B) + i * sizeof(tagVSDAPair_t));
            Set(0x24 + i, VS_PID_F32X2, offsetof(V, stPid24_2B) + i * sizeof(tagVSDAPair_t));
            const size_t rc = offsetof(V, stPid34_3B) + i * sizeof(tagVSDARatioCurrent_t);
            // The f64 needs its own offset because alignment may leave a gap after the f32.
            Set(0x34 + i, VS_PID_F32F64, rc + offsetof(tagVSDARatioCurrent_t, fRatio),
                rc + offsetof(tagVSDARatioCurrent_t, dCurrent));
        }
        Set(0x1E, VS_PID_U8, offsetof(V, ucPid1E));
        Set(0x1F, VS_PID_U16, offsetof(V, usPid1F));
        Set(0x21, VS_PID_U16, offsetof(V, usPid21));
        Set(0x22, VS_PID_F64, offsetof(V, dPid22));
        Set(0x23, VS_PID_U32, offsetof(V, uiPid23));
        for (int i = 0; i < 4; ++i) {
            Set(0x2C + i, VS_PID_F32, offsetof(V, fPid2C_2F) + i * sizeof(float));
            Set(0x3C + i, VS_PID_F32, offsetof(V, fPid3C_3F) + i * sizeof(float));
        }
        Set(0x30, VS_PID_U8, offsetof(V, ucPid30));
        Set(0x31, VS_PID_U16, offsetof(V, usPid31));
        Set(0x32, VS_PID_F64, offsetof(V, dPid32));
        Set(0x33, VS_PID_U8, offsetof(V, ucPid33));
        Set(0x41, VS_PID_RAW4, offsetof(V, ucPid41));
        Set(0x42, VS_PID_F32, offsetof(V, fPid42));
        Set(0x43, VS_PID_F64, offsetof(V, dPid43));
        Set(0x44, VS_PID_F32, offsetof(V, fPid44));
        Set(0x45, VS_PID_F32, offsetof(V, fPid45));
        Set(0x46, VS_PID_I16, offsetof(V, sPid46));
        for (int i = 0; i < 6; ++i) {
            Set(0x47 + i, VS_PID_F32, offsetof(V, fPid47_4C) + i * sizeof(float));
        }
        Set(0x4D, VS_PID_U16, offsetof(V, usPid4D));
        Set(0x4E, VS_PID_U16, offsetof(V, usPid4E));
    }
};

const CPlaces& Places()
{
    static const CPlaces places;
    return places;
}

template <class T>
T At(const tagVSDAValues_t& v, int32_t offset)
{
    // Copying the bytes avoids alignment and aliasing trouble; T must match the field's type, as
    // nothing checks it.
    T x;
    std::memcpy(&x, reinterpret_cast<const uint8_t*>(&v) + offset, sizeof(T));
    return x;
}

// A value the car did not send (NaN) is unchanged while it stays unsent, and
// changed when it comes or goes.
template <class T>
bool RealChanged(T x, T y, T tolerance)
{
    if (std::isnan(x) || std::isnan(y))
        return std::isnan(x) != std::isnan(y);
    // A difference equal to the tolerance already counts as a change.
    return !(std::fabs(x - y) < tolerance);
}

bool F32Changed(const tagVSDAValues_t& a, const tagVSDAValues_t& b, int32_t offset)
{
    return RealChanged(At<float>(a, offset), At<float>(b, offset), 0.001f);
}

bool F64Changed(const tagVSDAValues_t& a, const tagVSDAValues_t& b, int32_t offset)
{
    return RealChanged(At<double>(a, offset), At<double>(b, offset), 0.000001);
}

} // namespace

const tagVSPidPlace_t& VSPidPlace(int pid)
{
    // The cast keeps the index inside the table by wrapping: 256 reads entry 0 and -1 reads entry
    // 255, both without a value.
    return Places().at[static_cast<uint8_t>(pid)];
}

int VSPidValueChanged(int pid, const tagVSDAValues_t& a, const tagVSDAValues_t& b)
{
    const tagVSPidPlace_t& p = VSPidPlace(pid);
    const uint8_t* pa = reinterpret_cast<const uint8_t*>(&a) + p.nOffset;
    const uint8_t* pb = reinterpret_cast<const uint8_t*>(&b) + p.nOffset;
    switch (p.nKind) {
    case VS_PID_RAW4:
    case VS_PID_RAW2:
    case VS_PID_U16:
    case VS_PID_I16:
    case VS_PID_U8:
    case VS_PID_U32:
        return std::memcmp(pa, pb, static_cast<size_t>(p.nBytes)) != 0 ? 1 : 0;
    case VS_PID_F32:
        return F32Changed(a, b, p.nOffset) ? 1 : 0;
    case VS_PID_F32X2:
        // The second float follows directly, 4 bytes on; nOffset2 is 0 for this kind.
        return F32Changed(a, b, p.nOffset) || F32Changed(a, b, p.nOffset + 4) ? 1 : 0;
    case VS_PID_F64:
        return F64Changed(a, b, p.nOffset) ? 1 : 0;
    case VS_PID_F32F64:
        return F32Changed(a, b, p.nOffset) || F64Changed(a, b, p.nOffset2) ? 1 : 0;
    default:
        return 0;
    }
}

void VSSampleRowPidSet(const tagVSDAValues_t& values, uint8_t set[32])
{
    std::memset(set, 0, 32);
    for (int pid = 1; pid <= 0x60; ++pid) {
        // The kind test drops PIDs that are announced but have no place, such as 0x40 or 0x4F to
        // 0x60.
        if (VSPidPlace(pid).nKind != VS_PID_NONE && IsPidSupportInSample(&values, pid) == 1) {
            SetPidSupportBit(set, pid);
        }
    }
}

} // namespace Obd2Core

/*
 * Holds the latest position record and, apart from it, the phone's fix kind. The sample is guarded
 * by the mutex, while the fix kind is an atomic that is read and written without it. GetData needs
 * both: a non-zero fix kind and a stamped sample.
 */
#include "online/core/device/COLChunnelPS.h"

#include <cstring>

#include "online/core/device/OLPosValidBits.h"

static_assert(sizeof(tagPSSample_t) == 8 + kOLPosRecordSize, "a position sample is the stamp and the record");

COLChunnelPS::COLChunnelPS() : m_hMutex(SysCreateMutex()), m_nFixKind(0)
{
    std::memset(&m_sample, 0, sizeof(m_sample));
}

COLChunnelPS::~COLChunnelPS() { SysCloseMutex(m_hMutex); }

int COLChunnelPS::GetData(tagPSSample_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    // SetCapability does not clear the sample, so when the kind leaves 0 again the last position
    // becomes readable once more, with its old stamp.
    if (m_nFixKind.load() == 0) {
        return -17;
    }
    CSysAutoLock lock(m_hMutex);
    std::memcpy(out, &m_sample, sizeof(m_sample));
    return m_sample.u64Time == 0 ? -17 : 0;
}

int COLChunnelPS::IsSupportKind(int32_t kind, int32_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    *out = m_nFixKind.load() == kind ? 1 : 0;
    return 0;
}

int COLChunnelPS::IsSupport(int32_t type, int32_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    if (type < 1 || type > 7) {
        return 0;
    }
    // The valid bits are part of the sample that SetPos overwrites, so they are read under the
    // same lock.
    CSysAutoLock lock(m_hMutex);
    *out = OLPosValidBitValue(m_sample.ucSupport, type);
    return 0;
}

int COLChunnelPS::SetCapability(int kind)
{
    m_nFixKind.store(kind);
    return 0;
}

int COLChunnelPS::GetCapability(int* out)
{
    if (out == nullptr) {
        return -4;
    }
    *out = m_nFixKind.load();
    return 0;
}

int COLChunnelPS::SetPos(const uint8_t* record)
{
    if (record == nullptr) {
        return -4;
    }
    // The stamp is the arrival time in milliseconds, widened before the multiplication so that it
    // does not overflow 32 bits.
    const uint64_t stamp = static_cast<uint64_t>(static_cast<int64_t>(SysGetTime()) * 1000);
    CSysAutoLock lock(m_hMutex);
    std::memcpy(reinterpret_cast<uint8_t*>(&m_sample) + 8, record, kOLPosRecordSize);
    m_sample.u64Time = stamp;
    return 0;
}

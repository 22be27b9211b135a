/*
 * Keeps the phone's latest capability record and latest data record, and hands them out under one
 * mutex. The setters overwrite what was there, so a reader sees the newest record and no queue
 * builds up. A zero time stamp in the sample means that no data has arrived.
 */
#include "online/core/device/COLChunnelES.h"

#include <cstring>

static_assert(sizeof(tagESSample_t) == 8 + kOLPhoneDataSize + 2, "a phone sample is the stamp, the record, 2 zeros");

COLChunnelES::COLChunnelES() : m_hMutex(SysCreateMutex())
{
    std::memset(m_capability, 0, sizeof(m_capability));
    std::memset(&m_sample, 0, sizeof(m_sample));
}

COLChunnelES::~COLChunnelES() { SysCloseMutex(m_hMutex); }

int COLChunnelES::GetData(tagESSample_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    std::memcpy(out, &m_sample, sizeof(m_sample));
    // The copy is made in either case: before the first record the caller gets an all-zero sample
    // along with -17.
    return m_sample.u64Time == 0 ? -17 : 0;
}

int COLChunnelES::IsSupport(int32_t type, int32_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    if (type < 1 || type > 3) {
        return 0;
    }
    uint32_t word = 0;
    {
        CSysAutoLock lock(m_hMutex);
        // The result is the masked bit and not a plain 1: type 3 tests 1 << 2 and yields 4 when
        // offered.
        std::memcpy(&word, m_capability, sizeof(word));
    }
    *out = static_cast<int32_t>(word & (1u << (type - 1)));
    return 0;
}

int COLChunnelES::GetValue(int k, int16_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    *out = m_sample.sValue[k];
    return 0;
}

int COLChunnelES::GetValue1(int16_t* out) { return GetValue(0, out); }
int COLChunnelES::GetValue2(int16_t* out) { return GetValue(1, out); }
int COLChunnelES::GetValue3(int16_t* out) { return GetValue(2, out); }

int COLChunnelES::SetPhoneData(const uint8_t* record)
{
    if (record == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    std::memcpy(m_capability, record, sizeof(m_capability));
    return 0;
}

int COLChunnelES::SetPhoneDataEx(const uint8_t* record)
{
    if (record == nullptr) {
        return -4;
    }
    // Seconds become milliseconds; widening to 64 bits comes first because the product would
    // overflow 32 bits.
    const uint64_t stamp = static_cast<uint64_t>(static_cast<int64_t>(SysGetTime()) * 1000);
    CSysAutoLock lock(m_hMutex);
    // The record goes in behind the 8-byte stamp and fills bytes 8 to 45.
    std::memcpy(reinterpret_cast<uint8_t*>(&m_sample) + 8, record, kOLPhoneDataSize);
    std::memset(m_sample.ucReserved, 0, sizeof(m_sample.ucReserved));
    m_sample.u64Time = stamp;
    return 0;
}

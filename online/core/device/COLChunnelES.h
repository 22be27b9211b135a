#pragma once
// The phone data source as the core vehicle reads it: the capability record
// (which of the three data types the phone offers) and the latest data
// record, stamped with its arrival. Nothing in the shipped facade feeds it, so
// a fresh channel offers no type and no data.
#include <cstdint>

#include "core/link/IOSChunnel.h"
#include "core/samples/ESSample.h"
#include "systemlib/system/systemapi.h"

// The capability record; its first u32 holds the bits 1, 2 and 4 of the data
// types 1, 2 and 3.
inline constexpr int kOLPhoneCapabilitySize = 32;
// A data record: 32 bytes, then three i16 values.
inline constexpr int kOLPhoneDataSize = 38;

class COLChunnelES : public Obd2Core::IOSChunnel {
public:
    COLChunnelES();
    virtual ~COLChunnelES();
    COLChunnelES(const COLChunnelES&) = delete;
    COLChunnelES& operator=(const COLChunnelES&) = delete;

    // IOSChunnel
    // The data sample; -17 while none arrived.
    int GetData(tagESSample_t* out) override;
    // Types 1, 2, 3: out = the capability word masked with 1, 2, 4; other
    // types leave out alone; 0 (-4 null out).
    int IsSupport(int32_t type, int32_t* out) override;

    // The three values of the latest data record (0 before any); 0, -4 null.
    int GetValue1(int16_t* out);
    int GetValue2(int16_t* out);
    int GetValue3(int16_t* out);

    // The 32-byte capability record; -4 null.
    int SetPhoneData(const uint8_t* record);
    // A data record of at least 38 bytes, stamped; -4 null.
    int SetPhoneDataEx(const uint8_t* record);

private:
    int GetValue(int k, int16_t* out);

    sysHandle m_hMutex;
    uint8_t m_capability[kOLPhoneCapabilitySize];
    tagESSample_t m_sample;
};

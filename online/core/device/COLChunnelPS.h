#pragma once
// The phone's position as the core vehicle reads it: a mailbox with the
// latest position record the facade handed in, stamped with its arrival, and
// the phone's fix kind. Written on the facade's thread, read on
// "Obd2CoreThread"; a whole sample is copied under the channel's mutex.
#include <atomic>
#include <cstdint>

#include "core/link/IPSChunnel.h"
#include "core/samples/PSSample.h"
#include "systemlib/system/systemapi.h"

// The facade's position record: valid-field bits from byte 0 (OLPosValidBits.h),
// the fix kind at byte 32, the coordinate pair at bytes 56 to 63.
inline constexpr int kOLPosRecordSize = 64;
inline constexpr int kOLPosRecordCoordOffset = 56;

class COLChunnelPS : public Obd2Core::IPSChunnel {
public:
    COLChunnelPS();
    virtual ~COLChunnelPS();
    COLChunnelPS(const COLChunnelPS&) = delete;
    COLChunnelPS& operator=(const COLChunnelPS&) = delete;

    // IPSChunnel
    // -17 while the fix kind is 0 (nothing copied); else the sample, and -17
    // when no position arrived yet.
    int GetData(tagPSSample_t* out) override;
    // out = 1 when the fix kind equals kind; 0 (-4 null out).
    int IsSupportKind(int32_t kind, int32_t* out) override;
    // Types 1 to 7: out = the type's valid bit of the latest record (0 when
    // clear); other types leave out alone; 0 (-4 null out).
    int IsSupport(int32_t type, int32_t* out) override;

    // 0 no position available, 1 two-dimensional, 2 three-dimensional fix.
    int SetCapability(int kind);
    int GetCapability(int* out);  // -4 null
    // Copies the 64-byte record and stamps it; -4 null.
    int SetPos(const uint8_t* record);

private:
    sysHandle m_hMutex;
    std::atomic<int> m_nFixKind;
    tagPSSample_t m_sample;
};

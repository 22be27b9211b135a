#pragma once
// Reads the supported mode-01 or mode-02 PIDs one by one, each no more often
// than the configuration allows, into one table of latest values. Used only
// under its actor's mutex.
#include <cstdint>

#include "core/link/VSDAValues.h"

namespace Obd2Core {
class CConfigCtrl;
}

class CVDAPidReader {
public:
    static constexpr int kBitmapSize = 33;
    static constexpr int kPidCount = 0x4F;  // PIDs 0x00 .. 0x4E

    CVDAPidReader(uint32_t service, Obd2Core::CConfigCtrl* config);
    ~CVDAPidReader();
    CVDAPidReader(const CVDAPidReader&) = delete;
    CVDAPidReader& operator=(const CVDAPidReader&) = delete;

    // Reads the support bitmaps and PIDs 0x13 / 0x1D; 0 when started.
    int Start();
    int Stop();
    void SetRequest(const uint8_t bitmap[kBitmapSize]);
    // One pass over the due PIDs (every effective PID when forced). A PID the
    // car did not answer (NO DATA, refused, too short) is marked as such and
    // the pass goes on; a link that is gone ends it, and the PIDs it did not
    // reach are marked too. 0 the car answered at least one due PID, 10
    // nothing due, else the gone link's error, or -1 when no due PID got an
    // answer (a car gone quiet; the adapter's voltage does not count).
    int Read(int force);
    // ORs the PIDs some ECU supports into out.
    void GetSupportedPids(uint8_t out[kBitmapSize]) const;
    void GetEffectivePids(uint8_t out[kBitmapSize]) const;
    const tagVSDAValues_t& GetValues() const { return m_values; }
    // Stores one decoded answer element of a mode-01 PID into its member of
    // a value table, in the form a live read stores it (also used to replay
    // the adapter's own recorded answers). Nothing for PIDs without a member.
    static void StoreElement(tagVSDAValues_t& values, int pid, const uint8_t* element);
    // Stores the answers of `count` ECUs to one PID, elements one after
    // another in answer order. A PID is one ECU's reading, so the first
    // answer stands; the monitor statuses of PIDs 0x01 and 0x41 speak for
    // the whole car and are merged (MergeMonitorBytes).
    static void StoreElements(tagVSDAValues_t& values, int pid, const uint8_t* elements, int count);
    // The monitor bytes A-D (as received) of PID 0x01 or 0x41 that the car
    // as a whole reports, from those of `count` ECUs: the lamp is on when one
    // ECU says so, the stored codes are their sum (at most 127), a monitor is
    // supported (enabled) when one ECU supports it, and complete only when
    // every ECU that supports it says complete; the not-complete bit of a
    // monitor no ECU supports is kept as sent. B bit 3 (compression ignition)
    // is set when one ECU sets it. One ECU's bytes stay as they are.
    static void MergeMonitorBytes(int pid, const uint8_t (*ecus)[4], int count, uint8_t out[4]);
    // Bytes of one decoded answer element of the PID, or 0.
    static int ElementSize(int pid);
    // A new reader with a full copy of this one's state.
    CVDAPidReader* Clone() const;

    int IsStarted() const { return m_nStarted; }
    uint32_t GetService() const { return m_uiService; }
    // 1 when at least one ECU supports the PID.
    int IsPidSupported(int pid) const;

private:
    int ReadPid(int pid, int force);
    bool IsDue(int pid, int force, uint32_t now) const;
    // The place of ECU ecu's answer among the ECUs that list pid.
    int SupporterIndex(int ecu, int pid) const;
    // The ECU of the n-th answer to pid (-1 none).
    int EcuOfSupporter(int n, int pid) const;
    // The first of count PID 02 elements with a code (-1 none).
    static int FirstStoredCode(const uint8_t* elements, int count);
    void ZeroField(int pid);
    void FreeSupport();
    void ResetFields();
    bool EnsureScratch(int bytes);

    uint32_t m_uiService;
    int32_t m_nStarted;
    int32_t m_nEcuCount;
    uint8_t* m_pSupport;  // m_nEcuCount records of kBitmapSize bytes
    uint8_t m_request[kBitmapSize];
    uint8_t m_effective[kBitmapSize];
    tagVSDAValues_t m_values;
    uint32_t m_lastRead[kPidCount];
    uint8_t* m_pScratch;
    int32_t m_nScratchSize;
    Obd2Core::CConfigCtrl* m_pConfig;
    // Service 02: the ECU (support-list index) whose frame PID 02 named; -1
    // none known.
    int32_t m_nFrameEcu;
    // 1 once the PID ReadPid last read got the car's answer (a pass without
    // any is a failed one).
    int32_t m_nPidAnswered = 0;
};

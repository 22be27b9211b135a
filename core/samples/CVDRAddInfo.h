#pragma once
// A vehicle's accumulated drive totals with the running tour's share, kept
// in a 48-byte safe file of the vehicle folder ("drive_record/mgr.db"; the
// fuel twin uses "fuel/mgr.db"). Unforced saves at most every 20,001 ms;
// the stored totals include what the running tour had added when written.
#include <cstdint>

#include "core/samples/DriveFuelRecords.h"
#include "core/samples/TourSample.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CVehicleToolBox;

class CVDRAddInfo {
public:
    // A process that is killed keeps what was written last. The account's
    // driven distance goes to the cloud every 20 s; kept any less often, the
    // totals fell behind it by up to three minutes of driving at every kill.
    // The file is 48 bytes.
    static constexpr uint32_t kSaveSpanMs = 20001;
    static constexpr int kFileSize = 48;

    // The stored form behind the file's head: the 32-byte totals.
    class CBDBaseInfo {
    public:
        void Clear();
        int Size() const { return 32; }
        int Write(const char* base, uint8_t* buf);
        int Read(const char* base, const uint8_t* buf, int len);
        int ToItem(const char* base, tagVDRTourInfo_t& item) const;
        int FromItem(const char* base, const tagVDRTourInfo_t& item);
        tagVDRTourInfo_t m_info{};
    };

    CVDRAddInfo(CVehicleToolBox* box, const char* fileInVehicleDir = "drive_record/mgr.db");
    virtual ~CVDRAddInfo();
    CVDRAddInfo(const CVDRAddInfo&) = delete;
    CVDRAddInfo& operator=(const CVDRAddInfo&) = delete;

    // 0 written or not due; -1 the write failed (tried again at the next save).
    int Save(int force);
    // 1 when the file is there but neither it nor its backup holds totals:
    // the totals restart from now until Rebuild gives them again. An intact
    // record with a figure out of range is no damage: that figure reads as 0
    // (CatchUp then raises it to what the stored tours hold) and the others
    // and the begin time are kept.
    int IsDamaged() const { return m_nDamaged; }
    // Takes totals summed from the stored tours and saves them.
    void Rebuild(const tagVDRTourInfo_t& totals);
    // The stored tours that began since the totals' begin time, summed: the
    // totals count at least as much, unless a stop came between the tour
    // list's save and theirs. Raises every figure behind the sum and saves;
    // 1 when something was raised.
    int CatchUp(const tagVDRTourInfo_t& stored);
    uint32_t GetBeginTime();
    // Stored totals are in range with no negative distance or time, and
    // finite, non-negative fuel and spends. Sets each figure out of range to 0 and keeps the others (and the begin
    // time); the number of figures set.
    static int KeepInRange(tagVDRTourInfo_t* info);
    void GetAddTourInfo(tagVDRTourInfo_t* out);
    void OnTourBegin(const tagTourSample_t& tour);
    void OnTourUpdate(const tagTourSample_t& tour);
    void OnTourEnd();
    void Clear();
    const char* GetPath() const { return m_szPath; }

private:
    void Sum(tagVDRTourInfo_t* out) const;

    tagVDRTourInfo_t m_totals{};
    tagVDRRunningTour_t* m_pRunning = nullptr;
    CVehicleToolBox* m_pBox;
    uint32_t m_uLastWrite = 0;
    int m_nWritten = 0;
    int m_nDamaged = 0;
    char m_szPath[SYS_MAX_PATH];
    sysHandle m_hMutex;
};

} // namespace Obd2Core

#pragma once
// The information of a meter board: the common unit part, the dial size and a
// copy of every meter's record in board order (what the unit file and the
// sync buffer store).

#include "core/dashboard/VIMeterInfo.h"
#include "core/foundation/CUnitComInfo.h"

namespace Obd2Core {

class CVIUnitInfo : public CUnitComInfo {
public:
    static constexpr int kDefaultDialWidth = 320;
    static constexpr int kDefaultDialHeight = 480;
    // The most meters a board holds. The default dial of 320 x 480 split into
    // cells of 20 x 30, the least room in which a text meter still shows its
    // title and value legibly, gives 16 x 16 cells. Boards arrive from other
    // users, so the readers refuse more and a board never grows beyond it.
    static constexpr int kMaxMeters = 256;

    CVIUnitInfo();
    ~CVIUnitInfo() override;

    // Frees the meter records, then Reset.
    void Clear() override;
    // The common part, dial 320 x 480, no meters.
    void Reset() override;
    // Common part, dial size and a new copy of the meter records; the target's
    // earlier records are freed.
    void CopyInfoTo(CVIUnitInfo& other) const;

    void GetExtInfo(tagVIDashBoard_t* out) const { *out = m_stDashBoard; }
    void SetExtInfo(const tagVIDashBoard_t& ext) { m_stDashBoard = ext; }
    int GetMeterCount() const { return m_nMeterCount; }
    const tagVIUnitMeterInfo_t* GetMeters() const { return m_pMeters; }
    tagVIUnitMeterInfo_t* GetMeters() { return m_pMeters; }
    // Replaces the records by a copy of count records (0 or a failed
    // allocation leaves none). -1 when the copy could not be made.
    int SetMeters(const tagVIUnitMeterInfo_t* meters, int count);

private:
    void FreeMeters();

    tagVIDashBoard_t m_stDashBoard;
    int m_nMeterCount = 0;
    tagVIUnitMeterInfo_t* m_pMeters = nullptr;
};

} // namespace Obd2Core

#pragma once
// A meter board: a unit with a dial size and an ordered list of meters. Every
// operation answers -1 while the board is not initialised.

#include "core/dashboard/IVIMeter.h"
#include "core/dashboard/VIMeterInfo.h"
#include "core/foundation/IUnitBase.h"

namespace Obd2Core {

class IVIUnit : public IUnitBase {
public:
    virtual int GetExtInfo(tagVIDashBoard_t* ext) = 0;
    // 9 when equal to the stored size.
    virtual int SetExtInfo(const tagVIDashBoard_t* ext) = 0;
    virtual int GetMeterCount(int* count) = 0;
    // The meter with a reference added; -4 (out null) outside the list.
    virtual int GetMeterByIdx(int idx, IVIMeter** meter) = 0;
    // -17 (out null) when no meter has the uuid.
    virtual int GetMeterById(const _taguuid_t& uuid, IVIMeter** meter) = 0;
    // -4 for a null out; *idx -1 when the meter is not on the board.
    virtual int FindMeterIdx(const _taguuid_t& uuid, int* idx) = 0;
    // A negative pos counts as 0, one beyond the end as the end. -1 when the
    // board holds CVIUnitInfo::kMaxMeters already.
    virtual int InsertMeter(int pos, IVIMeter* meter) = 0;
    virtual int RemoveMeterByIdx(int idx) = 0;
    virtual int RemoveMeterById(const _taguuid_t& uuid) = 0;
    // -4 outside the list, 10 for equal positions.
    virtual int ExchangeMeterByIdx(int a, int b) = 0;
    virtual int ExchangeMeterById(const _taguuid_t& a, const _taguuid_t& b) = 0;
    // Moves the meter at from so that it ends at to.
    virtual int ReplaceMeterByIdx(int from, int to) = 0;
    virtual int ReplaceMeterById(const _taguuid_t& uuid, int to) = 0;

protected:
    ~IVIUnit() = default;
};

} // namespace Obd2Core

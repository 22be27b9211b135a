#pragma once
// A meter board as attached to one vehicle: the board's meters with their
// live (statistic 1) and folded statistic values. Statistic kinds: 1 current,
// 2 minimum, 4 maximum, 8 last folded value, 16 average. An index or meter
// uuid not on the board answers -1.
#include "core/foundation/IEntity.h"
#include "core/foundation/MonitorValue.h"
#include "core/samples/MonitorSeries.h"

namespace Obd2Core {

class IVehicleVIUnit : public IEntity {
public:
    virtual int GetMeterCount(int* count) = 0;
    virtual int GetMeterIdByIdx(int idx, _taguuid_t* out) = 0;
    virtual int GetStatBeginTime(int* out) = 0;
    virtual int GetStatUpdateTime(int* out) = 0;
    virtual int IsMeterSupportByIdx(int idx, int* out) = 0;
    virtual int IsMeterSupportById(const _taguuid_t& meter, int* out) = 0;
    virtual int IsMeterSupportStatValueByIdx(int idx, int stat, int* out) = 0;
    virtual int IsMeterSupportStatValueById(const _taguuid_t& meter, int stat, int* out) = 0;
    virtual int GetMeterStatValueByIdx(int idx, int stat, tagMonitorValue_t* out) = 0;
    virtual int GetMeterStatValueById(const _taguuid_t& meter, int stat, tagMonitorValue_t* out) = 0;
    // The share (percent) of the meter's recorded values of [begin, end]
    // (seconds since 1970) in each of n value ranges; CalcProportionStat's
    // answer, or -1 for a meter not on the board or without statistics.
    virtual int GetMeterProportionStatByIdx(int idx, int begin, int end, int n, const tagMonitorPartitionParam_t* parts,
                                            int* ratios) = 0;
    virtual int GetMeterProportionStatById(const _taguuid_t& meter, int begin, int end, int n,
                                           const tagMonitorPartitionParam_t* parts, int* ratios) = 0;
    // The meter's recorded values of [begin, end] folded into the spans of
    // *timeSpan (read only; see CalcContinuousStat); out's arrays then belong
    // to the caller. CalcContinuousStat's answer, -1 as above (out zeroed),
    // -4 for a null time span or out.
    virtual int GetMeterContinuousStatByIdx(int idx, int begin, int end, const int* timeSpan,
                                            tagMonitorValueSamples_t* out) = 0;
    virtual int GetMeterContinuousStatById(const _taguuid_t& meter, int begin, int end, const int* timeSpan,
                                           tagMonitorValueSamples_t* out) = 0;
    virtual int ResetStat() = 0;

protected:
    ~IVehicleVIUnit() = default;
};

} // namespace Obd2Core

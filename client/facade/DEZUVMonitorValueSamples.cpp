/*
 * Turns a series record, which keeps times and values in parallel arrays, into a list with one
 * sample object per index.
 */
#include "client/facade/DEZUVMonitorValueSamples.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVMonitorValueSamples::clear() { *this = DEZUVMonitorValueSamples(); }

void DEZUVMonitorValueSamplesFromRecord(const tagOLMonitorValueSamples_t& record, DEZUVMonitorValueSamples& samples) {
  samples.clear();
  samples.mvk = record.kind;
  samples.beginTime = DEZUVDateFromRecord(record.beginTime);
  const int kind = record.kind;
  samples.samples = DEZUVArrayFromRecords<DEZUVMonitorValueSample>(
      record.count, [&](size_t i, DEZUVMonitorValueSample& s) {
        // Each array is tested by itself, so one missing array costs only its own field: a kind 3
        // record with dValues {1.5, 2.5} and no endTimes gives both values with endTime 0.
        if (record.beginTimes != nullptr) s.beginTime = record.beginTimes[i];
        if (record.endTimes != nullptr) s.endTime = record.endTimes[i];
        if (kind == 4) {
          if (record.ptValues != nullptr) s.point = DEZUVShapePointFromRecord(record.ptValues[i]);
        } else if (kind == 3) {
          if (record.dValues != nullptr) s.dValue = record.dValues[i];
        } else if (kind >= 0 && kind <= 2) {
          if (record.iValues != nullptr) s.nValue = record.iValues[i];
        }
      });
}

#include "client/facade/DEZUVDeviceTourRecordIdx.h"

#include "client/facade/DEZUVConvert.h"

// The online logic keeps the adapter's begin stamp and track length in its
// two trailing numbers; the facade reads them as the tour's begin time and
// its track seconds.
void DEZUVDeviceTourRecordIdxFromRecord(const tagOLDeviceTourRecordIdx_t& record, DEZUVDeviceTourRecordIdx& target) {
  target.clear();
  target.recordId = record.fileId;
  target.fileName = DEZUVPathFromRecord(record.name);
  target.size = static_cast<int32_t>(record.size);
  target.beginTime = DEZUVDateFromRecord(static_cast<int32_t>(record.firstNumber));
  target.gujiSpendSecond = static_cast<int32_t>(record.secondNumber);
}

void DEZUVDeviceTourRecordIdxToRecord(const DEZUVDeviceTourRecordIdx* source, tagOLDeviceTourRecordIdx_t& record) {
  DEZUVZeroRecord(&record);
  if (source == nullptr) return;
  record.fileId = source->recordId;
  record.size = static_cast<uint32_t>(source->size);
  DEZUVPathToRecord(source->fileName, record.name);
  record.firstNumber = static_cast<uint32_t>(DEZUVDateToRecord32(source->beginTime));
  record.secondNumber = static_cast<uint32_t>(source->gujiSpendSecond);
}

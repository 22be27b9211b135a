/*
 * Translates a log entry between the online logic's flat record and the facade object, field by
 * field in either direction.
 */
#include "client/facade/DEZUVDataChunnelLogRecord.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVDataChunnelLogRecordFromRecord(const tagOLDataChunnelLogRecord_t& record, DEZUVDataChunnelLogRecord& target) {
  target.clear();
  target.uuid = DEZUVUuidFromRecord(record.session);
  target.time = DEZUVDateFromRecord(record.time);
  target.size = record.size;
}

void DEZUVDataChunnelLogRecordToRecord(const DEZUVDataChunnelLogRecord* source, tagOLDataChunnelLogRecord_t& record) {
  DEZUVZeroRecord(&record);
  // The zeroing above must stay ahead of this return, or the caller would keep stale bytes.
  if (source == nullptr) return;
  record.size = source->size;
  record.time = DEZUVDateToRecord32(source->time);
  record.session = DEZUVUuidToRecord(source->uuid);
}

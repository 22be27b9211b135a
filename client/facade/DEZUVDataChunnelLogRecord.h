// DEZUVDataChunnelLogRecord.h - one file of the adapter data-channel log;
// handed back to ask for its path or its removal.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "online/core/OLDataChunnelLogRecord.h"

class DEZUVDataChunnelLogRecord {
public:
  DEZUVDataChunnelLogRecord() = default;
  void clear() { *this = DEZUVDataChunnelLogRecord(); }

  _DEZUVUuid_t uuid{};  // the record's id
  DEZUVDate time;       // when it was written
  int size = 0;         // bytes
};

void DEZUVDataChunnelLogRecordFromRecord(const tagOLDataChunnelLogRecord_t& record, DEZUVDataChunnelLogRecord& target);
// A null object writes a zero record.
void DEZUVDataChunnelLogRecordToRecord(const DEZUVDataChunnelLogRecord* source, tagOLDataChunnelLogRecord_t& record);

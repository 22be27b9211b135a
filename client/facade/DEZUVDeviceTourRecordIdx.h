// DEZUVDeviceTourRecordIdx.h - one tour file kept on the adapter, as a tour-
// file session lists it; handed back to name the files to fetch or delete.
#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"
#include "online/core/OLDeviceTourRecordIdx.h"

class DEZUVDeviceTourRecordIdx {
public:
  DEZUVDeviceTourRecordIdx() = default;
  void clear() { *this = DEZUVDeviceTourRecordIdx(); }

  int recordId = 0;         // the file's record id on the adapter
  DEZUVText fileName;       // fewer than 256 UTF-8 bytes reach the record
  int size = 0;             // bytes
  DEZUVDate beginTime;      // start of the recorded tour
  int gujiSpendSecond = 0;  // seconds of track the file covers
};

void DEZUVDeviceTourRecordIdxFromRecord(const tagOLDeviceTourRecordIdx_t& record, DEZUVDeviceTourRecordIdx& target);
// A name of 256 UTF-8 bytes or more goes empty; a nil begin time writes 0; a
// null object writes a zero record.
void DEZUVDeviceTourRecordIdxToRecord(const DEZUVDeviceTourRecordIdx* source, tagOLDeviceTourRecordIdx_t& record);

// DEZUVDiagReportInfo.h - the header of a diagnosis report: a found report
// of a cloud search or the related report opened for reading.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "online/dashboards/OLDiagRecords.h"

class DEZUVDiagReportInfo {
public:
  _DEZUVUuid_t uuid{};
  DEZUVDate beginTime;
  int spendMiilSeconds = 0;
  DEZUVText title;
  bool isOK = true;

  void clear();
};

// A begin time of 0 gives the 1970 date, not nil.
void DEZUVDiagReportInfoFromRecord(const tagOLDiagReportInfo_t& record, DEZUVDiagReportInfo& info);

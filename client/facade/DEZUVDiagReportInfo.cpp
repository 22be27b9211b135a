/*
 * Resets a report header and refills it from its flat record, converting id, time, texts and flag
 * while the duration is copied as it stands.
 */
#include "client/facade/DEZUVDiagReportInfo.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVDiagReportInfo::clear() { *this = DEZUVDiagReportInfo(); }

void DEZUVDiagReportInfoFromRecord(const tagOLDiagReportInfo_t& record, DEZUVDiagReportInfo& info) {
  info.clear();
  info.uuid = DEZUVUuidFromRecord(record.reportId);
  info.beginTime = DEZUVDateFromRecord(record.beginTime);
  info.spendMiilSeconds = record.spendTime;
  info.title = DEZUVTextFromRecord(record.title);
  info.isOK = DEZUVFlagFromRecord(record.isOk);
}

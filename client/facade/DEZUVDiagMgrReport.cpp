// The diagnosis manager's reports: the cloud's search and download of a
// vehicle's reports of one unit, and the related report (one stored report
// opened for reading).
#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDiagReportInfo.h"
#include "client/facade/DEZUVDiagReportReads.h"
#include "client/facade/DEZUVOutcomeSinks.h"
#include "online/dashboards/OLDiagApi.h"

using namespace dezuv_diag_report;
using dozeruz_mgr::ReadInto;
using dozeruz_mgr::SameId;

namespace {

// The search's parameters when its vehicle and unit are the given ones.
bool SearchParams(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle, int32_t* begin, int32_t* end) {
  // Everything is read into locals first, so the caller's begin and end stay untouched when the
  // call fails or the ids differ. Either pointer may be null when that time is not wanted.
  _taguuid_t v{};
  _taguuid_t u{};
  int32_t b = 0, e = 0;
  if (OLDiagReportGetSearchReportsParam(&v, &u, &b, &e) != 0) return false;
  // The getters below name a unit and a vehicle, while the logic's result calls take neither. This
  // test keeps the result of one pair from being read as that of another.
  if (!SameId(v, vehicle) || !SameId(u, unit)) return false;
  if (begin != nullptr) *begin = b;
  if (end != nullptr) *end = e;
  return true;
}

}  // namespace

// The vehicle comes before the unit here, but the result getters below take the unit first. Both
// are the same type, so a swap compiles, and the getters then answer as if there were no result.
bool DEZUVDiagMgr::beginSearchReports(const _DEZUVUuid_t& vehicle, const _DEZUVUuid_t& unit,
                                      const DEZUVDate& beginTime, const DEZUVDate& endTime, int recvCnt,
                                      DEZUVSearchDelegate* delegate) {
  if (delegate == nullptr) return false;
  const _taguuid_t v = DEZUVUuidToRecord(vehicle);
  const _taguuid_t u = DEZUVUuidToRecord(unit);
  return m_searchReports.begin(delegate, [&](void* context) {
    // The sink is a local of the lambda, so its address is good only during the call that gets it.
    // The outcome comes through the sink's function, which is bound at compile time to
    // onSearchReportsFinished.
    tagOLIFSearchSink_t sink{
        context, &DEZUVSearchFinishedSink<DEZUVDiagMgr, &DEZUVDiagMgr::find, &DEZUVDiagMgr::onSearchReportsFinished>,
        nullptr};
    return OLDiagReportBeginSearchReports(&v, &u, DEZUVDateToRecord32(beginTime), DEZUVDateToRecord32(endTime),
                                          recvCnt, &sink);
  });
}

bool DEZUVDiagMgr::nextSearchReports() {
  return m_searchReports.next([] { return OLDiagReportNextSearchReports(); });
}

bool DEZUVDiagMgr::endSearchReports() {
  // With no search open there is nothing to end and the answer is true, so a caller need not ask
  // first.
  if (!m_searchReports.isOpen()) return true;
  const int rc = OLDiagReportEndSearchReports();
  // The slot is cleared whatever the logic answered; a failure still reaches the caller as false.
  m_searchReports.clear();
  return rc == 0;
}

bool DEZUVDiagMgr::hasSearchReportsRet(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle) {
  // True says only that the held search was made for this pair. It may have found nothing, so the
  // count can still be 0.
  return SearchParams(unit, vehicle, nullptr, nullptr);
}

int DEZUVDiagMgr::getSearchReportsCnt(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle) {
  // 0 stands for a search of another pair, a failed call and an empty result alike;
  // hasSearchReportsRet tells the first from the last.
  if (!hasSearchReportsRet(unit, vehicle)) return 0;
  int32_t n = 0;
  return OLDiagReportGetSearchReportsCnt(&n) == 0 ? n : 0;
}

bool DEZUVDiagMgr::getsearchReportsInfo(DEZUVDiagReportInfo* info, const _DEZUVUuid_t& unit, int atIdx,
                                        const _DEZUVUuid_t& vehicle) {
  // The pair is tested before the read, because the call below is given only an index. The range
  // of atIdx is not tested here.
  if (!hasSearchReportsRet(unit, vehicle)) return false;
  return ReadInto<tagOLDiagReportInfo_t>(
      info, [&](tagOLDiagReportInfo_t* r) { return OLDiagReportGetSearchReportsInfo(atIdx, r); },
      DEZUVDiagReportInfoFromRecord);
}

DEZUVDate DEZUVDiagMgr::getSearchReportsLastTime(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle) {
  if (!hasSearchReportsRet(unit, vehicle)) return std::nullopt;
  int32_t seconds = 0;
  if (OLDiagReportGetSearchReportsLastTime(&seconds) != 0) return std::nullopt;
  return DEZUVDateFromRecord(seconds);
}

// Gives back the bound the search was asked for, not the time of a report it found.
DEZUVDate DEZUVDiagMgr::getSearchReportsParamBeginTime(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle) {
  int32_t begin = 0;
  if (!SearchParams(unit, vehicle, &begin, nullptr)) return std::nullopt;
  return DEZUVDateFromRecord(begin);
}

DEZUVDate DEZUVDiagMgr::getSearchReportsParamEndTime(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& vehicle) {
  int32_t end = 0;
  if (!SearchParams(unit, vehicle, nullptr, &end)) return std::nullopt;
  return DEZUVDateFromRecord(end);
}

// The report comes first here but last in the logic's call, after the vehicle and the unit. The
// download has a slot of its own, apart from the search's.
bool DEZUVDiagMgr::beginDownloadReport(const _DEZUVUuid_t& report, const _DEZUVUuid_t& vehicle,
                                       const _DEZUVUuid_t& unit, DEZUVSearchDelegate* delegate) {
  if (delegate == nullptr) return false;
  const _taguuid_t v = DEZUVUuidToRecord(vehicle);
  const _taguuid_t u = DEZUVUuidToRecord(unit);
  const _taguuid_t r = DEZUVUuidToRecord(report);
  return m_downloadReport.begin(delegate, [&](void* context) {
    tagOLIFSearchSink_t sink{
        context, &DEZUVSearchFinishedSink<DEZUVDiagMgr, &DEZUVDiagMgr::find, &DEZUVDiagMgr::onDownloadReportFinished>,
        nullptr};
    return OLDiagReportBeginDownloadReport(&v, &u, &r, &sink);
  });
}

bool DEZUVDiagMgr::endDownloadReport() {
  return m_downloadReport.end([] { return OLDiagReportEndDownloadReport(); });
}

// ----- The related report

bool DEZUVDiagMgr::beginRelReport(const _DEZUVUuid_t& vehicle, const _DEZUVUuid_t& unit, const _DEZUVUuid_t& report) {
  // No slot or delegate is involved: the answer is the call's own result. The getRel methods below
  // take no report id, so they depend on this having opened the right report before them, and
  // endRelReport belongs after the last read.
  const _taguuid_t v = DEZUVUuidToRecord(vehicle);
  const _taguuid_t u = DEZUVUuidToRecord(unit);
  const _taguuid_t r = DEZUVUuidToRecord(report);
  return OLDiagReportBeginRelReport(&v, &u, &r) == 0;
}

bool DEZUVDiagMgr::endRelReport() { return OLDiagReportEndRelReport() == 0; }

std::shared_ptr<DEZUVDiagReportInfo> DEZUVDiagMgr::getRelReportInfo() {
  auto info = std::make_shared<DEZUVDiagReportInfo>();
  const bool ok = ReadInto<tagOLDiagReportInfo_t>(
      info.get(), [](tagOLDiagReportInfo_t* r) { return OLDiagReportGetRelReportInfo(r); },
      DEZUVDiagReportInfoFromRecord);
  // A failed read gives null and not an empty info, so callers must test the pointer.
  return ok ? info : nullptr;
}

bool DEZUVDiagMgr::setRelReportTitle(const DEZUVText& title) {
  // Room for 32 UTF-16 units, zeroed so that whatever the text leaves unwritten reads as its end.
  char16_t units[32] = {};
  DEZUVTextToRecord(title, units);
  return OLDiagReportSetRelReportTitle(units) == 0;
}

int DEZUVDiagMgr::getRelModeReportItemCntByParentItemId(uint32_t parentItemId) {
  // This and the reads below use the same helpers as the current report's getters and differ only
  // in the logic function handed over, so a change to a helper shows in both kinds of report.
  return LineCount(OLDiagReportGetRelModeReportItemCntByParentItemId, parentItemId);
}

std::shared_ptr<DEZUVDiagModeItemValue> DEZUVDiagMgr::getRelModeReportItemValueByParentItemId(uint32_t parentItemId,
                                                                                              int idx) {
  return Line(OLDiagReportGetRelModeReportItemValueByParentItemId, parentItemId, idx);
}

bool DEZUVDiagMgr::isRelModeReportOK() { return Flag(OLDiagReportIsRelModeReportOK); }

int DEZUVDiagMgr::getRelTraceReportSpendMilliSecond() { return Number(OLDiagReportGetRelTraceReportSpendMilliSecond); }

int DEZUVDiagMgr::getRelTraceReportCheckItemCnt() { return Number(OLDiagReportGetRelTraceReportCheckItemCnt); }

bool DEZUVDiagMgr::getRelTraceReportCheckItem(DEZUVMonitorItem* item, int idx) {
  return CheckItem(OLDiagReportGetRelTraceReportCheckItemAtIdx, item, idx);
}

bool DEZUVDiagMgr::getRelTraceReportItemFirstValue(DEZUVMonitorItemValue* value, uint32_t itemId) {
  return ItemValue(OLDiagReportGetRelTraceReportItemFirstValue, value, itemId);
}

bool DEZUVDiagMgr::getRelTraceReportItemLastValue(DEZUVMonitorItemValue* value, uint32_t itemId) {
  return ItemValue(OLDiagReportGetRelTraceReportItemLastValue, value, itemId);
}

std::shared_ptr<DEZUVMonitorValueSamples> DEZUVDiagMgr::getRelTraceReportItemAllValueByItemId(uint32_t itemId) {
  return Series(OLDiagReportGetRelTraceReportItemAllValue, itemId);
}

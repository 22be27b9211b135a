// The diagnosis manager's creation and the deliveries of its requests.
#include "client/facade/DEZUVDiagMgr.h"

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVOutcomeSinks.h"

DEZUVDiagMgr::DEZUVDiagMgr() = default;

// The returned shared pointer keeps the manager alive until the calling sink is done with it, even
// if its owner lets go on another thread meanwhile. It can be empty, so each sink tests it first.
std::shared_ptr<DEZUVDiagMgr> DEZUVDiagMgr::find() { return DEZUVGlobalMgr::peekManager(&DEZUVGlobalMgr::diagMgr); }

// ----- The check's and the clearing's callbacks: they run on the vehicle
// core's thread while it reports, so they copy what the main thread needs
// and post it, nothing more.

void DEZUVDiagMgr::checkModeBeginSink(void* context, const char16_t* text) {
  // The text is copied into the record before this callback returns, because the pointer is not
  // valid afterwards.
  if (std::shared_ptr<DEZUVDiagMgr> mgr = find()) mgr->onCheckModeUnitBegin(DEZUVDiagDelegateRetMake(context, text));
}

void DEZUVDiagMgr::checkModeStepSink(void* context, const char16_t* text, int percent) {
  std::shared_ptr<DEZUVDiagMgr> mgr = find();
  if (!mgr) return;
  _DEZUVDiagDelegateRet_t ret = DEZUVDiagDelegateRetMake(context, text);
  // Set after the make call, which zeroes every field except the id and the text.
  ret.finishedPercent = percent;
  mgr->onCheckModeUnitStep(ret);
}

void DEZUVDiagMgr::checkTraceBeginSink(void* context) {
  // With no text passed, the record carries just the request id and an empty step text.
  if (std::shared_ptr<DEZUVDiagMgr> mgr = find()) mgr->onCheckTraceUnitBegin(DEZUVDiagDelegateRetMake(context));
}

void DEZUVDiagMgr::checkTraceStepSink(void* context) {
  if (std::shared_ptr<DEZUVDiagMgr> mgr = find()) mgr->onCheckTraceUnitStep(DEZUVDiagDelegateRetMake(context));
}

void DEZUVDiagMgr::checkFinishedSink(void* context, int result, const _taguuid_t* reportId) {
  std::shared_ptr<DEZUVDiagMgr> mgr = find();
  if (!mgr) return;
  _DEZUVDiagDelegateRet_t ret = DEZUVDiagDelegateRetMake(context);
  ret.result = result;
  // A null pointer leaves the all-zero id from the make call, which the listener reads as no
  // report.
  if (reportId != nullptr) ret.reportId = *reportId;
  mgr->onCheckUnitFinished(ret);
}

void DEZUVDiagMgr::clearTCFinishedSink(void* context, int result, const _taguuid_t* reportId) {
  (void)reportId;  // a clearing makes no report
  std::shared_ptr<DEZUVDiagMgr> mgr = find();
  if (!mgr) return;
  _DEZUVDiagDelegateRet_t ret = DEZUVDiagDelegateRetMake(context);
  ret.result = result;
  mgr->onClearTCFinished(ret);
}

// ----- Posting and delivering

void DEZUVDiagMgr::onCheckModeUnitBegin(const _DEZUVDiagDelegateRet_t& ret) {
  // Only a weak reference goes with the outcome, so a waiting delivery does not by itself own the
  // manager. weak_from_this() gives an empty reference unless a shared_ptr owns this object.
  DEZUVPostOutcome(weak_from_this(), &DEZUVDiagMgr::procCheckModeUnitBegin, ret);
}

void DEZUVDiagMgr::procCheckModeUnitBegin(const _DEZUVDiagDelegateRet_t& ret) {
  // Tested here on the main thread rather than in the sink, since the request may be ended or
  // replaced while the outcome waits. If the slot has moved on to id 7, a late outcome with id 6
  // stops here. The open test is needed as well, because a matching id does not prove that a
  // delegate is still set.
  if (!m_checkUnit.isCurrent(ret.requestId) || !m_checkUnit.isOpen()) return;
  m_checkUnit.delegate()->onModeDiagBegined(DEZUVTextFromRecord(ret.stepText));
}

void DEZUVDiagMgr::onCheckModeUnitStep(const _DEZUVDiagDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVDiagMgr::procCheckModeUnitStep, ret);
}

void DEZUVDiagMgr::procCheckModeUnitStep(const _DEZUVDiagDelegateRet_t& ret) {
  if (!m_checkUnit.isCurrent(ret.requestId) || !m_checkUnit.isOpen()) return;
  // The percentage is handed on exactly as the vehicle core reported it, with no clamping to
  // 0..100.
  m_checkUnit.delegate()->onModeDiagStepd(DEZUVTextFromRecord(ret.stepText), ret.finishedPercent);
}

void DEZUVDiagMgr::onCheckTraceUnitBegin(const _DEZUVDiagDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVDiagMgr::procCheckTraceUnitBegin, ret);
}

void DEZUVDiagMgr::procCheckTraceUnitBegin(const _DEZUVDiagDelegateRet_t& ret) {
  if (!m_checkUnit.isCurrent(ret.requestId) || !m_checkUnit.isOpen()) return;
  m_checkUnit.delegate()->onTraceDiagBegin();
}

void DEZUVDiagMgr::onCheckTraceUnitStep(const _DEZUVDiagDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVDiagMgr::procCheckTraceUnitStep, ret);
}

void DEZUVDiagMgr::procCheckTraceUnitStep(const _DEZUVDiagDelegateRet_t& ret) {
  if (!m_checkUnit.isCurrent(ret.requestId) || !m_checkUnit.isOpen()) return;
  // No values travel with this call; the listener has to fetch them through the manager's
  // current-report getters.
  m_checkUnit.delegate()->onTraceDiagUpdate();
}

void DEZUVDiagMgr::onCheckUnitFinished(const _DEZUVDiagDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVDiagMgr::procCheckUnitFinished, ret);
}

void DEZUVDiagMgr::procCheckUnitFinished(const _DEZUVDiagDelegateRet_t& ret) {
  if (!m_checkUnit.isCurrent(ret.requestId) || !m_checkUnit.isOpen()) return;
  // The slot is left open after this call, so the listener's owner still has to end the check
  // through endCheckUnit.
  m_checkUnit.delegate()->onFinished(ret.result, DEZUVUuidFromRecord(ret.reportId));
}

void DEZUVDiagMgr::onClearTCFinished(const _DEZUVDiagDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVDiagMgr::procClearTCFinished, ret);
}

void DEZUVDiagMgr::procClearTCFinished(const _DEZUVDiagDelegateRet_t& ret) {
  // Clearing has a slot of its own, so its ids are compared with m_clearTC and never with the
  // check's slot.
  if (!m_clearTC.isCurrent(ret.requestId) || !m_clearTC.isOpen()) return;
  // The listener type is shared with checks, so a clearing fills the report argument with a fixed
  // zero id.
  m_clearTC.delegate()->onFinished(ret.result, _DEZUVUuid_t{});
}

void DEZUVDiagMgr::onSearchUnitsFinished(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVDiagMgr::procSearchUnitsFinished, ret);
}

// There is no id test here, unlike in the check deliveries: the slot gets the whole record,
// request id included, and holds the current id and delegate to compare it with.
void DEZUVDiagMgr::procSearchUnitsFinished(const _DEZUVSearchDelegateRet_t& ret) { m_searchUnits.deliverFinished(ret); }

void DEZUVDiagMgr::onDownloadUnitFinished(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVDiagMgr::procDownloadUnitFinished, ret);
}

void DEZUVDiagMgr::procDownloadUnitFinished(const _DEZUVSearchDelegateRet_t& ret) {
  m_downloadUnit.deliverFinished(ret);
}

void DEZUVDiagMgr::onSearchReportsFinished(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVDiagMgr::procSearchReportsFinished, ret);
}

void DEZUVDiagMgr::procSearchReportsFinished(const _DEZUVSearchDelegateRet_t& ret) {
  // Each search or download kind must go to its own slot, since the record holds an id but nothing
  // that tells which kind of request it belongs to.
  m_searchReports.deliverFinished(ret);
}

void DEZUVDiagMgr::onDownloadReportFinished(const _DEZUVSearchDelegateRet_t& ret) {
  DEZUVPostOutcome(weak_from_this(), &DEZUVDiagMgr::procDownloadReportFinished, ret);
}

void DEZUVDiagMgr::procDownloadReportFinished(const _DEZUVSearchDelegateRet_t& ret) {
  m_downloadReport.deliverFinished(ret);
}

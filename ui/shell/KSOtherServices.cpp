/*
 * Builds a table of callables that forward to the global manager, and keeps one such table for the
 * whole process. Pages call through shared(), and the manager is looked up inside each callable at
 * the time of the call, not when the table is built.
 */
#include "ui/shell/KSOtherServices.h"

#include "client/facade/DEZUVDataChunnelLogRecord.h"
#include "client/facade/DEZUVGlobalMgr.h"

namespace {
// Fetched anew for every call, so no entry of the table holds on to a manager instance.
std::shared_ptr<DEZUVGlobalMgr> g() { return DEZUVGlobalMgr::getInstance(); }
}  // namespace

// The table is made on first use and returned by mutable reference: an entry replaced here is what
// every later caller of shared() gets.
KSOtherServices& KSOtherServices::shared()
{
    static KSOtherServices services = facade();
    return services;
}

// Returns a separate table each time, so assigning its result to shared() puts back all the
// forwarding calls. An entry left unset would throw std::bad_function_call when invoked, so a new
// member of the struct needs its line here too.
KSOtherServices KSOtherServices::facade()
{
    KSOtherServices s;
    s.isScreenLongLight = [] { return g()->isScreenLongLight(); };
    s.setScreenLongLight = [](bool on) { g()->setScreenLongLight(on); };
    s.isShakeChangeSkin = [] { return g()->isShakeChangeSkin(); };
    s.setShakeChangeSkin = [](bool on) { g()->setShakeChangeSkin(on); };
    s.isWarnVoiceTishi = [] { return g()->isWarnVoiceTishi(); };
    s.setWarnVoiceTishi = [](bool on) { g()->setWarnVoiceTishi(on); };
    s.isWarnTishiContentSpeak = [] { return g()->isWarnTishiContentSpeak(); };
    s.setWarnTishiContentSpeak = [](bool on) { g()->setWarnTishiContentSpeak(on); };
    s.isDeviceConnectedSucTishiSpeak = [] { return g()->isDeviceConnectedSucTishiSpeak(); };
    s.setDeviceConnectedSucTishiSpeak = [](bool on) { g()->setDeviceConnectedSucTishiSpeak(on); };

    s.dataChunnelLogEnable = [](bool on) { return g()->dataChunnelLogEnable(on); };
    s.dataChunnelLogIsEnabled = [] { return g()->dataChunnelLogIsEnabled(); };
    s.dataChunnelLogBeginIter = [] { return g()->dataChunnelLogBeginIter(); };
    s.dataChunnelLogEndIter = [] { return g()->dataChunnelLogEndIter(); };
    s.dataChunnelLogGetRecordCount = [] { return g()->dataChunnelLogGetRecordCount(); };
    s.dataChunnelLogGetRecord = [](DEZUVDataChunnelLogRecord* r, int i) { return g()->dataChunnelLogGetRecord(r, i); };
    s.dataChunnelLogGetRecordFilePathByRecord = [](const DEZUVDataChunnelLogRecord* r) {
        return g()->dataChunnelLogGetRecordFilePathByRecord(r);
    };
    s.dataChunnelLogDelRecord = [](const DEZUVDataChunnelLogRecord* r) { return g()->dataChunnelLogDelRecord(r); };
    s.dataChunnelLogDelAllRecord = [] { return g()->dataChunnelLogDelAllRecord(); };
    return s;
}

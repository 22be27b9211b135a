/*
 * Directs the request to the warning sink's WarnDownloadMyUnits; the base template supplies the
 * rest.
 */
#include "online/core/net/COLCBNActionWarningDownloadMyUnits.h"

#include "online/core/net/IOLCBNMgrSinkWarn.h"

int COLCBNActionWarningDownloadMyUnits::Request()
{
    return SendTo(&IOLCBNMgrSink::GetWarnSink, &IOLCBNMgrSinkWarn::WarnDownloadMyUnits);
}

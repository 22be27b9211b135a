/*
 * Directs the request to the warning sink's DownloadWarnUnit; the rest is inherited.
 */
#include "online/core/net/COLCBNActionWarningDownloadUnit.h"

#include "online/core/net/IOLCBNMgrSinkWarn.h"

int COLCBNActionWarningDownloadUnit::Request()
{
    return SendTo(&IOLCBNMgrSink::GetWarnSink, &IOLCBNMgrSinkWarn::DownloadWarnUnit);
}

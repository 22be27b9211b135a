/*
 * Directs the request to the warning sink's SearchWarnUnit; the rest is inherited.
 */
#include "online/core/net/COLCBNActionWarningSearchUnit.h"

#include "online/core/net/IOLCBNMgrSinkWarn.h"

int COLCBNActionWarningSearchUnit::Request()
{
    return SendTo(&IOLCBNMgrSink::GetWarnSink, &IOLCBNMgrSinkWarn::SearchWarnUnit);
}

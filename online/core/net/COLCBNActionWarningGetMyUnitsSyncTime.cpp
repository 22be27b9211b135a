/*
 * Directs the request to the warning sink's WarnGetMyUnitsSyncTime; the rest is inherited.
 */
#include "online/core/net/COLCBNActionWarningGetMyUnitsSyncTime.h"

#include "online/core/net/IOLCBNMgrSinkWarn.h"

int COLCBNActionWarningGetMyUnitsSyncTime::Request()
{
    return SendTo(&IOLCBNMgrSink::GetWarnSink, &IOLCBNMgrSinkWarn::WarnGetMyUnitsSyncTime);
}

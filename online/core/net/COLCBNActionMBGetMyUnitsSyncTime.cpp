/*
 * Asks for the list's change time through the MB sink's VIGetMyUnitsSyncTime.
 */
#include "online/core/net/COLCBNActionMBGetMyUnitsSyncTime.h"

#include "online/core/net/IOLCBNMgrSinkMB.h"

int COLCBNActionMBGetMyUnitsSyncTime::Request()
{
    return SendTo(&IOLCBNMgrSink::GetMBSink, &IOLCBNMgrSinkMB::VIGetMyUnitsSyncTime);
}

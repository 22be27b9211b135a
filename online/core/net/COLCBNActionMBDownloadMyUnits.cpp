/*
 * Requests the account's meter-board list through the MB sink's VIDownloadMyUnits.
 */
#include "online/core/net/COLCBNActionMBDownloadMyUnits.h"

#include "online/core/net/IOLCBNMgrSinkMB.h"

int COLCBNActionMBDownloadMyUnits::Request()
{
    return SendTo(&IOLCBNMgrSink::GetMBSink, &IOLCBNMgrSinkMB::VIDownloadMyUnits);
}

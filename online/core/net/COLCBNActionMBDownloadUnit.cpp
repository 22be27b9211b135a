/*
 * Hands a unit file download to the MB sink's DownloadMBUnit.
 */
#include "online/core/net/COLCBNActionMBDownloadUnit.h"

#include "online/core/net/IOLCBNMgrSinkMB.h"

int COLCBNActionMBDownloadUnit::Request()
{
    return SendTo(&IOLCBNMgrSink::GetMBSink, &IOLCBNMgrSinkMB::DownloadMBUnit);
}

/*
 * Hands a unit picture download to the MB sink's DownloadMBUnitPic.
 */
#include "online/core/net/COLCBNActionMBDownloadUnitPic.h"

#include "online/core/net/IOLCBNMgrSinkMB.h"

int COLCBNActionMBDownloadUnitPic::Request()
{
    return SendTo(&IOLCBNMgrSink::GetMBSink, &IOLCBNMgrSinkMB::DownloadMBUnitPic);
}

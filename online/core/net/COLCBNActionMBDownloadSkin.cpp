/*
 * Hands a skin file download to the MB sink's DownLoadSkin.
 */
#include "online/core/net/COLCBNActionMBDownloadSkin.h"

#include "online/core/net/IOLCBNMgrSinkMB.h"

int COLCBNActionMBDownloadSkin::Request()
{
    return SendTo(&IOLCBNMgrSink::GetMBSink, &IOLCBNMgrSinkMB::DownLoadSkin);
}

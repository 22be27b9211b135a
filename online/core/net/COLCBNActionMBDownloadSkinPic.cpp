/*
 * Hands a skin picture download to the MB sink's DownloadSkinPic.
 */
#include "online/core/net/COLCBNActionMBDownloadSkinPic.h"

#include "online/core/net/IOLCBNMgrSinkMB.h"

int COLCBNActionMBDownloadSkinPic::Request()
{
    return SendTo(&IOLCBNMgrSink::GetMBSink, &IOLCBNMgrSinkMB::DownloadSkinPic);
}

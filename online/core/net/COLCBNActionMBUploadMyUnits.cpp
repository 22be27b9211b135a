/*
 * Passes the account's meter-board list to VIUploadMyUnits through SendList.
 */
#include "online/core/net/COLCBNActionMBUploadMyUnits.h"

#include "online/core/net/IOLCBNMgrSinkMB.h"

int COLCBNActionMBUploadMyUnits::Request()
{
    return SendList(&IOLCBNMgrSink::GetMBSink, &IOLCBNMgrSinkMB::VIUploadMyUnits);
}

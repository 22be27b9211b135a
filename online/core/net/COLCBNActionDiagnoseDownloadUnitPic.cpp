/*
 * Passes the diagnosis sink's getter and its unit picture download operation to SendTo.
 */
#include "online/core/net/COLCBNActionDiagnoseDownloadUnitPic.h"

#include "online/core/net/IOLCBNMgrSinkDiag.h"

int COLCBNActionDiagnoseDownloadUnitPic::Request()
{
    return SendTo(&IOLCBNMgrSink::GetDiagSink, &IOLCBNMgrSinkDiag::DownloadDiagUnitPic);
}

/*
 * Passes the diagnosis sink's getter and its unit download operation to SendTo.
 */
#include "online/core/net/COLCBNActionDiagnoseDownloadUnit.h"

#include "online/core/net/IOLCBNMgrSinkDiag.h"

int COLCBNActionDiagnoseDownloadUnit::Request()
{
    return SendTo(&IOLCBNMgrSink::GetDiagSink, &IOLCBNMgrSinkDiag::DownloadDiagUnit);
}

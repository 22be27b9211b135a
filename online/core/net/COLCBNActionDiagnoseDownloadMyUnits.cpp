/*
 * Passes the diagnosis sink's getter and its own-units download operation to SendTo.
 */
#include "online/core/net/COLCBNActionDiagnoseDownloadMyUnits.h"

#include "online/core/net/IOLCBNMgrSinkDiag.h"

int COLCBNActionDiagnoseDownloadMyUnits::Request()
{
    return SendTo(&IOLCBNMgrSink::GetDiagSink, &IOLCBNMgrSinkDiag::DiagDownloadMyUnits);
}

/*
 * Passes the account's list to the diagnosis sink's DiagUploadMyUnits through SendList.
 */
#include "online/core/net/COLCBNActionDiagnoseUploadMyUnits.h"

#include "online/core/net/IOLCBNMgrSinkDiag.h"

int COLCBNActionDiagnoseUploadMyUnits::Request()
{
    return SendList(&IOLCBNMgrSink::GetDiagSink, &IOLCBNMgrSinkDiag::DiagUploadMyUnits);
}

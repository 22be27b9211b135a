/*
 * Passes the diagnosis sink's getter and its own-units sync time operation to SendTo.
 */
#include "online/core/net/COLCBNActionDiagnoseGetMyUnitsSyncTime.h"

#include "online/core/net/IOLCBNMgrSinkDiag.h"

int COLCBNActionDiagnoseGetMyUnitsSyncTime::Request()
{
    return SendTo(&IOLCBNMgrSink::GetDiagSink, &IOLCBNMgrSinkDiag::DiagGetMyUnitsSyncTime);
}

/*
 * Hands one search page to the diagnosis sink's SearchDiagUnit through SendTo.
 */
#include "online/core/net/COLCBNActionDiagnoseSearchUnit.h"

#include "online/core/net/IOLCBNMgrSinkDiag.h"

int COLCBNActionDiagnoseSearchUnit::Request()
{
    return SendTo(&IOLCBNMgrSink::GetDiagSink, &IOLCBNMgrSinkDiag::SearchDiagUnit);
}

/*
 * Directs the request to the warning sink's WarnUploadMyUnits, through SendList instead of SendTo.
 */
#include "online/core/net/COLCBNActionWarningUploadMyUnits.h"

#include "online/core/net/IOLCBNMgrSinkWarn.h"

int COLCBNActionWarningUploadMyUnits::Request()
{
    return SendList(&IOLCBNMgrSink::GetWarnSink, &IOLCBNMgrSinkWarn::WarnUploadMyUnits);
}

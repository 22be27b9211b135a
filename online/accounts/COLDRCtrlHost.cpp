/*
 * Answers from whatever controller OLPeekCtrl returns at the moment of the call; no pointer is
 * kept between calls, so an answer can change from one call to the next.
 */
#include "online/accounts/COLDRCtrlHost.h"

#include "online/core/COLMgrCtrl.h"
#include "online/core/IOLCBSMgrSink.h"

Obd2Core::ICtrl* COLDRCtrlHost::GetCoreCtrl()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetCoreCtrl() : nullptr;
}

int COLDRCtrlHost::IsOnline()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->IsOnline() : 0;
}

IOLCBSMgrSinkDriveRecord* COLDRCtrlHost::GetStoDriveRecord()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    // A controller may have no storage yet still exist, so each step has its own null test.
    IOLCBSMgrSink* sto = ctrl != nullptr ? ctrl->GetStorage() : nullptr;
    return sto != nullptr ? sto->GetStoCtrlDriveRecord() : nullptr;
}

IOLCBSMgrSinkFuel* COLDRCtrlHost::GetStoFuel()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    IOLCBSMgrSink* sto = ctrl != nullptr ? ctrl->GetStorage() : nullptr;
    return sto != nullptr ? sto->GetStoCtrlFuel() : nullptr;
}

COLDRCtrlHost* COLDRCtrlHost::Get()
{
    // Built at the first call and owned by the function: callers must not delete it.
    static COLDRCtrlHost host;
    return &host;
}

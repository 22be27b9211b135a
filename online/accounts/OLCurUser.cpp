/*
 * Looks the controller up afresh on every call and passes on what it holds at that moment,
 * answering null as soon as a link in the chain is missing.
 */
#include "online/accounts/OLCurUser.h"

#include "online/core/COLMgrCtrl.h"
#include "online/core/IOLCBSMgrSink.h"

IOLCBSMgrSinkUser* OLCurUserStorage()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    IOLCBSMgrSink* sto = ctrl != nullptr ? ctrl->GetStorage() : nullptr;
    return sto != nullptr ? sto->GetStoCtrlUser() : nullptr;
}

const char16_t* OLCurAccountName()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetCurAccountName() : nullptr;
}

IOLIFGobalSink* OLCurGlobalSink()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetGlobalSink() : nullptr;
}

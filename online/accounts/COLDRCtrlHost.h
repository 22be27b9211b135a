#pragma once
// The drive-record host over the running controller (OLPeekCtrl): every answer
// is null or 0 while there is no controller.
#include "online/accounts/IOLDRHost.h"

class COLDRCtrlHost final : public IOLDRHost {
public:
    Obd2Core::ICtrl* GetCoreCtrl() override;
    int IsOnline() override;
    IOLCBSMgrSinkDriveRecord* GetStoDriveRecord() override;
    IOLCBSMgrSinkFuel* GetStoFuel() override;

    // The one process-wide instance the factory hands to the managers.
    static COLDRCtrlHost* Get();
};

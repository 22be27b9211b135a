#pragma once
// What the drive-record and fuel managers and their workers take from the
// controller: the open account's vehicle core, whether the session is online,
// and the account storage's drive-record and fuel caches. The controller's
// own host reads them from the running controller; tests hand in their own.
class IOLCBSMgrSinkDriveRecord;
class IOLCBSMgrSinkFuel;

namespace Obd2Core {
class ICtrl;
}

class IOLDRHost {
public:
    virtual Obd2Core::ICtrl* GetCoreCtrl() = 0;
    // 1 while the account is logged in online.
    virtual int IsOnline() = 0;
    virtual IOLCBSMgrSinkDriveRecord* GetStoDriveRecord() = 0;
    virtual IOLCBSMgrSinkFuel* GetStoFuel() = 0;

protected:
    ~IOLDRHost() = default;
};

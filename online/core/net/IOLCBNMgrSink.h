#pragma once
// The back end of the cloud requests: the network bridge over the cloud
// client's function table, or the offline demo back end. The controller holds
// one; COLNetActionMgr starts and stops it; every request sends itself through
// the group sub-interface of its kind (IOLCBNMgrSinkUser.h ... IOLCBNMgrSinkNotify.h).
// The slot order is fixed for every back end. No data and no virtual destructor:
// whoever creates a back end deletes it through its own class.

class IOLCBNAction;
class IOLCBNMgrSinkUser;
class IOLCBNMgrSinkSample;
class IOLCBNMgrSinkMB;
class IOLCBNMgrSinkDiag;
class IOLCBNMgrSinkWarn;
class IOLCBNMgrSinkStat;
class IOLCBNMgrSinkGroup;
class IOLCBNMgrSinkNotify;

class IOLCBNMgrSink {
public:
    virtual int Start() = 0;                                       // 0
    virtual int Stop() = 0;                                        // 1: no request finishes after it
    virtual int Pause() = 0;                                       // 2
    virtual int Resume() = 0;                                      // 3
    virtual IOLCBNMgrSinkUser* GetUserSink() = 0;                  // 4
    virtual IOLCBNMgrSinkSample* GetSampleSink() = 0;              // 5
    virtual IOLCBNMgrSinkMB* GetMBSink() = 0;                      // 6
    virtual IOLCBNMgrSinkDiag* GetDiagSink() = 0;                  // 7
    virtual IOLCBNMgrSinkWarn* GetWarnSink() = 0;                  // 8
    virtual IOLCBNMgrSinkStat* GetStatSink() = 0;                  // 9
    virtual IOLCBNMgrSinkGroup* GetGroupSink() = 0;                // 10
    virtual IOLCBNMgrSinkNotify* GetNotifySink() = 0;              // 11
    virtual int SearchDeviceVersion(IOLCBNAction* request) = 0;    // 12
    virtual int DownloadDeviceSoftware(IOLCBNAction* request) = 0; // 13

protected:
    ~IOLCBNMgrSink() = default;
};

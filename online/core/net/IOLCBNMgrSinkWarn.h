#pragma once
// Back-end operations of group 5 (warning units). Slot i is entry i of the network
// table's tagOLCBNSinkWarnMgr_t; each takes the request as its only argument.

class IOLCBNAction;

class IOLCBNMgrSinkWarn {
public:
    virtual int SearchWarnUnit(IOLCBNAction* request) = 0;  // 0: IOLCBNActionWarnSearchUnit
    virtual int DownloadWarnUnitPic(IOLCBNAction* request) = 0;  // 1: IOLCBNActionOpaqueP2
    virtual int DownloadWarnUnit(IOLCBNAction* request) = 0;  // 2: IOLCBNActionWarnDownloadUnit
    virtual int UploadWarnUnitPic(IOLCBNAction* request) = 0;  // 3: IOLCBNActionOpaqueP2
    virtual int WarnGetMyUnitsSyncTime(IOLCBNAction* request) = 0;  // 4: IOLCBNActionWarnGetMyUnitsSyncTime
    virtual int WarnDownloadMyUnits(IOLCBNAction* request) = 0;  // 5: IOLCBNActionWarnDownloadMyUnits
    virtual int WarnUploadMyUnits(IOLCBNAction* request) = 0;  // 6: IOLCBNActionWarnUploadMyUnits

protected:
    ~IOLCBNMgrSinkWarn() = default;
};

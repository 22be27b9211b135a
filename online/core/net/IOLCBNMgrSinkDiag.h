#pragma once
// Back-end operations of group 4 (diagnosis units and reports). Slot i is entry i of the network
// table's tagOLCBNSinkDiagnoseMgr_t; each takes the request as its only argument.

class IOLCBNAction;

class IOLCBNMgrSinkDiag {
public:
    virtual int SearchDiagUnit(IOLCBNAction* request) = 0;  // 0: IOLCBNActionDiagSearchUnit
    virtual int DownloadDiagUnitPic(IOLCBNAction* request) = 0;  // 1: IOLCBNActionDiagDownloadUnitPic
    virtual int DownloadDiagUnit(IOLCBNAction* request) = 0;  // 2: IOLCBNActionDiagDownloadUnit
    virtual int UploadDiagUnitPic(IOLCBNAction* request) = 0;  // 3: IOLCBNActionOpaqueP2
    virtual int DiagGetMyUnitsSyncTime(IOLCBNAction* request) = 0;  // 4: IOLCBNActionDiagGetMyUnitsSyncTime
    virtual int DiagDownloadMyUnits(IOLCBNAction* request) = 0;  // 5: IOLCBNActionDiagDownloadMyUnits
    virtual int DiagUploadMyUnits(IOLCBNAction* request) = 0;  // 6: IOLCBNActionDiagUploadMyUnits
    virtual int UploadDiagReport(IOLCBNAction* request) = 0;  // 7: IOLCBNActionDiagUploadReport
    virtual int SearchDiagReport(IOLCBNAction* request) = 0;  // 8: IOLCBNActionDiagSearchReports
    virtual int DownloadDiagReport(IOLCBNAction* request) = 0;  // 9: IOLCBNActionDiagDownloadReport

protected:
    ~IOLCBNMgrSinkDiag() = default;
};

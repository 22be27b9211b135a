#pragma once
// Back-end operations of group 3 (meter boards and skins). Slot i is entry i of the network
// table's tagOLCBNSinkMBMgr_t; each takes the request as its only argument.

class IOLCBNAction;

class IOLCBNMgrSinkMB {
public:
    virtual int SearchSkin(IOLCBNAction* request) = 0;  // 0: IOLCBNActionMBSearchSkin
    virtual int DownloadSkinPic(IOLCBNAction* request) = 0;  // 1: IOLCBNActionMBDownloadSkinPic
    virtual int DownLoadSkin(IOLCBNAction* request) = 0;  // 2: IOLCBNActionMBDownLoadSkin
    virtual int SearchMBUnit(IOLCBNAction* request) = 0;  // 3: IOLCBNActionMBSearchUnit
    virtual int DownloadMBUnitPic(IOLCBNAction* request) = 0;  // 4: IOLCBNActionMBDownloadUnitPic
    virtual int DownloadMBUnit(IOLCBNAction* request) = 0;  // 5: IOLCBNActionMBDownloadUnit
    virtual int UploadMBUnitPic(IOLCBNAction* request) = 0;  // 6: IOLCBNActionMBUploadMyUnitPic
    virtual int VIGetMyUnitsSyncTime(IOLCBNAction* request) = 0;  // 7: IOLCBNActionMBGetMyUnitsSyncTime
    virtual int VIDownloadMyUnits(IOLCBNAction* request) = 0;  // 8: IOLCBNActionMBDownloadMyUnits
    virtual int VIUploadMyUnits(IOLCBNAction* request) = 0;  // 9: IOLCBNActionMBUploadMyUnits

protected:
    ~IOLCBNMgrSinkMB() = default;
};

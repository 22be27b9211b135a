#pragma once
// The network bridge for group 3 (meter boards and skins): a copy of its sub-table, one request
// operation per entry. Embedded in COLNetSinkWrapper.
#include "online/core/net/IOLCBNMgrSinkMB.h"
#include "online/core/net/OLCBNSinkMgr.h"

class COLNetSinkWrapperMB final : public IOLCBNMgrSinkMB {
public:
    COLNetSinkWrapperMB(const tagOLCBNSinkMBMgr_t& table, const void* owner) : m_table(table), m_pOwner(owner) {}

    int SearchSkin(IOLCBNAction* request) override;
    int DownloadSkinPic(IOLCBNAction* request) override;
    int DownLoadSkin(IOLCBNAction* request) override;
    int SearchMBUnit(IOLCBNAction* request) override;
    int DownloadMBUnitPic(IOLCBNAction* request) override;
    int DownloadMBUnit(IOLCBNAction* request) override;
    int UploadMBUnitPic(IOLCBNAction* request) override;
    int VIGetMyUnitsSyncTime(IOLCBNAction* request) override;
    int VIDownloadMyUnits(IOLCBNAction* request) override;
    int VIUploadMyUnits(IOLCBNAction* request) override;

private:
    const tagOLCBNSinkMBMgr_t m_table;
    const void* const m_pOwner;  // the bridge the calls belong to
};

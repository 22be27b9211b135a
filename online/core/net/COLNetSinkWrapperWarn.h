#pragma once
// The network bridge for group 5 (warning units): a copy of its sub-table, one request
// operation per entry. Embedded in COLNetSinkWrapper.
#include "online/core/net/IOLCBNMgrSinkWarn.h"
#include "online/core/net/OLCBNSinkMgr.h"

class COLNetSinkWrapperWarn final : public IOLCBNMgrSinkWarn {
public:
    COLNetSinkWrapperWarn(const tagOLCBNSinkWarnMgr_t& table, const void* owner) : m_table(table), m_pOwner(owner) {}

    int SearchWarnUnit(IOLCBNAction* request) override;
    int DownloadWarnUnitPic(IOLCBNAction* request) override;
    int DownloadWarnUnit(IOLCBNAction* request) override;
    int UploadWarnUnitPic(IOLCBNAction* request) override;
    int WarnGetMyUnitsSyncTime(IOLCBNAction* request) override;
    int WarnDownloadMyUnits(IOLCBNAction* request) override;
    int WarnUploadMyUnits(IOLCBNAction* request) override;

private:
    const tagOLCBNSinkWarnMgr_t m_table;
    const void* const m_pOwner;  // the bridge the calls belong to
};

#pragma once
// The network bridge for group 4 (diagnosis units and reports): a copy of its sub-table, one request
// operation per entry. Embedded in COLNetSinkWrapper.
#include "online/core/net/IOLCBNMgrSinkDiag.h"
#include "online/core/net/OLCBNSinkMgr.h"

class COLNetSinkWrapperDiag final : public IOLCBNMgrSinkDiag {
public:
    COLNetSinkWrapperDiag(const tagOLCBNSinkDiagnoseMgr_t& table, const void* owner) : m_table(table), m_pOwner(owner) {}

    int SearchDiagUnit(IOLCBNAction* request) override;
    int DownloadDiagUnitPic(IOLCBNAction* request) override;
    int DownloadDiagUnit(IOLCBNAction* request) override;
    int UploadDiagUnitPic(IOLCBNAction* request) override;
    int DiagGetMyUnitsSyncTime(IOLCBNAction* request) override;
    int DiagDownloadMyUnits(IOLCBNAction* request) override;
    int DiagUploadMyUnits(IOLCBNAction* request) override;
    int UploadDiagReport(IOLCBNAction* request) override;
    int SearchDiagReport(IOLCBNAction* request) override;
    int DownloadDiagReport(IOLCBNAction* request) override;

private:
    const tagOLCBNSinkDiagnoseMgr_t m_table;
    const void* const m_pOwner;  // the bridge the calls belong to
};

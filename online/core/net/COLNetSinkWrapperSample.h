#pragma once
// The network bridge for group 2 (drive tours): a copy of its sub-table, one request
// operation per entry. Embedded in COLNetSinkWrapper.
#include "online/core/net/IOLCBNMgrSinkSample.h"
#include "online/core/net/OLCBNSinkMgr.h"

class COLNetSinkWrapperSample final : public IOLCBNMgrSinkSample {
public:
    COLNetSinkWrapperSample(const tagOLCBNSinkSampleMgr_t& table, const void* owner) : m_table(table), m_pOwner(owner) {}

    int UploadSample(IOLCBNAction* request) override;
    int SearchSamples(IOLCBNAction* request) override;
    int DownloadSample(IOLCBNAction* request) override;

private:
    const tagOLCBNSinkSampleMgr_t m_table;
    const void* const m_pOwner;  // the bridge the calls belong to
};

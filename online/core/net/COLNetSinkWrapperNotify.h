#pragma once
// The network bridge for group 8 (notifications): a copy of its sub-table, one request
// operation per entry. Embedded in COLNetSinkWrapper.
#include "online/core/net/IOLCBNMgrSinkNotify.h"
#include "online/core/net/OLCBNSinkMgr.h"

class COLNetSinkWrapperNotify final : public IOLCBNMgrSinkNotify {
public:
    COLNetSinkWrapperNotify(const tagOLCBNSinkNotifyMgr_t& table, const void* owner) : m_table(table), m_pOwner(owner) {}

    int SearchNotify(IOLCBNAction* request) override;
    int NotifyRequest2(IOLCBNAction* request) override;

private:
    const tagOLCBNSinkNotifyMgr_t m_table;
    const void* const m_pOwner;  // the bridge the calls belong to
};

#pragma once
// The network bridge for group 6 (statistics): a copy of its sub-table, one request
// operation per entry. Embedded in COLNetSinkWrapper.
#include "online/core/net/IOLCBNMgrSinkStat.h"
#include "online/core/net/OLCBNSinkMgr.h"

class COLNetSinkWrapperStat final : public IOLCBNMgrSinkStat {
public:
    COLNetSinkWrapperStat(const tagOLCBNSinkStatMgr_t& table, const void* owner) : m_table(table), m_pOwner(owner) {}

    int GetFuelSamples(IOLCBNAction* request) override;
    int GetTourSamples(IOLCBNAction* request) override;

private:
    const tagOLCBNSinkStatMgr_t m_table;
    const void* const m_pOwner;  // the bridge the calls belong to
};

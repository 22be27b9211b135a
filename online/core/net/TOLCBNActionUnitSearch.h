#pragma once
// The shared part of the unit search requests (meter boards, skins, diagnosis
// and warning units): one page of the units the service shares, asked by offset,
// sort kind and count. A class of the family is
//
//   class COLCBNActionMBSearchSkin final
//       : public TOLCBNActionUnitSearch<IOLCBNActionMBSearchSkin, 0x30001, tagOLCBNUnitIdxWithPic_t> {
//       int Request() override;  // SendTo(&IOLCBNMgrSink::GetMBSink, &IOLCBNMgrSinkMB::SearchSkin)
//   };
//
// A failure code leaves no records and both counts 0. A success whose records
// cannot be copied is turned into -1, so a worker never takes a page that lost
// its records for a short one.
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

template <class TIface, int kKind, class TRecord>
class TOLCBNActionUnitSearch : public TOLCBNAction<TIface, kKind> {
public:
    // Slot 9.
    int SetParam(int offset, int sortType, int count) override
    {
        m_nOffset = offset;
        m_nSortType = sortType;
        m_nCount = count;
        return 0;
    }
    int GetOffset() override { return m_nOffset; }
    int GetSortType() override { return m_nSortType; }
    int GetCount() override { return m_nCount; }
    // Slot 13. A count below 1 or a null array is an empty page.
    int SetResult(int code, int total, int count, const TRecord* records) override
    {
        this->m_nRet = code;
        m_nTotal = 0;
        m_records.Free();
        if (code != 0) {
            return 0;
        }
        if (m_records.Assign(count, records) != 0) {
            this->m_nRet = -1;
            return -1;
        }
        m_nTotal = total;
        return 0;
    }
    int GetTotal() override { return m_nTotal; }
    int GetResultCount() override { return m_records.GetCount(); }
    const TRecord* GetResultByIdx(int index) override { return m_records.At(index); }

private:
    int m_nOffset = 0;
    int m_nSortType = 0;
    int m_nCount = 0;
    int m_nTotal = 0;
    TOLCBNList<TRecord> m_records;
};

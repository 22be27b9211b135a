#pragma once
// Pages through the shared skins: offset is the index of the first one wanted, count how many at most;
// sort kind 1 by time, 2 by downloads, 3 by recommendation.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionMBSearchSkin : public IOLCBNAction {
public:
    virtual int SetParam(int offset, int sortType, int count) = 0;  // 9
    virtual int GetOffset() = 0;  // 10
    virtual int GetSortType() = 0;  // 11
    virtual int GetCount() = 0;  // 12
    virtual int SetResult(int code, int total, int count, const tagOLCBNUnitIdxWithPic_t* records) = 0;  // 13
    virtual int GetTotal() = 0;  // 14
    virtual int GetResultCount() = 0;  // 15
    virtual const tagOLCBNUnitIdxWithPic_t* GetResultByIdx(int index) = 0;  // 16

protected:
    ~IOLCBNActionMBSearchSkin() = default;
};

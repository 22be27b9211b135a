#pragma once
// Pages through a service provider's bulletins published between two times
// (seconds since 1970): offset is the first bulletin wanted, count how many at
// most. Each bulletin comes back as a deep copy with its own picture names.
#include "online/core/net/IOLCBNActionGroupGetBulletins.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/OLCBNRecordHelpers.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionGroupGetBulletins final : public TOLCBNAction<IOLCBNActionGroupGetBulletins, 0x70004> {
public:
    COLCBNActionGroupGetBulletins() = default;

    int Request() override;
    int SetParam(int providerId, int offset, int count, int startTime, int endTime) override;
    int GetProviderID() override;
    int GetOffset() override;
    int GetCount() override;
    int GetStartTime() override;
    int GetEndTime() override;
    int SetResult(int code, int total, int count, const tagOLCBNSPBulletin_t* bulletins) override;
    int GetTotal() override;
    int GetResultCount() override;
    const tagOLCBNSPBulletin_t* GetResultByIdx(int index) override;

private:
    ~COLCBNActionGroupGetBulletins() override = default;

    int m_nProviderID = 0;
    int m_nOffset = 0;
    int m_nCount = 0;
    int m_nStartTime = 0;
    int m_nEndTime = 0;
    int m_nTotal = 0;
    TOLCBNDeepList<tagOLCBNSPBulletin_t, &OLCopyCBNBulletin, &OLFreeCBNBulletin> m_bulletins;
};

#pragma once
// The shared part of the my-units sync-time requests: the cloud's time of the
// last change of the account's own units of one kind (no parameters). The
// meter-board and diagnosis kinds answer 0 after a failure; the warning kind
// keeps whatever time the back end passed (kKeepTimeOnFailure), which its
// synchronisation worker reads even then.
#include "online/core/net/TOLCBNAction.h"

template <class TIface, int kKind, bool kKeepTimeOnFailure>
class TOLCBNActionMyUnitsSyncTime : public TOLCBNAction<TIface, kKind> {
public:
    // Slot 9.
    int SetResult(int code, int syncTime) override
    {
        this->m_nRet = code;
        m_nSyncTime = code == 0 || kKeepTimeOnFailure ? syncTime : 0;
        return 0;
    }
    int GetSyncTime() override { return m_nSyncTime; }

private:
    int m_nSyncTime = 0;
};

#pragma once
// The shared part of the my-units uploads: the account's whole list of own units
// of one kind, deep-copied by SetParam (the caller may free its list at once),
// answered with the cloud's new sync time (0 after a failure).
//
// The cloud replaces its list with the one sent, so a list that was never given,
// was null, or could not be copied (counts and arrays disagree, no memory) is
// never sent as an empty one: SendList finishes such a request at once with -4
// and no network call. A list the caller gives with no units is sent as it is.
#include "online/core/OLRecordConverters.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

template <class TIface, int kKind>
class TOLCBNActionMyUnitsUpload : public TOLCBNAction<TIface, kKind> {
public:
    // Slot 9. 0; -4 null or inconsistent list; -1 no memory (nothing kept then).
    int SetParam(const tagOLCBNMyUnits_t* myUnits) override
    {
        m_units.Free();
        m_nParamState = myUnits != nullptr ? m_units.Assign(myUnits) : -4;
        return m_nParamState;
    }
    const tagOLCBNMyUnits_t* GetMyUnits() override { return m_units.Get(); }
    // Slot 11.
    int SetResult(int code, int syncTime) override
    {
        this->m_nRet = code;
        m_nSyncTime = code == 0 ? syncTime : 0;
        return 0;
    }
    int GetSyncTime() override { return m_nSyncTime; }

protected:
    template <class TSink>
    int SendList(TSink* (IOLCBNMgrSink::*getSink)(), int (TSink::*operation)(IOLCBNAction*))
    {
        if (m_nParamState != 0) {
            this->m_nRet = -4;
            this->Finish();
            return -4;
        }
        return this->SendTo(getSink, operation);
    }

private:
    int m_nParamState = -4;  // no list given yet
    int m_nSyncTime = 0;
    TOLCBNDeepRecord<tagOLCBNMyUnits_t, OLCopyCBNMyUnits, OLFreeCBNMyUnits> m_units;
};

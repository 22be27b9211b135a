#pragma once
// The shared part of the my-units downloads: the account's whole list of own
// units of one kind, deep-copied from the back end's answer (the unit files it
// names are files the back end wrote; only their paths are copied).
//
// A failure code leaves the list empty (counts 0, arrays null); so does a null
// list with code 0. A list whose counts and arrays disagree, or that cannot be
// copied, turns the code into -1: an empty list would read as "the cloud holds
// no units" and let the synchronisation drop the local ones.
#include "online/core/OLRecordConverters.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

template <class TIface, int kKind>
class TOLCBNActionMyUnitsDownload : public TOLCBNAction<TIface, kKind> {
public:
    // Slot 9.
    int SetResult(int code, const tagOLCBNMyUnits_t* myUnits) override
    {
        this->m_nRet = code;
        m_units.Free();
        if (code != 0) {
            return 0;
        }
        if (m_units.Assign(myUnits) != 0) {
            this->m_nRet = -1;
            return -1;
        }
        return 0;
    }
    const tagOLCBNMyUnits_t* GetMyUnits() override { return m_units.Get(); }

private:
    TOLCBNDeepRecord<tagOLCBNMyUnits_t, OLCopyCBNMyUnits, OLFreeCBNMyUnits> m_units;
};

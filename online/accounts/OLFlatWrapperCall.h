#pragma once
// The one way every asynchronous flat function hands the caller's C record to
// the logic: a sink wrapper around a copy of the record, registered before the
// operation starts and removed again at once when the operation refuses.
//
// Single-shot operations (password change, commits) leave a started wrapper to
// itself: its final callback removes it. Begin/End pairs keep the wrapper's id
// in the pair's own variable; only the pair's End removes it.
#include "online/core/api/COLSinkWrapperMgr.h"

// op(TWrapper*) -> int. -4 for a null record; -7 when the flat interface is
// not initialised (no wrapper registry). On a refusal the wrapper is gone
// before this returns and the caller's callbacks are never called.
template <class TWrapper, class TRecord, class TOp>
int OLFlatSingleShot(const TRecord* record, TOp&& op, unsigned* startedId = nullptr)
{
    if (record == nullptr) {
        return -4;
    }
    COLSinkWrapperMgr* registry = OLGetSinkWrapperMgr();
    if (registry == nullptr) {
        return -7;
    }
    auto* wrapper = new TWrapper(record);
    unsigned id = wrapper->GetWrapperID();
    registry->AddSink(wrapper);
    int ret = op(wrapper);
    if (ret != 0) {
        registry->RemoveSink(id);
        return ret;
    }
    if (startedId != nullptr) {
        *startedId = id;
    }
    return 0;
}

// Begin of a pair: on success the pair variable takes the new wrapper's id; on
// a refusal it keeps its previous id (a running operation's End still removes
// its own wrapper).
template <class TWrapper, class TRecord, class TOp>
int OLFlatBegin(int* pairId, const TRecord* record, TOp&& op)
{
    if (pairId == nullptr) {
        return -4;
    }
    unsigned id = 0;
    int ret = OLFlatSingleShot<TWrapper>(record, static_cast<TOp&&>(op), &id);
    if (ret == 0) {
        *pairId = static_cast<int>(id);
    }
    return ret;
}

// End of a pair: op() -> int is the manager's End. When it answers 0 (or
// always, with removeAlways) the stored wrapper is removed and the variable
// set to 0; otherwise nothing is removed.
template <class TOp>
int OLFlatEnd(int* pairId, TOp&& op, bool removeAlways = false)
{
    if (pairId == nullptr) {
        return -4;
    }
    int ret = op();
    if (ret == 0 || removeAlways) {
        if (*pairId != 0) {
            OLRemoveSinkWrapper(static_cast<unsigned>(*pairId));
        }
        *pairId = 0;
    }
    return ret;
}

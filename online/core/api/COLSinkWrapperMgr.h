#pragma once
// The registry of request callback wrappers, one per process (created by
// OLGlobalInit, deleted by OLGlobalRelease). It owns its wrappers: removing
// one deletes it. Wrappers are added on the user interface's thread and
// remove themselves from "Obd2LogicMainThread", hence the registry's mutex.
#include "core/foundation/TObjectContainer.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "systemlib/system/systemapi.h"

struct COLSinkWrapperCompare {
    static bool IsMatch(const COLSinkWrapperBase* wrapper, unsigned id) { return wrapper->GetWrapperID() == id; }
};

class COLSinkWrapperMgr {
public:
    COLSinkWrapperMgr();
    // Frees the mutex, then deletes every wrapper still registered.
    ~COLSinkWrapperMgr();
    COLSinkWrapperMgr(const COLSinkWrapperMgr&) = delete;
    COLSinkWrapperMgr& operator=(const COLSinkWrapperMgr&) = delete;

    void AddSink(COLSinkWrapperBase* wrapper);
    // Deletes the first wrapper with that id; an unknown id does nothing.
    void RemoveSink(unsigned id);
    int IsHasSink(unsigned id);
    int GetSinkCount();

private:
    sysHandle m_hMutex;
    Obd2Core::TObjectContainer<COLSinkWrapperBase, unsigned, COLSinkWrapperCompare> m_sinks;
};

// The process's registry (null outside OLGlobalInit .. OLGlobalRelease).
void OLSetSinkWrapperMgr(COLSinkWrapperMgr* mgr);
COLSinkWrapperMgr* OLGetSinkWrapperMgr();
// RemoveSink on the process's registry, if any: the final callback of a
// self-removing wrapper ends with it.
void OLRemoveSinkWrapper(unsigned id);

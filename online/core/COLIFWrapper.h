#pragma once
// Base of every facade of the online logic, and the gate that keeps locked
// facade calls out of the managers while the controller rebuilds them.
//
// Process-wide gate state: the recursive interface mutex (created and freed
// by the flat interface), the number of locked calls in progress and the gate
// (0 open, 1 closing, 2 reloading). A locked call holds the mutex for its
// whole length; the controller changes the gate under the mutex and waits for
// the callers without it.
#include <atomic>

#include "systemlib/system/systemapi.h"

class COLMgrCtrl;

enum { OL_GATE_OPEN = 0, OL_GATE_CLOSING = 1, OL_GATE_RELOADING = 2 };

class COLIFWrapper {
public:
    explicit COLIFWrapper(COLMgrCtrl* ctrl) : m_pCtrl(ctrl) {}
    virtual ~COLIFWrapper() = default;
    COLIFWrapper(const COLIFWrapper&) = delete;
    COLIFWrapper& operator=(const COLIFWrapper&) = delete;

    // Scope of one locked call: locks the interface mutex and counts the
    // caller; the destructor uncounts and unlocks.
    class COLIFCaller {
    public:
        COLIFCaller();
        ~COLIFCaller();
        COLIFCaller(const COLIFCaller&) = delete;
        COLIFCaller& operator=(const COLIFCaller&) = delete;
        // True when the call may go on: the mutex exists and the gate is open.
        bool MayPass() const;

    private:
        sysHandle m_hMutex;
    };

    // The interface mutex: created when none exists; freed and cleared.
    static void CreateMutex();
    static void DestroyMutex();
    static sysHandle GetMutex();
    // Sets the gate under the interface mutex.
    static void SetGate(int gate);
    static int GetGate();
    static int GetCallerCount();

protected:
    COLMgrCtrl* m_pCtrl;
};

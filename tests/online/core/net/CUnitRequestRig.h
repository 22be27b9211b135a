#pragma once
// Runs unit and my-units requests the way the online workers send them: a
// request manager on a stand-in "Obd2LogicMainThread" over the network bridge
// and the scripted network table. The completion callback records what the
// request held when it came back; the request is released right after, so the
// test reads nothing from it afterwards.
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/COLNetCallRegistry.h"
#include "online/core/net/COLNetSinkWrapper.h"
#include "online/core/net/OLNewActionID.h"
#include "tests/online/core/net/CFakeNetTable.h"
#include "tests/online/core/net/CTestLogicThread.h"

class CUnitRequestRig {
public:
    using TInCallback = std::function<void(IOLCBNAction*)>;

    CUnitRequestRig()
        : m_bridge(m_fake.Table()), m_mgr(&m_bridge)
    {
        OLSetNetActionMgr(&m_mgr);
        m_logic.Run([this] { m_mgr.Start(); });
    }
    ~CUnitRequestRig()
    {
        m_logic.Run([this] { m_mgr.Stop(); });
        OLSetNetActionMgr(nullptr);
    }
    CUnitRequestRig(const CUnitRequestRig&) = delete;
    CUnitRequestRig& operator=(const CUnitRequestRig&) = delete;

    // Hands the request (parameters already set) to the manager on the logic
    // thread; inCallback runs inside its completion.
    void Add(IOLCBNAction* request, TInCallback inCallback)
    {
        auto* slot = new tagSlot_t{this, std::move(inCallback)};
        request->SetCallback(slot, &CUnitRequestRig::Completed);
        m_logic.Run([this, request] { m_mgr.AddAction(request); });
    }
    void Drain()
    {
        m_logic.Run([this] { m_mgr.DispatchFinished(); });
    }
    // Add, then the next logic turn. Answers the table's call the request made,
    // or an empty record (entry -1) when it made none.
    tagFakeNetCall_t Send(IOLCBNAction* request, TInCallback inCallback)
    {
        int before = m_fake.CallCount();
        Add(request, std::move(inCallback));
        Drain();
        std::vector<tagFakeNetCall_t> calls = m_fake.Calls();
        return static_cast<int>(calls.size()) > before ? calls.back() : tagFakeNetCall_t{};
    }

    CFakeNetTable& Fake() { return m_fake; }
    // Callbacks run so far, and how many of them ran off the logic thread.
    int Callbacks() const { return m_callbacks.load(); }
    int CallbacksOffThread() const { return m_offThread.load(); }
    int OpenCalls() const { return m_bridge.GetOpenCallCount(); }

private:
    struct tagSlot_t {
        CUnitRequestRig* rig;
        TInCallback inCallback;
    };
    static void Completed(void* param, IOLCBNAction* request)
    {
        auto* slot = static_cast<tagSlot_t*>(param);
        CUnitRequestRig* rig = slot->rig;
        if (std::this_thread::get_id() != rig->m_logic.GetId()) {
            rig->m_offThread.fetch_add(1);
        }
        if (slot->inCallback) {
            slot->inCallback(request);
        }
        delete slot;
        rig->m_callbacks.fetch_add(1);
    }

    CFakeNetTable m_fake;
    CTestLogicThread m_logic;
    COLNetSinkWrapper m_bridge;
    COLNetActionMgr m_mgr;
    std::atomic<int> m_callbacks{0};
    std::atomic<int> m_offThread{0};
};

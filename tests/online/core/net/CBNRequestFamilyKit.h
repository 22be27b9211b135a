#pragma once
// Runs request classes through the network bridge over the scripted table, one
// table row per case: the row makes the request and gives its parameters, scripts
// the entry's answer, checks the arguments the entry received (in order, while the
// request is still alive), and checks the getters inside the completion callback.
//
//   RunRow: AddAction on the logic thread -> the entry is called there, once ->
//   the answer is delivered at the next drain, on the logic thread, exactly once
//   -> no open network call is left.
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/COLNetCallRegistry.h"
#include "online/core/net/COLNetSinkWrapper.h"
#include "online/core/net/OLNewActionID.h"
#include "online/core/net/OLOnlineLoginQuery.h"
#include "tests/online/core/net/CFakeNetTable.h"
#include "tests/online/core/net/CTestLogicThread.h"
#include "tests/online/core/net/OLCBNSinkEntries.h"

using TNetArgs = std::vector<std::any>;

struct tagRequestRow_t {
    std::string name;
    int entry;
    int kind;
    // A new request with its parameters set.
    std::function<IOLCBNAction*()> make;
    // Scripts the entry's answer (CFakeNetTable::Script / ScriptCode).
    std::function<void(CFakeNetTable&)> script;
    // The entry's arguments, the request still pending.
    std::function<void(IOLCBNAction*, const TNetArgs&)> sent;
    // Getters inside the completion.
    std::function<void(IOLCBNAction*)> delivered;
};

// The argument at index i as its exact type (a wrong type fails the test).
template <class T>
T NetArg(const TNetArgs& args, size_t i)
{
    EXPECT_LT(i, args.size());
    if (i >= args.size()) {
        return T{};
    }
    const T* value = std::any_cast<T>(&args[i]);
    EXPECT_NE(value, nullptr) << "argument " << i << " is a " << args[i].type().name();
    return value != nullptr ? *value : T{};
}

// The request as the interface its workers use; null (and a failure) otherwise.
template <class TIface>
TIface* As(IOLCBNAction* request)
{
    auto* typed = dynamic_cast<TIface*>(request);
    EXPECT_NE(typed, nullptr);
    return typed;
}

inline _taguuid_t TestUuid(uint8_t fill)
{
    _taguuid_t id;
    SysMemSet(&id, fill, sizeof(id));
    return id;
}

// The kind the network table lists for an entry; 0 for none.
inline int KindOfEntry(int entry)
{
    int kind = 0;
#define KIND_OF_ENTRY(index, member, entryKind) \
    if ((index) == entry) {                     \
        kind = (entryKind);                     \
    }
    OLCBN_SINK_REQUEST_ENTRIES(KIND_OF_ENTRY)
#undef KIND_OF_ENTRY
    return kind;
}

inline bool SameBytes(const void* a, const void* b, size_t size)
{
    return a != nullptr && b != nullptr && SysMemCmp(a, b, size) == 0;
}

class CBNRequestFamilyTest : public ::testing::Test {
protected:
    static int AskOnline(int* out)
    {
        *out = s_online.load();
        return 0;
    }

    void SetUp() override
    {
        s_online.store(1);
        OLSetOnlineLoginedQuery(&AskOnline);
        m_bridge = std::make_unique<COLNetSinkWrapper>(m_fake.Table());
        m_mgr = std::make_unique<COLNetActionMgr>(m_bridge.get());
        OLSetNetActionMgr(m_mgr.get());
        m_logic.Run([this] { m_mgr->Start(); });
    }
    void TearDown() override
    {
        m_logic.Run([this] { m_mgr->Stop(); });
        m_mgr.reset();
        m_bridge.reset();
        OLSetNetActionMgr(nullptr);
        OLSetOnlineLoginedQuery(nullptr);
        EXPECT_EQ(COLNetCallRegistry::GetOpenCount(), 0);
    }

    struct tagDelivery_t {
        std::function<void(IOLCBNAction*)> check;
        std::atomic<int> callbacks{0};
        std::thread::id thread;
        int ret = 99;
    };
    static void Delivered(void* param, IOLCBNAction* request)
    {
        auto* d = static_cast<tagDelivery_t*>(param);
        d->thread = std::this_thread::get_id();
        d->ret = request->GetRet();
        if (d->check) {
            d->check(request);
        }
        d->callbacks.fetch_add(1);
    }

    void AddOnLogic(IOLCBNAction* request)
    {
        m_logic.Run([this, request] { m_mgr->AddAction(request); });
    }
    void Drain()
    {
        m_logic.Run([this] { m_mgr->DispatchFinished(); });
    }

    // Calls of request entries (the head entries 0-3 excluded).
    int RequestEntryCalls()
    {
        int n = 0;
        for (const tagFakeNetCall_t& call : m_fake.Calls()) {
            n += call.entry >= 4 ? 1 : 0;
        }
        return n;
    }

    void RunRow(const tagRequestRow_t& row)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KindOfEntry(row.entry), row.kind);
        if (row.script) {
            row.script(m_fake);
        } else {
            m_fake.ScriptCode(row.entry, 0);
        }
        IOLCBNAction* request = row.make();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->GetType(), row.kind);
        tagDelivery_t d;
        d.check = row.delivered;
        request->SetCallback(&d, &Delivered);

        int before = m_fake.CallCount(row.entry);
        AddOnLogic(request);
        ASSERT_EQ(m_fake.CallCount(row.entry), before + 1);
        const tagFakeNetCall_t call = m_fake.Calls().back();
        EXPECT_EQ(call.entry, row.entry);
        EXPECT_EQ(call.threadLabel, "Obd2LogicMainThread");
        if (row.sent) {
            row.sent(request, call.args);
        }
        EXPECT_EQ(d.callbacks.load(), 0);  // answered, but only delivered on the next turn
        Drain();
        EXPECT_EQ(d.callbacks.load(), 1);
        EXPECT_EQ(d.thread, m_logic.GetId());
        EXPECT_EQ(m_bridge->GetOpenCallCount(), 0);
    }

    static inline std::atomic<int> s_online{1};
    CFakeNetTable m_fake;
    CTestLogicThread m_logic;
    std::unique_ptr<COLNetSinkWrapper> m_bridge;
    std::unique_ptr<COLNetActionMgr> m_mgr;
};

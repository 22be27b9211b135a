/*
 * Fills a cloud network table with generated functions that record calls and play scripted
 * answers. A plain function pointer carries no object, so each function has its entry index
 * compiled in and reaches the live table through a global pointer. One mutex guards scripts, call
 * record and held completions; the completions fired here run after it is released, since one that
 * led back into the table on the same thread would deadlock.
 */
#include "tests/online/core/net/CFakeNetTable.h"

#include <atomic>

namespace {
std::atomic<CFakeNetTable*> g_current{nullptr};
// One label per thread, empty until that thread calls SetThreadLabel itself.
thread_local std::string t_label;
}  // namespace

std::string FakeNetDetail::ThreadLabel() { return t_label; }

// Left undefined, so an entry whose type does not match the specialization below fails to compile.
template <int kEntry, class TFn>
struct TFakeNetEntry;
template <int kEntry, class... TArgs>
struct TFakeNetEntry<kEntry, int (*)(void*, TArgs...)> {
    static int Fn(void* context, TArgs... args) { return CFakeNetTable::Current()->OnCall(kEntry, context, args...); }
};
template <int kEntry, class TFn>
struct TFakeNetHead {
    static int Fn() { return CFakeNetTable::Current()->OnHead(kEntry); }
};

#include "tests/online/core/net/OLCBNSinkEntries.h"

CFakeNetTable::CFakeNetTable()
{
    SysMemSet(&m_table, 0, sizeof(m_table));
    m_table.Start = &TFakeNetHead<0, OLCBNNetHead_t>::Fn;
    m_table.Stop = &TFakeNetHead<1, OLCBNNetHead_t>::Fn;
    m_table.Pause = &TFakeNetHead<2, OLCBNNetHead_t>::Fn;
    m_table.Resume = &TFakeNetHead<3, OLCBNNetHead_t>::Fn;
#define FAKE_NET_SET_ENTRY(index, member, kind) m_table.member = &TFakeNetEntry<index, decltype(m_table.member)>::Fn;
    OLCBN_SINK_REQUEST_ENTRIES(FAKE_NET_SET_ENTRY)
#undef FAKE_NET_SET_ENTRY
    g_current.store(this);
}

CFakeNetTable::~CFakeNetTable()
{
    g_current.store(nullptr);
}

CFakeNetTable* CFakeNetTable::Current()
{
    return g_current.load();
}

tagOLCBNSinkMgr_t CFakeNetTable::TableWithout(int entry) const
{
    tagOLCBNSinkMgr_t table = m_table;
    // Treats the table as an array of pointers, which requires it to consist of exactly
    // kOLCBNSinkEntryCount of them. An index out of range gives a full copy.
    void* slots[kOLCBNSinkEntryCount];
    SysMemCpy(slots, &table, sizeof(table));
    if (entry >= 0 && entry < kOLCBNSinkEntryCount) {
        slots[entry] = nullptr;
    }
    SysMemCpy(&table, slots, sizeof(table));
    return table;
}

void CFakeNetTable::SetMode(int entry, EFakeNetMode mode)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_entries[entry].mode = mode;
}

void CFakeNetTable::SetAllModes(EFakeNetMode mode)
{
    std::lock_guard<std::mutex> g(m_lock);
    for (tagEntry_t& e : m_entries) {
        e.mode = mode;
    }
}

void CFakeNetTable::SetStopMode(EFakeNetStopMode mode)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_stopMode = mode;
}

void CFakeNetTable::ScriptCode(int entry, int code)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_entries[entry].code = code;
    // An earlier Script captured its own code and would keep it beside the new one.
    m_entries[entry].script.reset();
}

void CFakeNetTable::SetThreadLabel(const std::string& label)
{
    t_label = label;
}

std::vector<tagFakeNetCall_t> CFakeNetTable::Calls()
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_calls;
}

int CFakeNetTable::CallCount(int entry)
{
    std::lock_guard<std::mutex> g(m_lock);
    int n = 0;
    for (const tagFakeNetCall_t& c : m_calls) {
        // The condition is the whole (entry < 0 || c.entry == entry), so a negative entry counts
        // every call.
        n += entry < 0 || c.entry == entry ? 1 : 0;
    }
    return n;
}

int CFakeNetTable::HeldCount()
{
    std::lock_guard<std::mutex> g(m_lock);
    return static_cast<int>(m_held.size());
}

int CFakeNetTable::CompleteHeld()
{
    std::vector<std::function<int(bool)>> held;
    {
        std::lock_guard<std::mutex> g(m_lock);
        // Emptying the list first means a call held during the loop waits for the next round: with
        // three held and one completion adding another, this returns 3 and leaves 1.
        held.swap(m_held);
    }
    for (auto& complete : held) {
        complete(false);
    }
    return static_cast<int>(held.size());
}

int CFakeNetTable::CompleteHeldOnThread()
{
    int n = 0;
    std::thread answers([this, &n] {
        SetThreadLabel("cloud-answers");
        n = CompleteHeld();
    });
    // The join makes it valid to capture n by reference and read it afterwards.
    answers.join();
    return n;
}

int CFakeNetTable::FireAgain(int n, bool fail)
{
    std::function<int(bool)> complete;
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (n < 0 || n >= static_cast<int>(m_calls.size()) || !m_calls[n].complete) {
            return -1;
        }
        // Copied, since m_calls may grow and move its elements once the lock is released.
        complete = m_calls[n].complete;
    }
    return complete(fail);
}

int CFakeNetTable::OnHead(int entry)
{
    tagFakeNetCall_t call;
    call.entry = entry;
    call.thread = std::this_thread::get_id();
    call.threadLabel = t_label;
    std::vector<std::function<int(bool)>> ended;
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_calls.push_back(call);
        // Only Stop touches held calls; kLeaveRunning matches neither branch, so they stay held.
        if (entry == 1) {
            if (m_stopMode == EFakeNetStopMode::kDrop) {
                m_held.clear();
            } else if (m_stopMode == EFakeNetStopMode::kEnd) {
                ended.swap(m_held);
            }
        }
    }
    for (auto& complete : ended) {
        complete(true);
    }
    return 0;
}

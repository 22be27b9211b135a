#pragma once
// A scripted stand-in for the cloud client's network table, for every test that
// sends requests through the network bridge.
//
// All 67 entries record each call: the entry index, the calling thread (id and the
// label set with CFakeNetTable::SetThreadLabel) and the arguments after the
// context, in order, each as a std::any of its exact parameter type (the
// completion is not recorded). Each request entry then answers as its mode says:
//   kNow    completes before it returns (on the calling thread),
//   kLater  holds the call until the test fires it (CompleteHeld, CompleteHeldOnThread),
//   kNever  holds nothing and never completes by itself.
// The completion carries the entry's scripted code and values (Script, ScriptCode;
// by default code 0 and zero or null values). FireAgain(call) sends a recorded
// call's completion once more, whatever happened since: a stray late answer.
//
// The Stop entry (1) either drops the held calls (kDrop: they are forgotten and
// never answered), ends them with code -1 before it returns (kEnd), or leaves them
// running (kLeaveRunning: still held, the test can fire them after Stop).
//
// One table is live at a time (the C entries find it through a global); construct
// it before the bridge and destroy it after.
#include <any>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/core/net/OLCBNSinkMgr.h"

enum class EFakeNetMode { kNow, kLater, kNever };
enum class EFakeNetStopMode { kDrop, kEnd, kLeaveRunning };

struct tagFakeNetCall_t {
    int entry = -1;
    std::thread::id thread;
    std::string threadLabel;
    void* context = nullptr;
    std::vector<std::any> args;
    // The same arguments as numbers: a pointer's address, an integer's or float's value.
    std::vector<uintptr_t> words;
    // Sends the scripted completion (code -1 instead when ending the call). Empty
    // for head entries.
    std::function<int(bool fail)> complete;
};

class CFakeNetTable {
public:
    CFakeNetTable();
    ~CFakeNetTable();
    CFakeNetTable(const CFakeNetTable&) = delete;
    CFakeNetTable& operator=(const CFakeNetTable&) = delete;

    // The table to give the bridge (all 67 entries set).
    const tagOLCBNSinkMgr_t* Table() const { return &m_table; }
    // The same with one entry null.
    tagOLCBNSinkMgr_t TableWithout(int entry) const;

    void SetMode(int entry, EFakeNetMode mode);
    void SetAllModes(EFakeNetMode mode);
    void SetStopMode(EFakeNetStopMode mode);
    // Scripted completion of one entry: code and values as the entry's completion
    // takes them (TDone is its OLCBNNet..Done_t). Pointers must outlive the calls.
    template <class TDone, class... TValues>
    void Script(int entry, int code, TValues... values)
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_entries[entry].script = std::function<int(void*, TDone, bool)>(
            [=](void* context, TDone done, bool fail) { return fail ? FailWith(done, context) : done(context, code, values...); });
    }
    // Only the code; values zero or null.
    void ScriptCode(int entry, int code);

    // Labels the calling thread in the call records.
    static void SetThreadLabel(const std::string& label);

    std::vector<tagFakeNetCall_t> Calls();
    // Calls of one entry (all entries for -1).
    int CallCount(int entry = -1);
    int HeldCount();
    // Fires every held call on the calling thread; answers how many.
    int CompleteHeld();
    // Fires every held call on a new thread labelled "cloud-answers" and waits for it.
    int CompleteHeldOnThread();
    // Sends recorded call number n's completion again; -1 when there is no such call.
    int FireAgain(int n, bool fail = false);

private:
    struct tagEntry_t {
        EFakeNetMode mode = EFakeNetMode::kNow;
        int code = 0;
        std::any script;  // std::function<int(void*, TDone, bool)>
    };

    template <class TDone>
    struct TZeroDone;
    template <class... TValues>
    struct TZeroDone<int (*)(void*, int, TValues...)> {
        static int Call(int (*done)(void*, int, TValues...), void* context, int code) { return done(context, code, TValues{}...); }
    };
    template <class TDone>
    static int FailWith(TDone done, void* context)
    {
        return TZeroDone<TDone>::Call(done, context, -1);
    }

    template <int kEntry, class TFn>
    friend struct TFakeNetEntry;
    template <int kEntry, class TFn>
    friend struct TFakeNetHead;

    template <class... TArgs>
    int OnCall(int entry, void* context, TArgs... args);
    int OnHead(int entry);

    static CFakeNetTable* Current();

    tagOLCBNSinkMgr_t m_table;
    std::mutex m_lock;
    tagEntry_t m_entries[kOLCBNSinkEntryCount];
    EFakeNetStopMode m_stopMode = EFakeNetStopMode::kDrop;
    std::vector<tagFakeNetCall_t> m_calls;
    std::vector<std::function<int(bool)>> m_held;
};

#include "tests/online/core/net/CFakeNetTable.inl"

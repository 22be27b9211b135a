// The callback wrappers over the facade's C records, their ids and the
// registry that owns them; the position-bit helper of the flat interface.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "online/core/OLIFMonitorRecords.h"
#include "online/core/api/COLContinuousStatSinkWrapper.h"
#include "online/core/api/COLDataUpdateSinkWrapper.h"
#include "online/core/api/COLDeviceFileOptSinkWrapper.h"
#include "online/core/api/COLDiagSinkWrapper.h"
#include "online/core/api/COLGobalSinkWrapper.h"
#include "online/core/api/COLProportionStatSinkWrapper.h"
#include "online/core/api/COLSearchSinkWrapper.h"
#include "online/core/api/COLSinkWrapper.h"
#include "online/core/api/COLSinkWrapperMgr.h"
#include "online/core/api/COLUserModifyPWSinkWrapper.h"
#include "online/core/api/OLCtrlApi.h"

namespace {

// What the C functions received: "<name>:<values>" with the context checked.
struct CCalls {
    // One entry per callback in call order, so comparing the whole vector catches a missing, extra
    // or reordered call at once.
    std::vector<std::string> seen;
    void Add(void* context, const std::string& what)
    {
        EXPECT_EQ(context, this);
        seen.push_back(what);
    }
};

// The records hold plain C function pointers, so the lambdas can capture nothing; the recorder has
// to come back out of the context pointer.
CCalls* C(void* context) { return static_cast<CCalls*>(context); }

class SinkWrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The id counter is shared by the wrappers of all tests in the process. Without the reset,
        // the ids a test sees would depend on the tests run before it.
        COLSinkWrapperBase::ResetWrapperIDs();
        // Wrappers are built without being given a registry, so the ones that remove themselves
        // can find it only through this global pointer.
        OLSetSinkWrapperMgr(&m_registry);
    }
    // The registry is a member of the fixture and ends with it, so the global pointer is cleared
    // first.
    void TearDown() override { OLSetSinkWrapperMgr(nullptr); }

    // Tests hand wrappers over with AddSink and never delete one themselves.
    COLSinkWrapperMgr m_registry;
    CCalls m_calls;
};

// Two wrapper types take part, so 1, 2, 3 also shows that the types draw from one counter rather
// than one each.
TEST_F(SinkWrapperTest, IdsCountFromOneInConstructionOrder)
{
    tagOLIFSink_t r = {};
    tagOLIFGobalSink_t g = {};
    // Declaration order is construction order: global takes 1, first 2 and second 3. Moving one of
    // these lines changes the expected ids.
    COLGobalSinkWrapper global(&g);
    COLSinkWrapper first(&r);
    COLSinkWrapper second(&r);
    EXPECT_EQ(global.GetWrapperID(), 1u);
    EXPECT_EQ(first.GetWrapperID(), 2u);
    EXPECT_EQ(second.GetWrapperID(), 3u);
}

// Each recorded string starts with the event's own number, so an entry wired to the wrong event
// shows up as a wrong number, and a wrong argument as a wrong value behind the colon.
TEST_F(SinkWrapperTest, GlobalWrapperCallsTheEntryOfEachEventCode)
{
    tagOLIFGobalSink_t t = {};
    t.context = &m_calls;
    t.OnStarted = [](void* c) { C(c)->Add(c, "1"); };
    t.OnExited = [](void* c) { C(c)->Add(c, "2"); };
    t.OnUserLoginedFailed = [](void* c, int e) { C(c)->Add(c, "3:" + std::to_string(e)); };
    t.OnUserLoginedOnline = [](void* c, int o, const tagOLUserEncourageStatusInfo_t* s) {
        C(c)->Add(c, "4:" + std::to_string(o) + "," + std::to_string(s->score));
    };
    t.OnUserOnline = [](void* c, const tagOLUserEncourageStatusInfo_t* s) {
        C(c)->Add(c, "5:" + std::to_string(s->score));
    };
    t.OnUserLogout = [](void* c) { C(c)->Add(c, "6"); };
    t.OnUserEncourageStatusUpdate = [](void* c, const tagOLUserEncourageStatusInfo_t*) { C(c)->Add(c, "7"); };
    t.OnNewNotify = [](void* c) { C(c)->Add(c, "8"); };
    t.OnNotifyPicUpdate = [](void* c, unsigned id) { C(c)->Add(c, "9:" + std::to_string(id)); };
    // The text is recorded as the number of its first code unit: u"x" becomes 120, which is where
    // "10:7,3,120" comes from.
    t.OnVehicleStatusUpdated = [](void* c, const _taguuid_t* v, int s, const char16_t* text) {
        C(c)->Add(c, "10:" + std::to_string(v->Data1) + "," + std::to_string(s) + "," + std::to_string(text[0]));
    };
    t.OnVehicleWarnUnitHappened = [](void* c, const _taguuid_t* v, const _taguuid_t* u, int n, const char16_t*) {
        C(c)->Add(c, "11:" + std::to_string(v->Data1) + "," + std::to_string(u->Data1) + "," + std::to_string(n));
    };
    t.OnVehicleFuelUpdate = [](void* c, const _taguuid_t* v) { C(c)->Add(c, "12:" + std::to_string(v->Data1)); };
    t.OnVehicleDRUpdate = [](void* c, const _taguuid_t* v) { C(c)->Add(c, "13:" + std::to_string(v->Data1)); };
    t.OnVehiclePosUpdate = [](void* c, const _taguuid_t* v) { C(c)->Add(c, "14:" + std::to_string(v->Data1)); };
    t.OnVehicleMileageUpdate = [](void* c, const _taguuid_t* v) { C(c)->Add(c, "15:" + std::to_string(v->Data1)); };
    t.OnVehicleDriveInfoUpdate = [](void* c, const _taguuid_t* v) { C(c)->Add(c, "16:" + std::to_string(v->Data1)); };
    t.OnEnterPause = [](void* c) { C(c)->Add(c, "17"); };
    t.OnRemainSecondEnterPause = [](void* c, int s) { C(c)->Add(c, "18:" + std::to_string(s)); };

    COLGobalSinkWrapper w(&t);
    // If the wrapper kept a pointer to t, the entries would now be null, the calls below would be
    // skipped and seen would stay empty.
    std::memset(&t, 0, sizeof(t));  // the wrapper keeps its own copy
    // Calling through the interface pointer tests the virtual overrides and not just the methods
    // of the concrete class.
    IOLIFGobalSink* sink = &w;
    tagOLUserEncourageStatusInfo_t status = {};
    status.score = 9;
    // The two ids differ, 7 and 8, so that swapped arguments in the warning event would read
    // "11:8,7" instead of "11:7,8,2".
    _taguuid_t v = {};
    v.Data1 = 7;
    _taguuid_t u = {};
    u.Data1 = 8;
    sink->OnStarted();
    sink->OnExited();
    sink->OnUserLoginedFailed(-31);
    sink->OnUserLoginedOnline(1, &status);
    sink->OnUserOnline(&status);
    sink->OnUserLogout();
    sink->OnUserEncourageStatusUpdate(&status);
    sink->OnNewNotify();
    sink->OnNotifyPicUpdate(44);
    sink->OnVehicleStatusUpdated(&v, 3, u"x");
    sink->OnVehicleWarnUnitHappened(&v, &u, 2, u"w");
    sink->OnVehicleFuelUpdate(&v);
    sink->OnVehicleDRUpdate(&v);
    sink->OnVehiclePosUpdate(&v);
    sink->OnVehicleMileageUpdate(&v);
    sink->OnVehicleDriveInfoUpdate(&v);
    sink->OnEnterPause();
    sink->OnRemainSecondEnterPause(30);
    EXPECT_EQ(m_calls.seen, (std::vector<std::string>{"1", "2", "3:-31", "4:1,9", "5:9", "6", "7", "8", "9:44",
                                                      "10:7,3,120", "11:7,8,2", "12:7", "13:7", "14:7", "15:7",
                                                      "16:7", "17", "18:30"}));
}

// The zeroed record has neither entries nor a context. The test passes if both calls return, one
// without an argument and one with.
TEST_F(SinkWrapperTest, GlobalWrapperSkipsEntriesLeftNull)
{
    tagOLIFGobalSink_t t = {};
    COLGobalSinkWrapper w(&t);
    w.OnStarted();
    w.OnUserLoginedFailed(1);
    SUCCEED();
}

// Goes through five wrapper types that live for one operation. Each is created with new,
// registered, given its callbacks and then looked up by id to see that the final callback took it
// out of the registry.
TEST_F(SinkWrapperTest, SelfRemovingWrappersLeaveTheRegistryAfterTheirFinalCallback)
{
    // The record is filled by position: the context, the finish entry, then the step entry.
    tagOLIFSink_t sink = {&m_calls, [](void* c, int r) { C(c)->Add(c, "finished:" + std::to_string(r)); },
                          [](void* c, int a, int b) { C(c)->Add(c, "step:" + std::to_string(a) + "," + std::to_string(b)); }};
    auto* w = new COLSinkWrapper(&sink);
    // Read now, because w no longer exists after its final callback; from then on the id is the
    // only handle left for asking the registry.
    unsigned id = w->GetWrapperID();
    m_registry.AddSink(w);
    // A step is not a final callback, so w has to stay registered and usable for the OnFinished
    // that follows.
    w->OnStep(1, 2);
    EXPECT_EQ(m_registry.IsHasSink(id), 1);
    w->OnFinished(0);  // deletes w
    EXPECT_EQ(m_registry.IsHasSink(id), 0);
    EXPECT_EQ(m_calls.seen, (std::vector<std::string>{"step:1,2", "finished:0"}));

    // Cleared just this once. The strings of the four wrappers that follow pile up, which is why
    // "pw:-8" still leads the list compared at the end.
    m_calls.seen.clear();
    tagOLIFUserModifyPWSink_t pw = {&m_calls, [](void* c, int r) { C(c)->Add(c, "pw:" + std::to_string(r)); }};
    auto* p = new COLUserModifyPWSinkWrapper(&pw);
    id = p->GetWrapperID();
    m_registry.AddSink(p);
    // A failure code ends the wrapper just as 0 does.
    p->OnFinished(-8);
    EXPECT_EQ(m_registry.IsHasSink(id), 0);
    EXPECT_EQ(m_calls.seen, (std::vector<std::string>{"pw:-8"}));

    tagOLIFProportionStatSink_t prop = {&m_calls, [](void* c, int r, int n, const int* ratios) {
                                            // Records the second ratio, 40 of {60, 40}, which
                                            // shows that the array arrives and not merely its
                                            // first element.
                                            C(c)->Add(c, "prop:" + std::to_string(r) + "," + std::to_string(n) + "," +
                                                             std::to_string(ratios[1]));
                                        }};
    auto* pr = new COLProportionStatSinkWrapper(&prop);
    id = pr->GetWrapperID();
    m_registry.AddSink(pr);
    const int ratios[2] = {60, 40};
    pr->OnFinished(0, 2, ratios);
    EXPECT_EQ(m_registry.IsHasSink(id), 0);

    tagOLIFContinuousStatSink_t cont = {&m_calls, [](void* c, int r, int span, const tagOLMonitorValueSamples_t* s) {
                                            C(c)->Add(c, "cont:" + std::to_string(r) + "," + std::to_string(span) +
                                                             "," + std::to_string(s->count));
                                        }};
    auto* co = new COLContinuousStatSinkWrapper(&cont);
    id = co->GetWrapperID();
    m_registry.AddSink(co);
    tagOLMonitorValueSamples_t series{};
    series.count = 3;
    // The samples are passed on together with a failing code; the callback still reads their count
    // of 3.
    co->OnFinished(-4, 9, &series);
    EXPECT_EQ(m_registry.IsHasSink(id), 0);

    // This record has several progress entries and one final entry. The four begin and step calls
    // must leave the wrapper in place, and OnCheckUnitFinished alone removes it.
    tagOLIFDiagSink_t diag = {};
    diag.context = &m_calls;
    diag.OnCheckModeUnitBegin = [](void* c, const char16_t* t) { C(c)->Add(c, "mode:" + std::to_string(t[0])); };
    diag.OnCheckModeUnitStep = [](void* c, const char16_t* t, int p) {
        // Text and step go into one number: the code unit 1 of u"\x01" plus step 2 gives
        // "modestep:3".
        C(c)->Add(c, "modestep:" + std::to_string(t[0] + p));
    };
    diag.OnCheckTraceUnitBegin = [](void* c) { C(c)->Add(c, "trace:4"); };
    diag.OnCheckTraceUnitStep = [](void* c) { C(c)->Add(c, "tracestep:4"); };
    diag.OnCheckUnitFinished = [](void* c, int r, const _taguuid_t* report) {
        C(c)->Add(c, "diag:" + std::to_string(r) + "," + std::to_string(report->Data1));
    };
    auto* d = new COLDiagSinkWrapper(&diag);
    id = d->GetWrapperID();
    m_registry.AddSink(d);
    _taguuid_t report = {};
    report.Data1 = 5;
    d->OnCheckModeUnitBegin(u"\x01");
    d->OnCheckModeUnitStep(u"\x01", 2);
    d->OnCheckTraceUnitBegin();
    d->OnCheckTraceUnitStep();
    EXPECT_EQ(m_registry.IsHasSink(id), 1);
    d->OnCheckUnitFinished(0, &report);
    EXPECT_EQ(m_registry.IsHasSink(id), 0);
    EXPECT_EQ(m_calls.seen, (std::vector<std::string>{"pw:-8", "prop:0,2,40", "cont:-4,9,3", "mode:1", "modestep:3", "trace:4",
                                                      "tracestep:4", "diag:0,5"}));
    // Checks by count what was checked by id above: none of the five wrappers is left behind.
    EXPECT_EQ(m_registry.GetSinkCount(), 0);
}

// Search and data-update wrappers do not remove themselves. Their callbacks may come repeatedly or
// after the finish, so they stay until RemoveSink is called with their id.
TEST_F(SinkWrapperTest, SearchWrapperStaysRegisteredUntilItsEnd)
{
    tagOLIFSearchSink_t search = {&m_calls, [](void* c, int r) { C(c)->Add(c, "found:" + std::to_string(r)); },
                                  [](void* c, int i, int all) {
                                      C(c)->Add(c, "pic:" + std::to_string(i) + "," + std::to_string(all));
                                  }};
    auto* s = new COLSearchSinkWrapper(&search);
    unsigned id = s->GetWrapperID();
    m_registry.AddSink(s);
    // A picture may also arrive before the search has finished, and it does not affect the
    // registration.
    s->OnPicUpdate(0, 0);
    s->OnFinished(0);
    EXPECT_EQ(m_registry.IsHasSink(id), 1);
    s->OnPicUpdate(1, 1);  // a picture after the end of the search still arrives
    EXPECT_EQ(m_calls.seen, (std::vector<std::string>{"pic:0,0", "found:0", "pic:1,1"}));

    tagOLIFDataUpdateSink_t update = {&m_calls, [](void* c) { C(c)->Add(c, "updated"); }};
    auto* u = new COLDataUpdateSinkWrapper(&update);
    m_registry.AddSink(u);
    // The second call needs the wrapper to have survived the first. The count of 2 below is the
    // search wrapper plus this one.
    u->OnUpdated();
    u->OnUpdated();
    EXPECT_EQ(m_registry.GetSinkCount(), 2);

    // s must not be used from here on, so the remaining checks go by id and count.
    m_registry.RemoveSink(id);  // what the search's End does
    EXPECT_EQ(m_registry.IsHasSink(id), 0);
    m_registry.RemoveSink(999);  // unknown: nothing
    EXPECT_EQ(m_registry.GetSinkCount(), 1);
}

// The record is filled by field name and called through the listener interface. The prefix of each
// string must therefore match the method called, whatever order the two types declare their
// entries in.
TEST_F(SinkWrapperTest, TourFileWrapperMapsItsRecordOrderToTheListenerSlots)
{
    tagOLIFDeviceFileOptSink_t r = {};
    r.context = &m_calls;
    r.OnFileStatRecved = [](void* c, int v) { C(c)->Add(c, "stat:" + std::to_string(v)); };
    r.OnSyncFileProcStep = [](void* c, int f, int ratio) {
        C(c)->Add(c, "step:" + std::to_string(f) + "," + std::to_string(ratio));
    };
    r.OnSyncFileFinished = [](void* c, int f, int v) { C(c)->Add(c, "done:" + std::to_string(f) + "," + std::to_string(v)); };
    r.OnVehicleNotConnected = [](void* c) { C(c)->Add(c, "noconn"); };
    r.OnSyncFileDeled = [](void* c, int f, int v) { C(c)->Add(c, "deled:" + std::to_string(f) + "," + std::to_string(v)); };
    r.OnSyncFileDeling = [](void* c, int f) { C(c)->Add(c, "deling:" + std::to_string(f)); };
    // Lives on the stack and is not added to the registry. The calls go on after
    // OnSyncFileFinished, which for this type ends one file and not the wrapper.
    COLDeviceFileOptSinkWrapper w(&r);
    IOLIFDeviceFileOptListenerSink* l = &w;
    l->OnFileStatRecved(0);
    l->OnSyncFileProcStep(3, 50);
    l->OnSyncFileFinished(3, 0);
    l->OnSyncFileDeled(3, -1);
    l->OnSyncFileDeling(4);
    l->OnVehicleNotConnected();
    EXPECT_EQ(m_calls.seen,
              (std::vector<std::string>{"stat:0", "step:3,50", "done:3,0", "deled:3,-1", "deling:4", "noconn"}));
}

// Positions count from 1: the byte is (n - 1) / 8 and the bit is 0x80 >> ((n - 1) % 8). For 254
// that is 253 / 8 = 31 with a remainder of 5, so byte 31 gets 0x04. Positions 0, 255 and -3 are
// refused with -4, although 32 bytes would have room for 255.
TEST(OLSetPosValidBitTest, SetsBitsFromTheTopOfTheFirstByte)
{
    struct Case {
        int n;
        int rc;
        // -1 matches no index in the loop below, so a refused position must leave all 32 bytes at
        // zero.
        int byte;
        uint8_t value;
    } cases[] = {
        {1, 0, 0, 0x80}, {8, 0, 0, 0x01}, {9, 0, 1, 0x80}, {254, 0, 31, 0x04}, {0, -4, -1, 0}, {255, -4, -1, 0},
        {-3, -4, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        uint8_t bitmap[32] = {};
        EXPECT_EQ(OLSetPosValidBit(bitmap, c.n), c.rc);
        // Looks at the whole bitmap and not just the expected byte, so a stray write elsewhere is
        // caught too.
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ(bitmap[i], i == c.byte ? c.value : 0) << "byte " << i;
        }
    }
    // A null bitmap with a valid position is not an error: the call returns 0.
    EXPECT_EQ(OLSetPosValidBit(nullptr, 1), 0);
}

} // namespace

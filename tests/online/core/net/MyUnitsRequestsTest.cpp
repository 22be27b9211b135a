// My-units synchronisation requests through the network bridge and the request
// manager: one table per family (sync time, download, upload) plus the
// meter-board picture upload. Rows send their kind through the scripted network
// table and check the entry's arguments, the completion's values and the getters
// inside the callback. Run under AddressSanitizer, the deep-copy cases also show
// that no request keeps a pointer into a list its caller or the back end frees.
#include <gtest/gtest.h>

#include <any>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "online/core/OLRecordConverters.h"
#include "online/core/net/COLCBNActionDiagnoseDownloadMyUnits.h"
#include "online/core/net/COLCBNActionDiagnoseGetMyUnitsSyncTime.h"
#include "online/core/net/COLCBNActionDiagnoseUploadMyUnits.h"
#include "online/core/net/COLCBNActionMBDownloadMyUnits.h"
#include "online/core/net/COLCBNActionMBGetMyUnitsSyncTime.h"
#include "online/core/net/COLCBNActionMBUploadMyUnitPic.h"
#include "online/core/net/COLCBNActionMBUploadMyUnits.h"
#include "online/core/net/COLCBNActionWarningDownloadMyUnits.h"
#include "online/core/net/COLCBNActionWarningGetMyUnitsSyncTime.h"
#include "online/core/net/COLCBNActionWarningUploadMyUnits.h"
#include "tests/online/core/net/CUnitRequestRig.h"
#include "tests/online/core/net/OLCBNSinkEntries.h"

namespace {

int KindOfEntry(int entry)
{
    int kind = 0;
#define KIND_OF(index, member, k) \
    if ((index) == entry) {       \
        kind = (k);               \
    }
    OLCBN_SINK_REQUEST_ENTRIES(KIND_OF)
#undef KIND_OF
    return kind;
}

_taguuid_t Uuid(uint32_t n)
{
    _taguuid_t id = {};
    id.Data1 = n;
    id.Data4[7] = static_cast<unsigned char>(n);
    return id;
}

// A my-units list of `units` units and `vehicles` vehicles in fresh heap arrays
// (as a worker or the back end holds one); free it with OLFreeCBNMyUnits. Unit i
// has id 10+i, state i+1, file "/w/sync/<i>.unit" and title "T<i>"; vehicle j
// has id 50+j and lists the first j+1 units.
tagOLCBNMyUnits_t MakeList(int units, int vehicles)
{
    std::vector<_taguuid_t> ids(units);
    std::vector<int32_t> states(units);
    std::vector<std::string> files(units);
    std::vector<char*> filePtrs(units);
    std::vector<tagOLCBNUnitIdx_t> idx(units);
    for (int i = 0; i < units; ++i) {
        ids[i] = Uuid(10 + i);
        states[i] = i + 1;
        files[i] = "/w/sync/" + std::to_string(i) + ".unit";
        filePtrs[i] = files[i].data();
        std::memset(&idx[i], 0, sizeof(idx[i]));
        idx[i].unitId = ids[i];
        idx[i].title[0] = u'T';
        idx[i].title[1] = static_cast<char16_t>(u'0' + i);
    }
    std::vector<_taguuid_t> vehicleIds(vehicles);
    std::vector<int32_t> lengths(vehicles);
    std::vector<_taguuid_t*> lists(vehicles);
    for (int j = 0; j < vehicles; ++j) {
        vehicleIds[j] = Uuid(50 + j);
        lengths[j] = j + 1 <= units ? j + 1 : units;
        lists[j] = ids.data();
    }
    tagOLCBNMyUnits_t view = {};
    view.unitCount = units;
    view.unitIds = units > 0 ? ids.data() : nullptr;
    view.unitStates = units > 0 ? states.data() : nullptr;
    view.unitFiles = units > 0 ? filePtrs.data() : nullptr;
    view.unitIdx = units > 0 ? idx.data() : nullptr;
    view.vehicleCount = vehicles;
    view.vehicleIds = vehicles > 0 ? vehicleIds.data() : nullptr;
    view.listLengths = vehicles > 0 ? lengths.data() : nullptr;
    view.lists = vehicles > 0 ? lists.data() : nullptr;
    tagOLCBNMyUnits_t heap = {};
    EXPECT_EQ(OLCopyCBNMyUnits(&view, &heap), 0);
    return heap;
}

// The readable content of a my-units list, for comparing a copy with what the
// list held when it was given.
std::string Describe(const tagOLCBNMyUnits_t* u)
{
    if (u == nullptr) {
        return "null";
    }
    std::string s = "n=" + std::to_string(u->unitCount) + (u->unitIds == nullptr ? " ids=null" : "");
    for (int i = 0; i < u->unitCount; ++i) {
        s += " [" + std::to_string(u->unitIds[i].Data1) + "," + std::to_string(u->unitStates[i]) + "," + u->unitFiles[i] +
             "," + std::to_string(u->unitIdx[i].unitId.Data1) + "," + std::to_string(int(u->unitIdx[i].title[1])) + "]";
    }
    s += " m=" + std::to_string(u->vehicleCount) + (u->vehicleIds == nullptr ? " vids=null" : "");
    for (int j = 0; j < u->vehicleCount; ++j) {
        s += " {" + std::to_string(u->vehicleIds[j].Data1) + ":";
        for (int k = 0; k < u->listLengths[j]; ++k) {
            s += " " + std::to_string(u->lists[j][k].Data1);
        }
        s += "}";
    }
    return s;
}

// ---------------------------------------------------------------------------
// Sync-time family
// ---------------------------------------------------------------------------

struct tagSyncTimeRow_t {
    const char* name;
    int entry;
    int kind;
    bool keepsTimeOnFailure;
    std::function<IOLCBNAction*()> make;
    std::function<void(CFakeNetTable&, int, int)> script;
    std::function<int(IOLCBNAction*)> syncTime;
};

template <class TClass, class TDone>
tagSyncTimeRow_t SyncTimeRow(const char* name, int entry, int kind, bool keeps)
{
    return tagSyncTimeRow_t{
        name, entry, kind, keeps, [] { return static_cast<IOLCBNAction*>(new TClass()); },
        [entry](CFakeNetTable& fake, int code, int time) { fake.Script<TDone>(entry, code, time); },
        [](IOLCBNAction* r) { return static_cast<TClass*>(r)->GetSyncTime(); }};
}

TEST(MyUnitsSyncTimeRequests, EveryKindRoundTripsThroughItsEntry)
{
    const std::vector<tagSyncTimeRow_t> rows = {
        SyncTimeRow<COLCBNActionMBGetMyUnitsSyncTime, OLCBNNetVIGetMyUnitsSyncTimeDone_t>("MB", 32, 0x30008, false),
        SyncTimeRow<COLCBNActionDiagnoseGetMyUnitsSyncTime, OLCBNNetDiagGetMyUnitsSyncTimeDone_t>("Diagnose", 39, 0x40005, false),
        // The warning kind keeps the time the back end passed even after a failure.
        SyncTimeRow<COLCBNActionWarningGetMyUnitsSyncTime, OLCBNNetWarnGetMyUnitsSyncTimeDone_t>("Warning", 49, 0x50005, true),
    };
    for (const tagSyncTimeRow_t& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(KindOfEntry(row.entry), row.kind);
        CUnitRequestRig rig;
        for (int code : {0, -1, -21}) {
            row.script(rig.Fake(), code, 1700000000);
            int type = 0, ret = 99, time = -1;
            tagFakeNetCall_t call = rig.Send(row.make(), [&](IOLCBNAction* r) {
                type = r->GetType();
                ret = r->GetRet();
                time = row.syncTime(r);
            });
            EXPECT_EQ(call.entry, row.entry);
            EXPECT_TRUE(call.args.empty());  // no parameters
            EXPECT_EQ(type, row.kind);
            EXPECT_EQ(ret, code);
            EXPECT_EQ(time, code == 0 || row.keepsTimeOnFailure ? 1700000000 : 0);
        }
        EXPECT_EQ(rig.Callbacks(), 3);
        EXPECT_EQ(rig.CallbacksOffThread(), 0);
    }
}

// ---------------------------------------------------------------------------
// Download family
// ---------------------------------------------------------------------------

struct tagListRow_t {
    const char* name;
    int entry;
    int kind;
    // Creates the request; upload kinds also get SetParam(list) and answer its code in *paramRet.
    std::function<IOLCBNAction*(const tagOLCBNMyUnits_t*, int* paramRet)> make;
    // Scripts the completion: code and a list (download) or a sync time (upload).
    std::function<void(CFakeNetTable&, int, const tagOLCBNMyUnits_t*, int)> script;
    std::function<const tagOLCBNMyUnits_t*(IOLCBNAction*)> list;
    std::function<int(IOLCBNAction*)> syncTime;
};

template <class TClass, class TDone>
tagListRow_t DownloadRow(const char* name, int entry, int kind)
{
    return tagListRow_t{
        name, entry, kind,
        [](const tagOLCBNMyUnits_t*, int* paramRet) {
            *paramRet = 0;
            return static_cast<IOLCBNAction*>(new TClass());
        },
        [entry](CFakeNetTable& fake, int code, const tagOLCBNMyUnits_t* list, int) { fake.Script<TDone>(entry, code, list); },
        [](IOLCBNAction* r) { return static_cast<TClass*>(r)->GetMyUnits(); },
        [](IOLCBNAction*) { return 0; }};
}

TEST(MyUnitsDownloadRequests, EveryKindRoundTripsThroughItsEntry)
{
    const std::vector<tagListRow_t> rows = {
        DownloadRow<COLCBNActionMBDownloadMyUnits, OLCBNNetVIDownloadMyUnitsDone_t>("MB", 33, 0x30009),
        DownloadRow<COLCBNActionDiagnoseDownloadMyUnits, OLCBNNetDiagDownloadMyUnitsDone_t>("Diagnose", 40, 0x40006),
        DownloadRow<COLCBNActionWarningDownloadMyUnits, OLCBNNetWarnDownloadMyUnitsDone_t>("Warning", 50, 0x50006),
    };
    const tagOLCBNMyUnits_t empty = {};
    // Counts without their arrays: a garbled answer.
    tagOLCBNMyUnits_t garbled = {};
    garbled.unitCount = 3;
    enum EGiven { kFull, kEmpty, kNull, kGarbled };
    struct tagCase_t {
        int code;
        EGiven given;
        int wantRet;
        bool wantFull;
    } cases[] = {
        {0, kFull, 0, true},
        {0, kEmpty, 0, false},     // n = 0 and null arrays
        {0, kNull, 0, false},
        {-17, kFull, -17, false},  // a failure leaves the list empty
        {0, kGarbled, -1, false},  // never reported as an empty success
    };
    const std::string emptyText = Describe(&empty);
    for (const tagListRow_t& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(KindOfEntry(row.entry), row.kind);
        CUnitRequestRig rig;
        rig.Fake().SetMode(row.entry, EFakeNetMode::kLater);
        for (const tagCase_t& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.given));
            tagOLCBNMyUnits_t full = MakeList(3, 2);
            const std::string fullText = Describe(&full);
            const tagOLCBNMyUnits_t* given = c.given == kFull ? &full : c.given == kEmpty ? &empty : c.given == kNull ? nullptr : &garbled;
            row.script(rig.Fake(), c.code, given, 0);
            int ret = 99, type = 0, param = 0;
            std::string got;
            tagFakeNetCall_t call = rig.Send(row.make(nullptr, &param), [&](IOLCBNAction* r) {
                type = r->GetType();
                ret = r->GetRet();
                got = Describe(row.list(r));
            });
            EXPECT_EQ(call.entry, row.entry);
            EXPECT_TRUE(call.args.empty());
            // The back end answers from its own thread and frees its list right
            // after; the callback on the next turn reads the request's copy.
            EXPECT_EQ(rig.Fake().CompleteHeldOnThread(), 1);
            OLFreeCBNMyUnits(&full);
            rig.Drain();
            EXPECT_EQ(type, row.kind);
            EXPECT_EQ(ret, c.wantRet);
            EXPECT_EQ(got, c.wantFull ? fullText : emptyText);
        }
        EXPECT_EQ(rig.Callbacks(), 5);
        EXPECT_EQ(rig.CallbacksOffThread(), 0);
    }
}

// ---------------------------------------------------------------------------
// Upload family
// ---------------------------------------------------------------------------

template <class TClass, class TDone>
tagListRow_t UploadRow(const char* name, int entry, int kind)
{
    return tagListRow_t{
        name, entry, kind,
        [](const tagOLCBNMyUnits_t* list, int* paramRet) {
            auto* r = new TClass();
            *paramRet = r->SetParam(list);
            return static_cast<IOLCBNAction*>(r);
        },
        [entry](CFakeNetTable& fake, int code, const tagOLCBNMyUnits_t*, int time) { fake.Script<TDone>(entry, code, time); },
        [](IOLCBNAction* r) { return static_cast<TClass*>(r)->GetMyUnits(); },
        [](IOLCBNAction* r) { return static_cast<TClass*>(r)->GetSyncTime(); }};
}

TEST(MyUnitsUploadRequests, EveryKindRoundTripsThroughItsEntry)
{
    const std::vector<tagListRow_t> rows = {
        UploadRow<COLCBNActionMBUploadMyUnits, OLCBNNetVIUploadMyUnitsDone_t>("MB", 34, 0x3000a),
        UploadRow<COLCBNActionDiagnoseUploadMyUnits, OLCBNNetDiagUploadMyUnitsDone_t>("Diagnose", 41, 0x40007),
        UploadRow<COLCBNActionWarningUploadMyUnits, OLCBNNetWarnUploadMyUnitsDone_t>("Warning", 51, 0x50007),
    };
    const tagOLCBNMyUnits_t empty = {};
    // A vehicle count without its arrays.
    tagOLCBNMyUnits_t garbled = {};
    garbled.vehicleCount = 2;
    for (const tagListRow_t& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(KindOfEntry(row.entry), row.kind);
        CUnitRequestRig rig;
        struct tagCase_t {
            int units, vehicles;  // -1: a null list, -2: the garbled list
            int code;
            int wantParam;
            bool sent;
            int wantRet;
            int wantTime;
        } cases[] = {
            {3, 2, 0, 0, true, 0, 777},
            {0, 0, 0, 0, true, 0, 777},     // a list without units is sent as it is
            {2, 1, -1, 0, true, -1, 0},     // a failure: time 0, the list untouched
            {-1, 0, 0, -4, false, -4, 0},   // never sent as an empty list
            {-2, 0, 0, -4, false, -4, 0},
        };
        for (const tagCase_t& c : cases) {
            SCOPED_TRACE(c.units);
            row.script(rig.Fake(), c.code, nullptr, 777);
            tagOLCBNMyUnits_t mine = c.units >= 0 ? MakeList(c.units, c.vehicles) : tagOLCBNMyUnits_t{};
            const tagOLCBNMyUnits_t* given = c.units >= 0 ? &mine : (c.units == -1 ? nullptr : &garbled);
            const std::string want = Describe(c.units >= 0 ? &mine : &empty);
            int param = 99;
            IOLCBNAction* request = row.make(given, &param);
            EXPECT_EQ(param, c.wantParam);
            // The caller frees its list right after SetParam.
            OLFreeCBNMyUnits(&mine);
            int type = 0, ret = 99, time = -1;
            std::string held;
            const void* heldAt = nullptr;
            tagFakeNetCall_t call = rig.Send(request, [&](IOLCBNAction* r) {
                type = r->GetType();
                ret = r->GetRet();
                time = row.syncTime(r);
                held = Describe(row.list(r));
                heldAt = row.list(r);
            });
            EXPECT_EQ(type, row.kind);
            EXPECT_EQ(ret, c.wantRet);
            EXPECT_EQ(time, c.wantTime);
            if (c.sent) {
                ASSERT_EQ(call.entry, row.entry);
                ASSERT_EQ(call.args.size(), 1u);
                const tagOLCBNMyUnits_t* sent = std::any_cast<const tagOLCBNMyUnits_t*>(call.args[0]);
                EXPECT_EQ(static_cast<const void*>(sent), heldAt);  // the request's own copy
                EXPECT_EQ(held, want);                                // intact after the caller's free
            } else {
                EXPECT_EQ(call.entry, -1);  // no network call at all
                EXPECT_EQ(held, want);  // nothing kept of a refused list
            }
        }
        EXPECT_EQ(rig.Fake().CallCount(row.entry), 3);
        EXPECT_EQ(rig.Callbacks(), 5);
        EXPECT_EQ(rig.CallbacksOffThread(), 0);
    }
}

// ---------------------------------------------------------------------------
// Meter-board unit picture upload
// ---------------------------------------------------------------------------

TEST(MyUnitPicUploadRequest, RoundTripsThroughItsEntry)
{
    ASSERT_EQ(KindOfEntry(31), 0x30007);
    CUnitRequestRig rig;
    const _taguuid_t id = Uuid(9);
    const std::u16string name63(63, u'p');
    const std::u16string name64(64, u'p');
    const std::string path511(511, 'f');
    const std::string path512(512, 'f');
    struct tagCase_t {
        const _taguuid_t* id;
        const char* path;
        int code;
        const char16_t* answered;
        uint32_t wantId;
        std::string wantPath;
        std::u16string wantName;
    } cases[] = {
        {&id, "/w/logic_net/vi/sync/9.png", 0, u"pic-9", 9, "/w/logic_net/vi/sync/9.png", u"pic-9"},
        {&id, path511.c_str(), 0, name64.c_str(), 9, path511, name63},  // the service's name cut to 63
        {&id, path512.c_str(), 0, name63.c_str(), 9, "", name63},       // a path of 512 bytes is stored empty
        {nullptr, "/p", -1, u"ignored", 0, "/p", u""},                   // a failure leaves the name empty
    };
    for (const tagCase_t& c : cases) {
        SCOPED_TRACE(c.wantPath.size());
        rig.Fake().Script<OLCBNNetUploadMBUnitPicDone_t>(31, c.code, c.answered);
        auto* request = new COLCBNActionMBUploadMyUnitPic();
        EXPECT_EQ(request->SetParam(c.id, c.path), 0);
        int type = 0, ret = 99;
        uint32_t gotId = 1;
        std::string path;
        std::u16string name;
        const void* idAt = nullptr;
        const void* pathAt = nullptr;
        tagFakeNetCall_t call = rig.Send(request, [&](IOLCBNAction* r) {
            auto* a = static_cast<COLCBNActionMBUploadMyUnitPic*>(r);
            type = a->GetType();
            ret = a->GetRet();
            gotId = a->GetUnitID()->Data1;
            path = a->GetPicFile();
            name = a->GetPicName();
            idAt = a->GetUnitID();
            pathAt = a->GetPicFile();
        });
        ASSERT_EQ(call.entry, 31);
        ASSERT_EQ(call.args.size(), 2u);  // unit id first, picture file second
        EXPECT_EQ(static_cast<const void*>(std::any_cast<const _taguuid_t*>(call.args[0])), idAt);
        EXPECT_EQ(static_cast<const void*>(std::any_cast<const char*>(call.args[1])), pathAt);
        EXPECT_EQ(type, 0x30007);
        EXPECT_EQ(ret, c.code);
        EXPECT_EQ(gotId, c.wantId);
        EXPECT_EQ(path, c.wantPath);
        EXPECT_EQ(name, c.wantName);
    }
    EXPECT_EQ(rig.Callbacks(), 4);
}

}  // namespace

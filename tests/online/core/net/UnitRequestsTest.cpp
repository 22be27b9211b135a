// Unit search, picture and data-file requests through the network bridge and the
// request manager: each family is one table of kinds; every row sends its kind
// through the scripted network table and checks the entry's arguments in order,
// the completion's values and the getters inside the callback.
#include <gtest/gtest.h>

#include <any>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "online/core/net/COLCBNActionDiagnoseDownloadMyUnits.h"
#include "online/core/net/COLCBNActionDiagnoseDownloadUnit.h"
#include "online/core/net/COLCBNActionDiagnoseDownloadUnitPic.h"
#include "online/core/net/COLCBNActionDiagnoseGetMyUnitsSyncTime.h"
#include "online/core/net/COLCBNActionDiagnoseSearchUnit.h"
#include "online/core/net/COLCBNActionDiagnoseUploadMyUnits.h"
#include "online/core/net/COLCBNActionMBDownloadMyUnits.h"
#include "online/core/net/COLCBNActionMBDownloadSkin.h"
#include "online/core/net/COLCBNActionMBDownloadSkinPic.h"
#include "online/core/net/COLCBNActionMBDownloadUnit.h"
#include "online/core/net/COLCBNActionMBDownloadUnitPic.h"
#include "online/core/net/COLCBNActionMBGetMyUnitsSyncTime.h"
#include "online/core/net/COLCBNActionMBSearchSkin.h"
#include "online/core/net/COLCBNActionMBSearchUnit.h"
#include "online/core/net/COLCBNActionMBUploadMyUnitPic.h"
#include "online/core/net/COLCBNActionMBUploadMyUnits.h"
#include "online/core/net/COLCBNActionWarningDownloadMyUnits.h"
#include "online/core/net/COLCBNActionWarningDownloadUnit.h"
#include "online/core/net/COLCBNActionWarningGetMyUnitsSyncTime.h"
#include "online/core/net/COLCBNActionWarningSearchUnit.h"
#include "online/core/net/COLCBNActionWarningUploadMyUnits.h"
#include "tests/online/core/net/CUnitRequestRig.h"
#include "tests/online/core/net/OLCBNSinkEntries.h"

namespace {

// The kind the network table's entry stands for.
int KindOfEntry(int entry)
{
    // Zero is the answer for an entry the table doesn't list. The rows below expect nonzero kinds,
    // so a row naming an unlisted entry fails its KindOfEntry check before anything is sent.
    int kind = 0;
// Turns one table row into one if statement. The rows aren't chained with else, so if an index
// appeared twice the later row would win. The member column is not used here.
#define KIND_OF(index, member, k) \
    if ((index) == entry) {       \
        kind = (k);               \
    }
    OLCBN_SINK_REQUEST_ENTRIES(KIND_OF)
#undef KIND_OF
    return kind;
}

// Writes n at both ends of the id, so a copy that loses either end shows up. Data4[7] keeps only
// the low 8 bits: 42 gives 42 in both places, while 300 would give 300 and 44.
_taguuid_t Uuid(uint32_t n)
{
    _taguuid_t id = {};
    id.Data1 = n;
    id.Data4[7] = static_cast<unsigned char>(n);
    return id;
}

// Every unit and my-units class has its own kind, the one of the entry it reaches.
TEST(UnitRequestKinds, EachClassHasItsOwnKind)
{
    // Runs parallel to entries below: position i in both arrays must mean the same request. A
    // class added here needs its entry number at the same position.
    IOLCBNAction* requests[] = {
        new COLCBNActionMBSearchSkin(), new COLCBNActionMBDownloadSkinPic(), new COLCBNActionMBDownloadSkin(),
        new COLCBNActionMBSearchUnit(), new COLCBNActionMBDownloadUnitPic(), new COLCBNActionMBDownloadUnit(),
        new COLCBNActionMBUploadMyUnitPic(), new COLCBNActionMBGetMyUnitsSyncTime(), new COLCBNActionMBDownloadMyUnits(),
        new COLCBNActionMBUploadMyUnits(), new COLCBNActionDiagnoseSearchUnit(), new COLCBNActionDiagnoseDownloadUnitPic(),
        new COLCBNActionDiagnoseDownloadUnit(), new COLCBNActionDiagnoseGetMyUnitsSyncTime(),
        new COLCBNActionDiagnoseDownloadMyUnits(), new COLCBNActionDiagnoseUploadMyUnits(),
        new COLCBNActionWarningSearchUnit(), new COLCBNActionWarningDownloadUnit(),
        new COLCBNActionWarningGetMyUnitsSyncTime(), new COLCBNActionWarningDownloadMyUnits(),
        new COLCBNActionWarningUploadMyUnits(),
    };
    // Entries 25-37 and 39-41, 45, 47, 49-51 in table order.
    const int entries[] = {25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 39, 40, 41, 45, 47, 49, 50, 51};
    // Catches a length mismatch at compile time; a wrong order shows only as a kind mismatch in
    // the loop.
    static_assert(std::size(entries) == std::size(requests));
    std::set<int> kinds;
    for (size_t i = 0; i < std::size(requests); ++i) {
        SCOPED_TRACE(entries[i]);
        // EXPECT rather than ASSERT, so a mismatch doesn't leave the loop before this request and
        // the later ones are released.
        EXPECT_EQ(requests[i]->GetType(), KindOfEntry(entries[i]));
        // A request that was never sent already answers 0, so a result of 0 alone doesn't prove
        // that a completion arrived.
        EXPECT_EQ(requests[i]->GetRet(), 0);
        kinds.insert(requests[i]->GetType());
        // Gives up the pointer that new returned, so GetType must be read before this.
        requests[i]->Release();
    }
    // The set drops duplicates: two classes sharing a kind would leave 20 kinds for 21 requests.
    EXPECT_EQ(kinds.size(), std::size(requests));
}

// ---------------------------------------------------------------------------
// Search family
// ---------------------------------------------------------------------------

// What a search request held inside its callback.
struct tagSearchSeen_t {
    // The defaults are values the tests don't expect, so a callback that never ran can't pass as a
    // good result; ret starts at 99 because 0 means success.
    int type = 0;
    int ret = 99;
    int offset = -1, sortType = -1, count = -1;
    int total = -1, resultCount = -1;
    std::vector<uint32_t> ids;      // unit id (Data1) of each index 0..resultCount-1
    std::vector<std::u16string> titles;
    bool nullOutside = false;       // index -1 and index count give null
    // Starts true because read() only ever turns it false; with no records it stays true and says
    // nothing.
    bool copied = true;             // no record is the back end's own
};

// Hides the request, completion and record types behind std::function, so that rows for different
// classes fit in one vector and one test body serves them all.
struct tagSearchRow_t {
    const char* name;
    int entry;
    int kind;
    // Creates the request with SetParam(offset, sortType, count).
    std::function<IOLCBNAction*(int, int, int)> make;
    // Scripts the entry's completion: code, total and the first count records of a page of 5.
    std::function<void(CFakeNetTable&, int, int, int)> script;
    std::function<tagSearchSeen_t(IOLCBNAction*)> read;
};

// The back end's page of five records: record i has id 100+i and a one-letter title, so record 2
// is id 102, title "C". Clearing the bytes first terminates the titles, as only their first
// character is set; it also requires TRecord to be plain data.
template <class TRecord>
struct TSearchPage {
    TRecord records[5];
    TSearchPage()
    {
        std::memset(records, 0, sizeof(records));
        for (int i = 0; i < 5; ++i) {
            records[i].unitId = Uuid(100 + i);
            records[i].title[0] = static_cast<char16_t>(u'A' + i);
        }
    }
};

template <class TClass, class TDone, class TRecord>
tagSearchRow_t SearchRow(const char* name, int entry, int kind)
{
    // Static, so the records outlive this function: the script hands out a pointer to them, and a
    // held completion may use it much later. The lambdas can also name the page without capturing
    // it. Each combination of template arguments has its own page.
    static TSearchPage<TRecord> page;
    tagSearchRow_t row;
    row.name = name;
    row.entry = entry;
    row.kind = kind;
    row.make = [](int offset, int sortType, int count) -> IOLCBNAction* {
        auto* r = new TClass();
        // ASSERT can't be used in a lambda that returns a value, so a refused SetParam is noted
        // and the request is still returned.
        EXPECT_EQ(r->SetParam(offset, sortType, count), 0);
        return r;
    };
    // Captures entry by value, because the row is used after SearchRow has returned and its
    // parameters are gone.
    row.script = [entry](CFakeNetTable& fake, int code, int total, int count) {
        fake.Script<TDone>(entry, code, total, count, static_cast<const TRecord*>(page.records));
    };
    row.read = [](IOLCBNAction* request) {
        // The cast is unchecked: read may only be given a request that came from make of the same
        // row.
        auto* r = static_cast<TClass*>(request);
        tagSearchSeen_t s;
        s.type = r->GetType();
        s.ret = r->GetRet();
        s.offset = r->GetOffset();
        s.sortType = r->GetSortType();
        s.count = r->GetCount();
        s.total = r->GetTotal();
        s.resultCount = r->GetResultCount();
        for (int i = 0; i < s.resultCount; ++i) {
            const TRecord* rec = r->GetResultByIdx(i);
            // A missing record becomes id 0 and title "?", so the list comparison fails with a
            // readable difference instead of a null dereference.
            s.ids.push_back(rec != nullptr ? rec->unitId.Data1 : 0);
            s.titles.push_back(rec != nullptr ? std::u16string(rec->title) : u"?");
            // Compares addresses, not contents: a record lying inside the static page would mean
            // the request kept the back end's pointer. One such record makes the flag false for
            // good.
            s.copied = s.copied && (rec < page.records || rec >= page.records + 5);
        }
        // With 2 results this asks for indices -1 and 2; with none, for -1 and 0.
        s.nullOutside = r->GetResultByIdx(-1) == nullptr && r->GetResultByIdx(s.resultCount) == nullptr;
        return s;
    };
    return row;
}

std::vector<tagSearchRow_t> SearchRows()
{
    return {
        SearchRow<COLCBNActionMBSearchSkin, OLCBNNetSearchSkinDone_t, tagOLCBNUnitIdxWithPic_t>("MBSearchSkin", 25, 0x30001),
        SearchRow<COLCBNActionMBSearchUnit, OLCBNNetSearchMBUnitDone_t, tagOLCBNUnitIdxWithPic_t>("MBSearchUnit", 28, 0x30004),
        SearchRow<COLCBNActionDiagnoseSearchUnit, OLCBNNetSearchDiagUnitDone_t, tagOLCBNUnitIdxWithPic_t>("DiagnoseSearchUnit", 35, 0x40001),
        SearchRow<COLCBNActionWarningSearchUnit, OLCBNNetSearchWarnUnitDone_t, tagOLCBNUnitIdx_t>("WarningSearchUnit", 45, 0x50001),
    };
}

TEST(UnitSearchRequests, EveryKindRoundTripsThroughItsEntry)
{
    for (const tagSearchRow_t& row : SearchRows()) {
        SCOPED_TRACE(row.name);
        // A new rig per row starts the callback count at zero, which the check for exactly 1
        // relies on.
        CUnitRequestRig rig;
        ASSERT_EQ(KindOfEntry(row.entry), row.kind);

        // The service holds 7 units; asked from 5 for at most 10, it delivers 2.
        row.script(rig.Fake(), 0, 7, 2);
        tagSearchSeen_t seen;
        // The script has to be set before Send. The lambda writes to seen by reference, and the
        // checks below read it as soon as Send returns.
        tagFakeNetCall_t call = rig.Send(row.make(5, 2, 10), [&](IOLCBNAction* r) { seen = row.read(r); });
        // ASSERT, since without a callback the checks on seen would only compare its defaults.
        ASSERT_EQ(rig.Callbacks(), 1);
        EXPECT_EQ(rig.CallbacksOffThread(), 0);
        EXPECT_EQ(call.entry, row.entry);
        EXPECT_EQ(call.threadLabel, "Obd2LogicMainThread");
        ASSERT_EQ(call.args.size(), 3u);  // offset, sort kind, count
        // The three arguments differ, so a swapped pair is noticed. any_cast throws unless the
        // stored type is exactly int.
        EXPECT_EQ(std::any_cast<int>(call.args[0]), 5);
        EXPECT_EQ(std::any_cast<int>(call.args[1]), 2);
        EXPECT_EQ(std::any_cast<int>(call.args[2]), 10);
        EXPECT_EQ(seen.type, row.kind);
        EXPECT_EQ(seen.ret, 0);
        EXPECT_EQ(seen.offset, 5);
        EXPECT_EQ(seen.sortType, 2);
        EXPECT_EQ(seen.count, 10);
        EXPECT_EQ(seen.total, 7);
        EXPECT_EQ(seen.resultCount, 2);
        EXPECT_EQ(seen.ids, (std::vector<uint32_t>{100, 101}));
        EXPECT_EQ(seen.titles, (std::vector<std::u16string>{u"A", u"B"}));
        EXPECT_TRUE(seen.nullOutside);  // indices 2 and -1
        EXPECT_TRUE(seen.copied);

        // A failure leaves no records and both counts 0, whatever the back end passed.
        for (int code : {-1, -17, -21}) {
            row.script(rig.Fake(), code, 7, 2);
            // seen is reused, yet a missing callback still shows: ret would hold the previous
            // code, for example 0 where -1 is expected.
            rig.Send(row.make(0, 1, 10), [&](IOLCBNAction* r) { seen = row.read(r); });
            EXPECT_EQ(seen.ret, code);
            EXPECT_EQ(seen.total, 0);
            EXPECT_EQ(seen.resultCount, 0);
            EXPECT_TRUE(seen.nullOutside);
        }
        // An empty page: total kept, no records.
        row.script(rig.Fake(), 0, 7, 0);
        rig.Send(row.make(7, 3, 10), [&](IOLCBNAction* r) { seen = row.read(r); });
        EXPECT_EQ(seen.ret, 0);
        EXPECT_EQ(seen.total, 7);
        EXPECT_EQ(seen.resultCount, 0);
        EXPECT_TRUE(seen.nullOutside);
        // No call may remain open after the row's five sends: one full page, three failures and
        // one empty page.
        EXPECT_EQ(rig.OpenCalls(), 0);
    }
}

TEST(UnitSearchRequests, TwoRequestsOfOneKindKeepTheirOwnResults)
{
    for (const tagSearchRow_t& row : SearchRows()) {
        SCOPED_TRACE(row.name);
        CUnitRequestRig rig;
        // Holds the completions back so that both requests are under way together; completed one
        // by one, they couldn't disturb each other's results.
        rig.Fake().SetMode(row.entry, EFakeNetMode::kLater);
        tagSearchSeen_t first;
        tagSearchSeen_t second;
        row.script(rig.Fake(), 0, 9, 3);
        rig.Add(row.make(0, 1, 3), [&](IOLCBNAction* r) { first = row.read(r); });
        // Changing the script between the two Adds must not affect the first call, which still
        // delivers its 3 records.
        row.script(rig.Fake(), 0, 9, 1);
        rig.Add(row.make(3, 1, 3), [&](IOLCBNAction* r) { second = row.read(r); });
        EXPECT_EQ(rig.Fake().CompleteHeldOnThread(), 2);
        // The callbacks are counted only after draining; completing the held calls isn't taken to
        // have delivered them.
        rig.Drain();
        ASSERT_EQ(rig.Callbacks(), 2);
        EXPECT_EQ(rig.CallbacksOffThread(), 0);
        EXPECT_EQ(first.offset, 0);
        EXPECT_EQ(first.ids, (std::vector<uint32_t>{100, 101, 102}));
        EXPECT_EQ(second.offset, 3);
        // Results shared between requests would make the two lists equal; they must stay at 3
        // records and 1.
        EXPECT_EQ(second.ids, (std::vector<uint32_t>{100}));
    }
}

// ---------------------------------------------------------------------------
// Picture family
// ---------------------------------------------------------------------------

struct tagPicSeen_t {
    int type = 0;
    int ret = 99;
    // Holds the picture name, or for data files the two id words packed as characters, so both
    // families share this struct.
    std::u16string name;
    std::string path;
    // Addresses the getters returned, kept only to compare with the pointers the entry received;
    // they are not read through afterwards.
    const void* nameAt = nullptr;
    const void* pathAt = nullptr;
};

// Shared by the picture and data-file families. The untyped first parameter drops type checking:
// the caller must pass what the row's make casts back to.
struct tagFileRow_t {
    const char* name;
    int entry;
    int kind;
    // Creates the request with SetParam(first parameter, path); the first is a
    // picture name (picture family) or a unit id (data-file family).
    std::function<IOLCBNAction*(const void*, const char*)> make;
    std::function<tagPicSeen_t(IOLCBNAction*)> read;
};

template <class TClass>
tagFileRow_t PicRow(const char* name, int entry, int kind)
{
    return tagFileRow_t{
        name, entry, kind,
        [](const void* picName, const char* path) -> IOLCBNAction* {
            auto* r = new TClass();
            EXPECT_EQ(r->SetParam(static_cast<const char16_t*>(picName), path), 0);
            return r;
        },
        [](IOLCBNAction* request) {
            auto* r = static_cast<TClass*>(request);
            // Each getter is read twice, once copied as text and once kept as an address. Building
            // a string from null is not allowed, so the getters must return an empty string even
            // after SetParam was given null.
            return tagPicSeen_t{r->GetType(), r->GetRet(), r->GetPicName(), r->GetDstFile(), r->GetPicName(), r->GetDstFile()};
        }};
}

TEST(UnitPictureRequests, EveryKindRoundTripsThroughItsEntry)
{
    const std::vector<tagFileRow_t> rows = {
        PicRow<COLCBNActionMBDownloadSkinPic>("MBDownloadSkinPic", 26, 0x30002),
        PicRow<COLCBNActionMBDownloadUnitPic>("MBDownloadUnitPic", 29, 0x30005),
        PicRow<COLCBNActionDiagnoseDownloadUnitPic>("DiagnoseDownloadUnitPic", 36, 0x40002),
    };
    // Lengths around the limit: 63 characters is the longest name kept whole, 64 the first that is
    // cut, and 80 lies well past it.
    const std::u16string name63(63, u'n');
    const std::u16string name64(64, u'n');
    const std::u16string name80(80, u'n');
    // The prefix has 30 characters, so 481 more make 511, the longest path kept; one more makes
    // 512. These strings must outlive cases, which stores their c_str() pointers.
    const std::string path511 = "/w/logic_net/vi/unit_download/" + std::string(481, 'p');
    const std::string path512 = path511 + "q";
    struct tagCase_t {
        const char16_t* name;
        const char* path;
        int code;
        std::u16string wantName;
        std::string wantPath;
    } cases[] = {
        {u"skin-7.png", "/w/logic_net/viskin/unit_dwonload/a.png", 0, u"skin-7.png", "/w/logic_net/viskin/unit_dwonload/a.png"},
        {name63.c_str(), path511.c_str(), 0, name63, path511},
        {name64.c_str(), path512.c_str(), -1, name63, ""},  // name cut to 63, path of 512 bytes stored empty
        {name80.c_str(), "/p", -17, name63, "/p"},
        {nullptr, nullptr, -21, u"", ""},
    };
    for (const tagFileRow_t& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(KindOfEntry(row.entry), row.kind);
        CUnitRequestRig rig;
        for (const tagCase_t& c : cases) {
            // The trace shows the expected path length, so the overlong path and the null path
            // both appear as 0.
            SCOPED_TRACE(c.wantPath.size());
            rig.Fake().ScriptCode(row.entry, c.code);
            tagPicSeen_t seen;
            tagFakeNetCall_t call = rig.Send(row.make(c.name, c.path), [&](IOLCBNAction* r) { seen = row.read(r); });
            EXPECT_EQ(call.entry, row.entry);
            ASSERT_EQ(call.args.size(), 2u);  // picture name, destination path
            // Needs the exact pointer type, const included; any other stored type throws.
            auto* sentName = std::any_cast<const char16_t*>(call.args[0]);
            auto* sentPath = std::any_cast<const char*>(call.args[1]);
            // The entry got pointers into the request, which the getters still answer.
            EXPECT_EQ(static_cast<const void*>(sentName), seen.nameAt);
            EXPECT_EQ(static_cast<const void*>(sentPath), seen.pathAt);
            EXPECT_EQ(seen.type, row.kind);
            EXPECT_EQ(seen.ret, c.code);
            EXPECT_EQ(seen.name, c.wantName);
            EXPECT_EQ(seen.path, c.wantPath);
        }
        EXPECT_EQ(rig.Callbacks(), 5);
        EXPECT_EQ(rig.CallbacksOffThread(), 0);
    }
}

// ---------------------------------------------------------------------------
// Data-file family
// ---------------------------------------------------------------------------

template <class TClass>
tagFileRow_t DataFileRow(const char* name, int entry, int kind)
{
    return tagFileRow_t{
        name, entry, kind,
        [](const void* unitId, const char* path) -> IOLCBNAction* {
            auto* r = new TClass();
            // Succeeds even for a null id or an overlong path: such input is stored as zero or
            // empty and the request is still sent.
            EXPECT_EQ(r->SetParam(static_cast<const _taguuid_t*>(unitId), path), 0);
            return r;
        },
        [](IOLCBNAction* request) {
            auto* r = static_cast<TClass*>(request);
            const _taguuid_t* id = r->GetUnitID();
            std::u16string idWords;
            // Keeps only the low 16 bits of Data1, enough for the 42 used here. Reading both ends
            // of the id checks that it was copied whole.
            idWords.push_back(static_cast<char16_t>(id->Data1));
            idWords.push_back(static_cast<char16_t>(id->Data4[7]));
            return tagPicSeen_t{r->GetType(), r->GetRet(), idWords, r->GetDstFile(), id, r->GetDstFile()};
        }};
}

TEST(UnitDataFileRequests, EveryKindRoundTripsThroughItsEntry)
{
    const std::vector<tagFileRow_t> rows = {
        DataFileRow<COLCBNActionMBDownloadSkin>("MBDownloadSkin", 27, 0x30003),
        DataFileRow<COLCBNActionMBDownloadUnit>("MBDownloadUnit", 30, 0x30006),
        DataFileRow<COLCBNActionDiagnoseDownloadUnit>("DiagnoseDownloadUnit", 37, 0x40003),
        DataFileRow<COLCBNActionWarningDownloadUnit>("WarningDownloadUnit", 47, 0x50003),
    };
    // Gives 42 in Data1 and in the last byte, hence the expected pair {42, 42}; a null id is
    // expected to read back as {0, 0}.
    const _taguuid_t id = Uuid(42);
    // Same path limit as for pictures, but an overlong name is shortened while an overlong path is
    // dropped entirely.
    const std::string path511(511, 'd');
    const std::string path512(512, 'd');
    struct tagCase_t {
        const _taguuid_t* id;
        const char* path;
        int code;
        std::u16string wantId;
        std::string wantPath;
    } cases[] = {
        {&id, "/w/logic_net/warn/unit_dwonload/2A.unit", 0, std::u16string{42, 42}, "/w/logic_net/warn/unit_dwonload/2A.unit"},
        {&id, path511.c_str(), -1, std::u16string{42, 42}, path511},
        {&id, path512.c_str(), 0, std::u16string{42, 42}, ""},
        {nullptr, "/x", -17, std::u16string{0, 0}, "/x"},
    };
    for (const tagFileRow_t& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(KindOfEntry(row.entry), row.kind);
        CUnitRequestRig rig;
        for (const tagCase_t& c : cases) {
            rig.Fake().ScriptCode(row.entry, c.code);
            tagPicSeen_t seen;
            tagFakeNetCall_t call = rig.Send(row.make(c.id, c.path), [&](IOLCBNAction* r) { seen = row.read(r); });
            EXPECT_EQ(call.entry, row.entry);
            ASSERT_EQ(call.args.size(), 2u);  // unit id, destination path
            EXPECT_EQ(static_cast<const void*>(std::any_cast<const _taguuid_t*>(call.args[0])), seen.nameAt);
            EXPECT_EQ(static_cast<const void*>(std::any_cast<const char*>(call.args[1])), seen.pathAt);
            EXPECT_NE(seen.nameAt, static_cast<const void*>(&id));  // the id is the request's copy
            EXPECT_EQ(seen.type, row.kind);
            EXPECT_EQ(seen.ret, c.code);
            EXPECT_EQ(seen.name, c.wantId);
            EXPECT_EQ(seen.path, c.wantPath);
        }
        // One callback per case, failures included.
        EXPECT_EQ(rig.Callbacks(), 4);
    }
}

}  // namespace

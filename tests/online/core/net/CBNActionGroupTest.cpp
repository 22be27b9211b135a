// The service-provider group requests through the network bridge and a scripted
// network table: one row per kind, each sent from the logic thread, answered,
// and read in its callback, once with success and once with a failure code.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "online/core/net/COLCBNActionGroupCommitMaintainSession.h"
#include "online/core/net/COLCBNActionGroupCommitRepairSession.h"
#include "online/core/net/COLCBNActionGroupCommitSuccorSession.h"
#include "online/core/net/COLCBNActionGroupDownloadBulletinPic.h"
#include "online/core/net/COLCBNActionGroupDownloadLogo.h"
#include "online/core/net/COLCBNActionGroupDownloadMemberPhoto.h"
#include "online/core/net/COLCBNActionGroupGetBulletins.h"
#include "online/core/net/COLCBNActionGroupQueryMaintainSessions.h"
#include "online/core/net/COLCBNActionGroupQueryRepairSessions.h"
#include "online/core/net/COLCBNActionGroupQuerySuccorSessions.h"
#include "online/core/net/COLCBNActionGroupSearchMyGroups.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/COLNetCallRegistry.h"
#include "online/core/net/COLNetSinkWrapper.h"
#include "online/core/net/OLNewActionID.h"
#include "tests/online/core/net/CFakeNetTable.h"
#include "tests/online/core/net/CTestLogicThread.h"

namespace {

// Looks at the raw bytes of the record, pointers and padding included, so it suits records that
// were cleared as a whole block.
template <class T>
bool AllZero(const T& record)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    for (size_t i = 0; i < sizeof(T); ++i) {
        if (p[i] != 0) {
            return false;
        }
    }
    return true;
}

// Clears the whole array and copies at most N - 1 units, so the result is terminated whatever the
// length of the text. A 64-unit field takes 63 units, and shorter texts leave zeros behind them.
template <size_t N>
void Put(char16_t (&dst)[N], const std::u16string& text)
{
    std::memset(dst, 0, sizeof(dst));
    std::memcpy(dst, text.data(), std::min(text.size(), N - 1) * sizeof(char16_t));
}

const _taguuid_t kVehicle{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr int kProvider = 7;
constexpr int kBegin = 1700000000;
// 86400 seconds, one day, after kBegin. The two differ so that swapped begin and end arguments are
// noticed.
constexpr int kEnd = 1700086400;
const std::string kPicFile = "/work/logic_net/user/pic/logo.png";

// Accepts null and reports it as a mismatch, so a missing id fails the expectation instead of
// crashing the test.
bool SameVehicle(const _taguuid_t* id)
{
    return id != nullptr && std::memcmp(id, &kVehicle, sizeof(kVehicle)) == 0;
}

// What the table answers with, built on the heap and freed again right after the
// answer was stored, so that a request keeping a pointer into it reads freed
// memory in its callback (AddressSanitizer).
struct tagGroupAnswers_t {
    // The group owns the hotline and member arrays allocated in the constructor, and Free hands
    // them back through OLFreeCBNSPGroup. The three pointers below own separate arrays.
    tagOLCBNSPGroup_t group;
    tagOLCBNSPBulletin_t* bulletins = nullptr;
    tagOLCBNSPMaintainSession_t* maintain = nullptr;
    tagOLCBNSPSuccorSession_t* succor = nullptr;

    tagGroupAnswers_t()
    {
        std::memset(&group, 0, sizeof(group));
        group.providerId = 31;
        Put(group.name, u"Lakeside Motors");
        Put(group.logoName, u"logo-31");
        group.hotlineCount = 2;
        group.hotlines = new tagOLCBNSPHotline_t[2]();
        // Only the second hotline gets a number, and the result check reads that one, so a copy
        // that takes just the first element fails.
        Put(group.hotlines[1].phone, u"4008-123-456");
        group.memberCount = 1;
        group.members = new tagOLCBNSPMember_t[1]();
        Put(group.members[0].portraitName, u"member-1");

        bulletins = new tagOLCBNSPBulletin_t[2]();
        bulletins[0].publishTime = kBegin + 60;
        Put(bulletins[0].title, u"Winter check");
        bulletins[0].pictureCount = 2;
        // The list and each name in it are separate allocations, which gives the request three
        // levels to copy: the bulletin, its pointer list and the texts.
        bulletins[0].pictures = new char16_t*[2];
        for (int i = 0; i < 2; ++i) {
            bulletins[0].pictures[i] = new char16_t[64]();
            const std::u16string picture = i == 0 ? u"snow" : u"tyres";
            // The added 1 copies the terminator too, so "snow" takes 5 units. The rest of the
            // 64-unit block is already zero from its initialisation.
            std::memcpy(bulletins[0].pictures[i], picture.c_str(), (picture.size() + 1) * sizeof(char16_t));
        }
        Put(bulletins[1].title, u"No pictures");  // picture count 0, null list

        maintain = new tagOLCBNSPMaintainSession_t[3]();
        succor = new tagOLCBNSPSuccorSession_t[3]();
        // Times rise by one second per record, kBegin, kBegin + 1 and kBegin + 2, so the query
        // rows can tell from the time alone that order and index are right.
        for (int i = 0; i < 3; ++i) {
            maintain[i].time = kBegin + i;
            maintain[i].mileage = 1000 * (i + 1);
            succor[i].time = kBegin + i;
            succor[i].succorType = static_cast<uint32_t>(i);
            Put(succor[i].location, u"km 12");
        }
    }
    ~tagGroupAnswers_t() { Free(); }

    // Inner allocations go first, because the picture lists can be reached only through the
    // bulletin array. The pointers are set to null at the end, so a second run skips the loop and
    // deletes nothing from these arrays.
    void Free()
    {
        OLFreeCBNSPGroup(&group);
        if (bulletins != nullptr) {
            for (int i = 0; i < 2; ++i) {
                OLFreeCBNBulletin(&bulletins[i]);
            }
        }
        delete[] bulletins;
        delete[] maintain;
        delete[] succor;
        bulletins = nullptr;
        maintain = nullptr;
        succor = nullptr;
    }
};

// One kind of the family.
struct tagGroupRow_t {
    const char* name;
    // The slot in the network table. It is used to script the answer and to count the calls, so a
    // wrong number shows up as a call count that does not rise.
    int entry;
    // The value GetType must return for the request; the test also collects these to show that
    // they differ between classes.
    int kind;
    // Creates the request and fills it from buffers that are gone when it returns.
    std::function<IOLCBNAction*()> make;
    // The entry's arguments, in order (the request is still alive).
    std::function<void(const std::vector<std::any>&, IOLCBNAction*)> args;
    // Stores the answer in the fake table. It has to run before the request is added, because the
    // table answers while the entry is being called.
    std::function<void(CFakeNetTable&, int code, const tagGroupAnswers_t&)> script;
    // The result getters, read inside the callback; answered = the code was 0.
    std::function<void(IOLCBNAction*, bool answered)> results;
};

// Reads one recorded argument with its exact type. The pointer form of any_cast gives null on a
// mismatch instead of throwing, so a wrong index or type is reported as a failure and the caller
// goes on with an empty value.
template <class T>
T Arg(const std::vector<std::any>& args, size_t n)
{
    EXPECT_LT(n, args.size());
    const T* value = n < args.size() ? std::any_cast<T>(&args[n]) : nullptr;
    EXPECT_NE(value, nullptr) << "argument " << n << " has another type";
    return value != nullptr ? *value : T{};
}

// Picture downloads: a 64-unit name cut to 63, the destination path.
template <class TAction, class TDone>
tagGroupRow_t PictureRow(const char* name, int entry, int kind)
{
    return {
        name, entry, kind,
        [] {
            auto* r = new TAction();
            // Name and path are locals that end with this lambda, while the arguments are checked
            // much later. The request must have copied both texts by then.
            std::u16string picName(64, u'p');
            std::string path = kPicFile;
            r->SetParam(picName.c_str(), path.c_str());
            return static_cast<IOLCBNAction*>(r);
        },
        [](const std::vector<std::any>& args, IOLCBNAction* request) {
            auto* r = static_cast<TAction*>(request);
            ASSERT_EQ(args.size(), 2u);
            const char16_t* picName = Arg<const char16_t*>(args, 0);
            // The entry must be given the request's own buffer. The next line then checks the cut:
            // 64 units went in and 63 remain, leaving room for the terminator.
            EXPECT_EQ(picName, r->GetPicName());
            EXPECT_EQ(std::u16string(picName), std::u16string(63, u'p'));
            EXPECT_EQ(Arg<const char*>(args, 1), r->GetDstFile());
            EXPECT_EQ(std::string(r->GetDstFile()), kPicFile);
        },
        [entry](CFakeNetTable& fake, int code, const tagGroupAnswers_t&) { fake.Script<TDone>(entry, code); },
        [](IOLCBNAction*, bool) {},
    };
}

// Commits: provider, vehicle, the service record.
template <class TAction, class TRecord, class TDone>
tagGroupRow_t CommitRow(const char* name, int entry, int kind)
{
    return {
        name, entry, kind,
        [] {
            auto* r = new TAction();
            // Vehicle and session live on the heap and are freed when the lambda returns, so a
            // request that kept one of the pointers would read freed memory in the argument check.
            auto vehicle = std::make_unique<_taguuid_t>(kVehicle);
            auto session = std::make_unique<TRecord>();
            std::memset(session.get(), 0, sizeof(TRecord));
            // The template needs a record type with a time and a remarks field. These two stand
            // for the whole record in the argument check.
            session->time = kBegin;
            Put(session->remarks, u"brakes squeak");
            r->SetParam(kProvider, vehicle.get(), session.get());
            return static_cast<IOLCBNAction*>(r);
        },
        [](const std::vector<std::any>& args, IOLCBNAction* request) {
            auto* r = static_cast<TAction*>(request);
            ASSERT_EQ(args.size(), 3u);
            EXPECT_EQ(Arg<int>(args, 0), kProvider);
            EXPECT_EQ(Arg<const _taguuid_t*>(args, 1), r->GetVehicleID());
            EXPECT_TRUE(SameVehicle(r->GetVehicleID()));
            const TRecord* session = Arg<const TRecord*>(args, 2);
            EXPECT_EQ(session, r->GetSession());
            EXPECT_EQ(session->time, kBegin);
            EXPECT_EQ(std::u16string(session->remarks), u"brakes squeak");
        },
        [entry](CFakeNetTable& fake, int code, const tagGroupAnswers_t&) { fake.Script<TDone>(entry, code); },
        [](IOLCBNAction*, bool) {},
    };
}

// Queries: SetParam takes provider, vehicle, begin, end, count, offset, and the
// entry receives them in that order although the getters sit as offset, count,
// begin, end. Count 10 from offset 0 on a provider with three records.
template <class TAction, class TRecord, class TDone>
tagGroupRow_t QueryRow(const char* name, int entry, int kind, TRecord* tagGroupAnswers_t::*records)
{
    // The row is shared by the three query kinds. The member pointer records selects which array
    // of the answers is scripted, so the same code serves maintenance and succor records.
    return {
        name, entry, kind,
        [] {
            auto* r = new TAction();
            auto vehicle = std::make_unique<_taguuid_t>(kVehicle);
            // Begin, end, count and offset are all plain integers, so the compiler cannot catch a
            // mix-up. Four different values make a swap visible in the argument and getter checks.
            r->SetParam(kProvider, vehicle.get(), kBegin, kEnd, 10, 0);
            return static_cast<IOLCBNAction*>(r);
        },
        [](const std::vector<std::any>& args, IOLCBNAction* request) {
            auto* r = static_cast<TAction*>(request);
            ASSERT_EQ(args.size(), 6u);
            EXPECT_EQ(Arg<int>(args, 0), kProvider);
            EXPECT_EQ(Arg<const _taguuid_t*>(args, 1), r->GetVehicleID());
            EXPECT_TRUE(SameVehicle(r->GetVehicleID()));
            EXPECT_EQ(Arg<int>(args, 2), kBegin);
            EXPECT_EQ(Arg<int>(args, 3), kEnd);
            EXPECT_EQ(Arg<int>(args, 4), 10);
            EXPECT_EQ(Arg<int>(args, 5), 0);
            EXPECT_EQ(r->GetOffset(), 0);
            EXPECT_EQ(r->GetCount(), 10);
            EXPECT_EQ(r->GetStartTime(), kBegin);
            EXPECT_EQ(r->GetEndTime(), kEnd);
        },
        [entry, records](CFakeNetTable& fake, int code, const tagGroupAnswers_t& answers) {
            // The first 3 is the total, the second the number of records in this answer. They are
            // equal here because ten records were asked for from the start and only three exist.
            fake.Script<TDone>(entry, code, 3, 3, static_cast<const TRecord*>(answers.*records));
        },
        [](IOLCBNAction* request, bool answered) {
            auto* r = static_cast<TAction*>(request);
            // Both indexes lie outside the list whether the query succeeded or not, so they are
            // checked before the two cases part.
            EXPECT_EQ(r->GetResultByIdx(-1), nullptr);
            EXPECT_EQ(r->GetResultByIdx(3), nullptr);
            if (!answered) {
                EXPECT_EQ(r->GetTotal(), 0);
                EXPECT_EQ(r->GetResultCount(), 0);
                EXPECT_EQ(r->GetResultByIdx(0), nullptr);
                return;
            }
            EXPECT_EQ(r->GetTotal(), 3);
            ASSERT_EQ(r->GetResultCount(), 3);
            for (int i = 0; i < 3; ++i) {
                ASSERT_NE(r->GetResultByIdx(i), nullptr);
                EXPECT_EQ(r->GetResultByIdx(i)->time, kBegin + i);
            }
        },
    };
}

// Builds one row per request class. Kinds that differ only in their types come from the templates
// above, while the group search and the bulletins have rows of their own because their answers
// nest further arrays.
std::vector<tagGroupRow_t> GroupRows()
{
    std::vector<tagGroupRow_t> rows;
    rows.push_back({
        "SearchMyGroups", 54, 0x70001,
        [] {
            auto* r = new COLCBNActionGroupSearchMyGroups();
            // 100 characters are given and the entry must see 63, so the search text follows the
            // same limit as a picture name.
            std::u16string text(100, u'g');
            auto vehicle = std::make_unique<_taguuid_t>(kVehicle);
            r->SetParam(text.c_str(), vehicle.get());
            return static_cast<IOLCBNAction*>(r);
        },
        [](const std::vector<std::any>& args, IOLCBNAction* request) {
            auto* r = static_cast<COLCBNActionGroupSearchMyGroups*>(request);
            ASSERT_EQ(args.size(), 2u);
            const char16_t* text = Arg<const char16_t*>(args, 0);
            EXPECT_EQ(text, r->GetText());
            EXPECT_EQ(std::u16string(text), std::u16string(63, u'g'));
            EXPECT_EQ(Arg<const _taguuid_t*>(args, 1), r->GetVehicleID());
            EXPECT_TRUE(SameVehicle(r->GetVehicleID()));
        },
        [](CFakeNetTable& fake, int code, const tagGroupAnswers_t& answers) {
            fake.Script<OLCBNNetSearchMyGroupsDone_t>(54, code, static_cast<const tagOLCBNSPGroup_t*>(&answers.group));
        },
        [](IOLCBNAction* request, bool answered) {
            const tagOLCBNSPGroup_t* group = static_cast<COLCBNActionGroupSearchMyGroups*>(request)->GetGroup();
            // The getter must return a record even after a failure. Callers tell the cases apart
            // by the code or by the zero content, not by a null pointer.
            ASSERT_NE(group, nullptr);
            if (!answered) {
                EXPECT_TRUE(AllZero(*group));  // no provider: the group stays all zero
                return;
            }
            EXPECT_EQ(group->providerId, 31);
            EXPECT_EQ(std::u16string(group->name), u"Lakeside Motors");
            EXPECT_EQ(std::u16string(group->logoName), u"logo-31");
            ASSERT_EQ(group->hotlineCount, 2);
            EXPECT_EQ(std::u16string(group->hotlines[1].phone), u"4008-123-456");
            ASSERT_EQ(group->memberCount, 1);
            EXPECT_EQ(std::u16string(group->members[0].portraitName), u"member-1");
        },
    });
    rows.push_back(PictureRow<COLCBNActionGroupDownloadLogo, OLCBNNetGroupDownloadLogoDone_t>("DownloadLogo", 55, 0x70002));
    rows.push_back(PictureRow<COLCBNActionGroupDownloadMemberPhoto, OLCBNNetGroupDownloadMemberPhotoDone_t>(
        "DownloadMemberPhoto", 56, 0x70003));
    rows.push_back({
        "GetBulletins", 57, 0x70004,
        [] {
            auto* r = new COLCBNActionGroupGetBulletins();
            // The numbers match the scripted answer: ten bulletins are asked for from position 20,
            // and with 22 in total just two are left.
            r->SetParam(kProvider, 20, 10, kBegin, kEnd);
            return static_cast<IOLCBNAction*>(r);
        },
        [](const std::vector<std::any>& args, IOLCBNAction*) {
            ASSERT_EQ(args.size(), 5u);
            EXPECT_EQ(Arg<int>(args, 0), kProvider);
            EXPECT_EQ(Arg<int>(args, 1), 20);
            EXPECT_EQ(Arg<int>(args, 2), 10);
            EXPECT_EQ(Arg<int>(args, 3), kBegin);
            EXPECT_EQ(Arg<int>(args, 4), kEnd);
        },
        [](CFakeNetTable& fake, int code, const tagGroupAnswers_t& answers) {
            // Total and count differ here, 22 against 2, so a request that mixes them up is
            // caught; the query rows, where both are 3, could not show that.
            fake.Script<OLCBNNetGroupGetBulletinsDone_t>(57, code, 22, 2, static_cast<const tagOLCBNSPBulletin_t*>(answers.bulletins));
        },
        [](IOLCBNAction* request, bool answered) {
            auto* r = static_cast<COLCBNActionGroupGetBulletins*>(request);
            EXPECT_EQ(r->GetResultByIdx(-1), nullptr);
            EXPECT_EQ(r->GetResultByIdx(2), nullptr);
            if (!answered) {
                EXPECT_EQ(r->GetTotal(), 0);
                EXPECT_EQ(r->GetResultCount(), 0);
                EXPECT_EQ(r->GetResultByIdx(0), nullptr);
                return;
            }
            EXPECT_EQ(r->GetTotal(), 22);
            ASSERT_EQ(r->GetResultCount(), 2);
            const tagOLCBNSPBulletin_t* first = r->GetResultByIdx(0);
            EXPECT_EQ(first->publishTime, kBegin + 60);
            EXPECT_EQ(std::u16string(first->title), u"Winter check");
            ASSERT_EQ(first->pictureCount, 2);
            EXPECT_EQ(std::u16string(first->pictures[0]), u"snow");
            EXPECT_EQ(std::u16string(first->pictures[1]), u"tyres");
            const tagOLCBNSPBulletin_t* second = r->GetResultByIdx(1);
            EXPECT_EQ(std::u16string(second->title), u"No pictures");
            EXPECT_EQ(second->pictureCount, 0);
            EXPECT_EQ(second->pictures, nullptr);
        },
    });
    rows.push_back(PictureRow<COLCBNActionGroupDownloadBulletinPic, OLCBNNetGroupGetBulletinPicDone_t>(
        "DownloadBulletinPic", 58, 0x70005));
    rows.push_back(CommitRow<COLCBNActionGroupCommitMaintainSession, tagOLCBNSPMaintainSession_t,
                             OLCBNNetCommitMaintainSessionDone_t>("CommitMaintainSession", 59, 0x70006));
    // Repairs use the same record type as maintenance and differ in the entry, the kind and the
    // type of the answer.
    rows.push_back(CommitRow<COLCBNActionGroupCommitRepairSession, tagOLCBNSPMaintainSession_t,
                             OLCBNNetCommitRepairSessionDone_t>("CommitRepairSession", 60, 0x70007));
    rows.push_back(CommitRow<COLCBNActionGroupCommitSuccorSession, tagOLCBNSPSuccorSession_t,
                             OLCBNNetCommitSuccorSessionDone_t>("CommitSuccorSession", 61, 0x70008));
    rows.push_back(QueryRow<COLCBNActionGroupQueryMaintainSessions, tagOLCBNSPMaintainSession_t,
                            OLCBNNetQueryMaintainSessionsDone_t>("QueryMaintainSessions", 62, 0x70009,
                                                                 &tagGroupAnswers_t::maintain));
    // The scripted records are the maintenance ones again, since both queries deliver the same
    // record type.
    rows.push_back(QueryRow<COLCBNActionGroupQueryRepairSessions, tagOLCBNSPMaintainSession_t,
                            OLCBNNetQueryRepairSessionsDone_t>("QueryRepairSessions", 63, 0x7000a,
                                                               &tagGroupAnswers_t::maintain));
    rows.push_back(QueryRow<COLCBNActionGroupQuerySuccorSessions, tagOLCBNSPSuccorSession_t,
                            OLCBNNetQuerySuccorSessionsDone_t>("QuerySuccorSessions", 64, 0x7000b,
                                                               &tagGroupAnswers_t::succor));
    return rows;
}

struct tagGroupDelivery_t {
    const tagGroupRow_t* row = nullptr;
    bool answered = false;
    int callbacks = 0;
    // 99 is none of the scripted codes, so a callback that never ran cannot be mistaken for a
    // delivered result.
    int ret = 99;
    std::thread::id thread;
};

// Notes count, code and thread, then reads the result getters while still inside the callback. The
// test does not touch the request afterwards. param is the delivery record given to SetCallback,
// which has to live until the dispatch is over.
void GroupDelivered(void* param, IOLCBNAction* request)
{
    auto* d = static_cast<tagGroupDelivery_t*>(param);
    ++d->callbacks;
    d->ret = request->GetRet();
    d->thread = std::this_thread::get_id();
    d->row->results(request, d->answered);
}

// Sets up the real bridge and the real manager on top of a fake table. A request travels from the
// manager through the bridge into the table, and its answer comes back the same way.
class GroupRequestTest : public ::testing::Test {
protected:
    // Each layer needs the one before it: the bridge gets the table, the manager gets the bridge.
    // The manager is made known globally before it starts, and Start runs on the logic thread.
    void SetUp() override
    {
        m_bridge = std::make_unique<COLNetSinkWrapper>(m_fake.Table());
        m_mgr = std::make_unique<COLNetActionMgr>(m_bridge.get());
        OLSetNetActionMgr(m_mgr.get());
        m_logic.Run([this] { m_mgr->Start(); });
    }
    // Takes things down in reverse. Stop runs on the logic thread first, then the global pointer
    // is cleared so that nothing finds a dead manager, and the manager goes before the bridge it
    // points to.
    void TearDown() override
    {
        m_logic.Run([this] { m_mgr->Stop(); });
        OLSetNetActionMgr(nullptr);
        m_mgr.reset();
        m_bridge.reset();
        // By now each call opened during the test must have been closed again, so a request that
        // leaves its registration behind fails here.
        EXPECT_EQ(COLNetCallRegistry::GetOpenCount(), 0);
    }

    CFakeNetTable m_fake;
    CTestLogicThread m_logic;
    std::unique_ptr<COLNetSinkWrapper> m_bridge;
    std::unique_ptr<COLNetActionMgr> m_mgr;
};

// Sends each of the 11 kinds three times, 33 round trips in all, on one fixture. Every trip
// scripts the answer, adds the request, checks the call, frees the answer and only then
// dispatches.
TEST_F(GroupRequestTest, EveryKindRoundTripsThroughTheTable)
{
    const std::vector<tagGroupRow_t> rows = GroupRows();
    std::set<int> kinds;
    for (const tagGroupRow_t& row : rows) {
        // One success and two different failures. The second failure code shows that the value
        // itself reaches the callback and not just some fixed error.
        for (int code : {0, -17, -1}) {
            SCOPED_TRACE(std::string(row.name) + " code " + std::to_string(code));
            tagGroupDelivery_t d;
            d.row = &row;
            d.answered = code == 0;
            {
                tagGroupAnswers_t answers;
                row.script(m_fake, code, answers);
                IOLCBNAction* request = row.make();
                EXPECT_EQ(request->GetType(), row.kind);
                kinds.insert(request->GetType());
                request->SetCallback(&d, &GroupDelivered);
                // The table keeps counting over all rows and codes, so the check compares with the
                // count before this request instead of with 1.
                const int before = m_fake.CallCount(row.entry);
                m_logic.Run([&] { m_mgr->AddAction(request); });
                // Answered within the entry; the request waits for the next turn.
                ASSERT_EQ(m_fake.CallCount(row.entry), before + 1);
                EXPECT_EQ(d.callbacks, 0);
                // The most recent call belongs to this request, as the count has just risen by
                // one. The thread label then shows that the entry ran on the logic thread.
                const tagFakeNetCall_t call = m_fake.Calls().back();
                EXPECT_EQ(call.entry, row.entry);
                EXPECT_EQ(call.threadLabel, "Obd2LogicMainThread");
                // Must happen before the dispatch, because the recorded pointers lead into the
                // request, which is still alive and undelivered here.
                row.args(call.args, request);
            }  // the answer's buffers are freed before the request is read
            // The callback runs in this second turn, by which time the answer's memory is gone.
            // The results read there can come only from the request's own copies.
            m_logic.Run([this] { m_mgr->DispatchFinished(); });
            EXPECT_EQ(d.callbacks, 1);
            EXPECT_EQ(d.ret, code);
            EXPECT_EQ(d.thread, m_logic.GetId());
        }
    }
    EXPECT_EQ(rows.size(), 11u);
    EXPECT_EQ(kinds.size(), rows.size());  // no two classes share a kind
    // The set is sorted, so these two lines check the lowest and the highest kind. The range from
    // 0x70001 to 0x7000b has 11 values, and 11 different kinds therefore fill it without a gap.
    EXPECT_EQ(*kinds.begin(), 0x70001);
    EXPECT_EQ(*kinds.rbegin(), 0x7000b);
}

// Results stored directly, as a back end does: the request's copies never share
// memory with the answer, and a later answer replaces an earlier one without
// leaking it (LeakSanitizer).
TEST(GroupRequestResults, GroupWithoutHotlinesOrMembersCopiesAsNullArrays)
{
    // No manager is involved here: the test plays the back end and calls SetResult on the request
    // itself.
    OLSetNetActionMgr(nullptr);
    tagOLCBNSPHotline_t hotline;
    tagOLCBNSPMember_t member;
    std::memset(&hotline, 0, sizeof(hotline));
    std::memset(&member, 0, sizeof(member));
    tagOLCBNSPGroup_t empty;
    std::memset(&empty, 0, sizeof(empty));
    empty.providerId = 5;
    empty.hotlines = &hotline;  // counts 0: the arrays are not the request's to copy or free
    empty.members = &member;

    auto* r = new COLCBNActionGroupSearchMyGroups();
    tagGroupAnswers_t full;
    r->SetResult(0, &full.group);
    EXPECT_EQ(r->GetGroup()->hotlineCount, 2);
    // Different addresses mean the hotlines were copied. The next answer has none, so the request
    // must give up this copy and end with null arrays, not keep the old ones.
    EXPECT_NE(r->GetGroup()->hotlines, full.group.hotlines);
    r->SetResult(0, &empty);
    EXPECT_EQ(r->GetGroup()->providerId, 5);
    EXPECT_EQ(r->GetGroup()->hotlineCount, 0);
    EXPECT_EQ(r->GetGroup()->hotlines, nullptr);
    EXPECT_EQ(r->GetGroup()->memberCount, 0);
    EXPECT_EQ(r->GetGroup()->members, nullptr);
    r->SetResult(0, nullptr);  // success without a group: an all-zero group
    EXPECT_TRUE(AllZero(*r->GetGroup()));
    r->SetResult(0, &full.group);
    r->Release();  // frees the last copy, never the answer's arrays
    // The answer still has its two hotlines after the request is gone. Its own destructor frees
    // them, which would be a double free if the request had shared the array.
    EXPECT_EQ(full.group.hotlineCount, 2);
}

TEST(GroupRequestResults, BulletinWithoutPicturesFreesNothing)
{
    OLSetNetActionMgr(nullptr);
    // An array on the stack, so any attempt to free it as a picture list would be caught as an
    // invalid free.
    char16_t* stray[1] = {nullptr};
    tagOLCBNSPBulletin_t bulletins[3];
    std::memset(bulletins, 0, sizeof(bulletins));
    Put(bulletins[0].title, u"plain");                 // count 0, null list
    bulletins[1].pictureCount = 0;
    bulletins[1].pictures = stray;                     // a list without a count
    // Count and list must both be present to mean pictures. A count of 4 without a list has to be
    // copied as 0, or a reader looping over the count would follow a null pointer.
    bulletins[2].pictureCount = 4;                     // a count without a list
    auto* r = new COLCBNActionGroupGetBulletins();
    r->SetResult(0, 3, 3, bulletins);
    ASSERT_EQ(r->GetResultCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r->GetResultByIdx(i)->pictureCount, 0);
        EXPECT_EQ(r->GetResultByIdx(i)->pictures, nullptr);
    }
    EXPECT_EQ(std::u16string(r->GetResultByIdx(0)->title), u"plain");

    tagGroupAnswers_t full;
    // Replaces three plain bulletins with two, one of which has pictures. The total of 9 is larger
    // than the 2 records passed and must be reported as given.
    r->SetResult(0, 9, 2, full.bulletins);
    EXPECT_EQ(r->GetTotal(), 9);
    EXPECT_NE(r->GetResultByIdx(0)->pictures, full.bulletins[0].pictures);
    r->SetResult(-21, 9, 2, full.bulletins);  // a failure frees the earlier copies
    EXPECT_EQ(r->GetTotal(), 0);
    EXPECT_EQ(r->GetResultCount(), 0);
    r->SetResult(0, 9, 2, full.bulletins);
    r->Release();
    // The scripted bulletins keep their pictures after the request has freed its own copies, so
    // the answer can still release them itself.
    EXPECT_EQ(full.bulletins[0].pictureCount, 2);
}

}  // namespace

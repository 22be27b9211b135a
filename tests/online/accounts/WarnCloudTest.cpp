// The warning member of the unit family against the demo back end: a paged
// search of shared warning units, the stored search, downloads and installs,
// and the sync worker uploading the account's changed units while the unit
// operations keep working.
#include "online/accounts/COLMgrWarn.h"
#include "online/accounts/COLUnitKindWarn.h"
#include "online/accounts/OLWarnRuleConvert.h"
#include "core/diagnosis/IWarningUnitCtrl.h"
#include "online/core/demo/CDemoNetMyUnitDataMgr.h"
#include "tests/online/dashboards/VIUnitTestKit.h"
#include "tests/WaitKit.h"

using namespace VITest;

namespace {

// Alice's account goes through m_warn, the manager under test; Bob's has only a core and a bare
// sync worker, enough to fill the demo store. The tests advance the workers by hand, turn by turn,
// inside m_logic.Run, so a state holds still between turns and can be checked.
class WarnCloudTest : public VIUnitTest {
protected:
    void TearDown() override
    {
        // Both objects keep plain pointers into what the base fixture holds (the accounts' cores,
        // m_sto), so they go before its teardown, and inside m_logic.Run, where they were made.
        m_logic.Run([this] {
            m_warn.reset();
            m_bobWarnSync.reset();
        });
        VIUnitTest::TearDown();
    }
    static Obd2Core::IWarningUnitCtrl* WarnCtrl(CAccountCore& account)
    {
        Obd2Core::IWarningUnitCtrl* ctrl = nullptr;
        account.core->GetWarningUnitCtrl(&ctrl);
        return ctrl;
    }
    // A new own warning unit titled title at position 0; shared when asked.
    static _taguuid_t AddWarn(Obd2Core::IWarningUnitCtrl* ctrl, const std::u16string& title, bool shared)
    {
        // Title and share flag are set before AddUnit, so the unit enters the list complete.
        // Position 0 puts each new unit in front of the earlier ones.
        Obd2Core::IUnitBase* base = nullptr;
        EXPECT_EQ(ctrl->CreateUnit(1, &base), 0);
        base->SetTitle(title.c_str());
        if (shared) {
            EXPECT_EQ(base->SetShared(1), 0);
        }
        EXPECT_EQ(ctrl->AddUnit(0, base), 0);
        _taguuid_t id{};
        base->GetUuid(&id);
        // The id has been copied out by now; base must not be used after this.
        base->Release();
        return id;
    }
    // Bob shares warning units in the demo's store (titles in list order);
    // alice is the demo's account afterwards.
    std::vector<_taguuid_t> ShareBobWarnUnits(const std::vector<std::string>& titles)
    {
        DemoRegister("bob");
        m_bob.Open(m_root, "bob");
        Obd2Core::IWarningUnitCtrl* bob = WarnCtrl(m_bob);
        std::vector<_taguuid_t> ids(titles.size());
        // Adding at position 0 reverses the order, so the loop runs from the last title to the
        // first: for {"A", "B"} it adds B, then A in front of it, and ids[0] is A's. The test
        // comes before the decrement, so the unsigned index stops cleanly at 0 and an empty list
        // adds nothing.
        for (size_t i = titles.size(); i-- > 0;) ids[i] = AddWarn(bob, U(titles[i].c_str()), true);
        m_logic.Run([&] { m_bobWarnSync = std::make_unique<TOLWorkerUnitSync<COLUnitKindWarn>>(bob); });
        // Starts at 1 so the wait cannot succeed before a turn has asked the core.
        int modified = 1;
        EXPECT_TRUE(kvtest::PollUntil(
            "the upload of Bob's warning units", [&] { return modified == 0 && m_bobWarnSync->GetState() == 4; },
            [&] {
                // Finished requests are delivered first, so that Run can act on their results in
                // the same turn.
                m_logic.Run([&] {
                    m_net->DispatchFinished();
                    m_bobWarnSync->Run();
                });
                bob->IsModified(&modified);
            }));
        DemoRegister("alice");
        return ids;
    }
    void OpenWarn(int online)
    {
        // The core and the storage are handed over before Open. With online 0 no sync worker
        // exists until SetOnline.
        m_logic.Run([&] {
            m_warn = std::make_unique<COLMgrWarn>();
            m_warn->SetCoreCtrl(m_alice.core);
            m_warn->Units()->SetStorage(m_sto.get());
            ASSERT_EQ(m_warn->Open(online, nullptr), 0);
        });
        m_units = m_warn->Units();
    }
    int WarnTurn()
    {
        // Hands back the worker's own result: the tests see 0 when an upload was sent and 10 when
        // there was nothing to do.
        int r = 0;
        m_logic.Run([&] {
            m_net->DispatchFinished();
            r = m_warn->Units()->Run();
        });
        return r;
    }
    kvtest::Outcome WarnTurnUntil(const std::function<bool()>& pred)
    {
        // The predicate is called outside m_logic.Run, so it can use SearchState and SyncState,
        // which enter it themselves.
        return kvtest::PollUntil("the warning units' awaited state", pred, [&] { WarnTurn(); });
    }
    int SearchState()
    {
        int s = -1;
        m_logic.Run([&] { s = m_units->Family().Search()->GetState(); });
        return s;
    }
    int SyncState()
    {
        int s = -1;
        // -1 stands for no sync worker; with one, 4 is at rest and 5 is an upload in flight.
        m_logic.Run([&] { s = m_units->Family().Sync() ? m_units->Family().Sync()->GetState() : -1; });
        return s;
    }
    void SearchAll(CSinkLog* sink, int pageSize)
    {
        // Runs a search page by page and leaves it un-ended, so the caller decides when
        // EndSearchUnits stores it. The 2 is the sort kind that GetSearchUnitsLastSortKind later
        // returns.
        ASSERT_EQ(m_units->BeginSearchUnits(2, pageSize, sink), 0);
        // State 4 means the last page is in; any other state from 3 up means another page must be
        // asked for. The bound allows 20 pages, so 40 units at a page size of 2.
        for (int guard = 0; guard < 20; ++guard) {
            ASSERT_TRUE(WarnTurnUntil([&] { return SearchState() >= 3; }));
            if (SearchState() == 4) return;
            ASSERT_EQ(m_units->NextSearchUnits(), 0);
        }
        FAIL() << "the search never completed";
    }
    // True means only that the download reported an end, whatever its result; the caller checks
    // the code in sink->Finished().
    bool Download(const _taguuid_t& id, CSinkLog* sink)
    {
        EXPECT_EQ(m_units->BeginDownloadUnit(&id, sink), 0);
        return WarnTurnUntil([&] { return !sink->Finished().empty(); });
    }
    int Count()
    {
        int n = -1;
        EXPECT_EQ(m_units->GetUnitCnt(&n), 0);
        return n;
    }

    std::unique_ptr<COLMgrWarn> m_warn;
    // Points into m_warn, which owns it; null until OpenWarn and not to be used after m_warn is
    // reset.
    COLMgrWarnUnit* m_units = nullptr;
    std::unique_ptr<TOLWorkerUnitSync<COLUnitKindWarn>> m_bobWarnSync;
};

TEST_F(WarnCloudTest, PagedSearchReportsZeroThenFiveAndEndStoresItUnderTheWarningCache)
{
    const std::vector<_taguuid_t> ids = ShareBobWarnUnits({"A", "B", "C", "D", "E"});
    OpenWarn(1);
    // Alice's own unshared unit must not turn up among the results, so the count below stays 5.
    const _taguuid_t mine = AddWarn(WarnCtrl(m_alice), u"Mine", false);
    (void)mine;
    CSinkLog sink;
    SearchAll(&sink, 2);
    // Five units at two a page come as 2, 2 and 1: the first two pages report 0, the last reports
    // 5 for the end. Asking for a further page also answers 5.
    EXPECT_EQ(sink.Finished(), (std::vector<int>{0, 0, 5}));
    EXPECT_EQ(m_units->NextSearchUnits(), 5);
    EXPECT_TRUE(sink.Pics().empty()) << "warning units have no pictures";
    int count = 0;
    ASSERT_EQ(m_units->GetSearchUnitsCnt(&count), 0);
    EXPECT_EQ(count, 5);
    std::vector<std::u16string> titles;
    for (int i = 0; i < count; ++i) {
        tagOLWarnUnitIdxInfo_t info{};
        ASSERT_EQ(m_units->GetSearchUnitIdxInfoAtIdx(i, &info), 0);
        titles.push_back(info.title);
        EXPECT_EQ(info.attr, 0) << "alice lists none of them";
    }
    CSinkLog second;
    // A completed search still holds the slot until EndSearchUnits.
    EXPECT_EQ(m_units->BeginSearchUnits(1, 2, &second), -1) << "one search at a time";

    ASSERT_EQ(m_units->EndSearchUnits(), 0);
    EXPECT_TRUE(std::filesystem::exists(m_root + "logic_sto/alice/warn/unit_search/search.db"));
    ASSERT_EQ(m_units->GetSearchUnitsCnt(&count), 0);
    EXPECT_EQ(count, 5) << "from the stored search";
    for (int i = 0; i < count; ++i) {
        tagOLWarnUnitIdxInfo_t info{};
        ASSERT_EQ(m_units->GetSearchUnitIdxInfoAtIdx(i, &info), 0);
        EXPECT_EQ(std::u16string(info.title), titles[static_cast<size_t>(i)]);
    }
    tagOLWarnUnitIdxInfo_t info{};
    // Valid indexes are 0 to 4, so 5 is the first one past the end.
    EXPECT_EQ(m_units->GetSearchUnitIdxInfoAtIdx(5, &info), -4);
    int sort = 0, time = 0;
    ASSERT_EQ(m_units->GetSearchUnitsLastSortKind(&sort), 0);
    ASSERT_EQ(m_units->GetSearchUnitsLastTime(&time), 0);
    // Still the sort kind of the completed search; the refused one with kind 1 left no trace.
    EXPECT_EQ(sort, 2);
    EXPECT_NE(time, 0);
    (void)ids;
}

TEST_F(WarnCloudTest, DownloadThenUserUnitListsCopiesAtPositionZeroAndTheStoredSearchServesAfterEnd)
{
    const std::vector<_taguuid_t> ids = ShareBobWarnUnits({"Shared", "Other"});
    OpenWarn(1);
    EXPECT_EQ(m_units->UserUnit(&ids[0]), -1) << "neither a download nor a stored file";

    CSinkLog sink;
    ASSERT_TRUE(Download(ids[0], &sink));
    EXPECT_EQ(sink.Finished(), (std::vector<int>{0}));
    CSinkLog refused;
    EXPECT_EQ(m_units->BeginDownloadUnit(&ids[1], &refused), -1) << "the first is not ended";
    // Installing is repeatable: each call adds a separate copy with an id of its own, tied to
    // Bob's unit by parentUuid.
    ASSERT_EQ(m_units->UserUnit(&ids[0]), 0);
    ASSERT_EQ(m_units->UserUnit(&ids[0]), 0);
    EXPECT_EQ(Count(), 2) << "two copies";
    for (int i = 0; i < 2; ++i) {
        tagOLWarnUnitIdxInfo_t info{};
        ASSERT_EQ(m_units->GetUnitIdxInfoAtIdx(i, &info), 0);
        EXPECT_EQ(info.attr, 3);
        EXPECT_EQ(std::memcmp(&info.parentUuid, &ids[0], sizeof(_taguuid_t)), 0);
        EXPECT_NE(std::memcmp(&info.uuid, &ids[0], sizeof(_taguuid_t)), 0);
        EXPECT_EQ(std::u16string(info.title), u"Shared");
    }
    // The other unit was never downloaded: nothing to install it from.
    EXPECT_EQ(m_units->UserUnit(&ids[1]), -1);
    ASSERT_EQ(m_units->EndDownloadUnit(), 0);
    EXPECT_EQ(m_units->UserUnit(&ids[0]), -1) << "no stored search holds its file yet";

    // A search that runs while a download stages the unit file keeps it.
    CSinkLog search;
    SearchAll(&search, 10);
    CSinkLog again;
    ASSERT_TRUE(Download(ids[1], &again));
    ASSERT_EQ(m_units->EndDownloadUnit(), 0);
    // With the download ended too, only the stored search can supply the file. Without a search,
    // the same EndDownloadUnit left ids[0] with nothing to install from.
    ASSERT_EQ(m_units->EndSearchUnits(), 0);
    ASSERT_EQ(m_units->UserUnit(&ids[1]), 0);
    EXPECT_EQ(Count(), 3);
    tagOLWarnUnitIdxInfo_t first{};
    // The newest copy is at index 0, ahead of the two copies of "Shared".
    ASSERT_EQ(m_units->GetUnitIdxInfoAtIdx(0, &first), 0);
    EXPECT_EQ(std::memcmp(&first.parentUuid, &ids[1], sizeof(_taguuid_t)), 0);

    // An own unit's id installs nothing.
    const _taguuid_t own = first.uuid;
    // The call succeeds, yet the count stays at 3.
    EXPECT_EQ(m_units->UserUnit(&own), 0);
    EXPECT_EQ(Count(), 3);
}

TEST_F(WarnCloudTest, UnitOperationsWorkOfflineOnlineAndWhileTheSyncWorkerUploads)
{
    DemoRegister("alice");
    OpenWarn(0);
    EXPECT_EQ(SyncState(), -1) << "no sync worker offline";
    const _taguuid_t a = AddWarn(WarnCtrl(m_alice), u"A", false);
    EXPECT_EQ(Count(), 1);
    // Leaves the unit changed while offline, which gives the sync worker something to send once it
    // exists.
    EXPECT_EQ(m_units->SetUnitTitle(&a, u"Offline"), 0);
    EXPECT_EQ(WarnTurn(), 10) << "nothing to upload offline";

    m_logic.Run([&] { ASSERT_EQ(m_warn->SetOnline(nullptr), 0); });
    EXPECT_EQ(m_units->SetOnline(nullptr), -1) << "a sync worker already exists";
    EXPECT_EQ(SyncState(), 4);
    // The change goes up on the next turn; while it is in flight (state 5)
    // every unit slot answers as usual.
    int sent = 1;
    // Run is called directly instead of through WarnTurn: without DispatchFinished the reply is
    // not delivered, so the upload stays in flight during all the checks below.
    m_logic.Run([&] { sent = m_units->Run(); });
    EXPECT_EQ(sent, 0);
    ASSERT_EQ(SyncState(), 5);
    EXPECT_EQ(m_units->IsUnitsReady(), 1);
    EXPECT_EQ(Count(), 1);
    tagOLWarnUnitIdxInfo_t info{};
    EXPECT_EQ(m_units->GetUnitIdxInfoAtIdx(0, &info), 0);
    EXPECT_EQ(m_units->GetUnitIdxInfo(&a, &info), 0);
    tagOLWarnDashBoard_t board{};
    EXPECT_EQ(m_units->GetUnitDashBoardAtIdx(0, &board), 0);
    // Frees what the call allocated inside board; the struct itself is on the stack.
    OLFreeWarnDashBoard(&board);
    EXPECT_EQ(m_units->ShareUnit(&a, 1), 0);
    EXPECT_EQ(m_units->SetUnitDesc(&a, u"While uploading"), 0);
    EXPECT_EQ(m_units->SetUnitVehicleType(&a, 9), 0);
    _taguuid_t vehicle{0xAB, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(m_warn->VehicleUnits()->InsertUnitToVehicle(&vehicle, &a, 0), 0);

    // The changes made during the upload go with the next one, on the turn
    // the first one ends: the share is one the store shows, which does not
    // wait out the 300,000 ms after a success (the clock stands still here).
    int modified = 1;
    // Both conditions are needed: state 4 alone could be the rest after the first upload, with the
    // later changes still unsent.
    ASSERT_TRUE(WarnTurnUntil([&] {
        WarnCtrl(m_alice)->IsModified(&modified);
        return SyncState() == 4 && modified == 0;
    })) << "the share made during the upload waits for the end of the interval";
    // The cloud's list of alice's own warning units holds the unit.
    char user[512] = {};
    ASSERT_EQ(m_demo->GetUserPath(u"alice", user), 0);
    const std::string mine = ReadBytes(std::string(user) + "warnunit/my_unit.db");
    // Looks for the raw bytes of the id in the file, so the check needs no knowledge of the
    // database's layout.
    EXPECT_NE(mine.find(std::string(reinterpret_cast<const char*>(&a), sizeof(a))), std::string::npos);
}

}  // namespace

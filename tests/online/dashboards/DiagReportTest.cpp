// Diagnosis reports: the search offline (the vehicle's store) and online (the
// cloud's pages), the cache an ended search leaves, the related report from
// the store, a download or the cache, its title, and the upload.
#include "DiagReportTestKit.h"
#include "online/dashboards/COLWorkerDiagSearchReport.h"
#include "online/dashboards/COLWorkerDiagUploadReport.h"

using namespace DiagOnline;

namespace {

class DiagReports : public DiagReportFixture {
protected:
    // Three trace reports of one unit, five seconds apart.
    void ThreeStored()
    {
        Connect();
        m_unit = AddTraceUnit({1051, 1052});
        StartVehicle();
        for (int i = 0; i < 3; ++i) {
            m_kept[i] = KeepTrace(m_unit);
            SysTestClockAdvance(5000);
        }
    }
    std::vector<tagOLDiagReportInfo_t> Results()
    {
        int32_t n = 0;
        EXPECT_EQ(m_reports->GetSearchReportsCnt(&n), 0);
        std::vector<tagOLDiagReportInfo_t> out(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) EXPECT_EQ(m_reports->GetSearchReportsInfo(i, &out[static_cast<size_t>(i)]), 0);
        return out;
    }
    static bool Same(const _taguuid_t& a, const _taguuid_t& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

    _taguuid_t m_unit{};
    _taguuid_t m_kept[3]{};
};

TEST_F(DiagReports, OfflineSearchGivesTheStoresReportsNewestFirstAtOnce)
{
    ThreeStored();
    OpenReports(0);
    ASSERT_EQ(m_reports->BeginSearchReports(m_vtb.GetUuid(), &m_unit, 0, 0x7fffffff, 1, &m_search), 0);
    EXPECT_EQ(m_reports->BeginSearchReports(m_vtb.GetUuid(), &m_unit, 0, 0x7fffffff, 1, &m_search), -1);
    Step();
    ASSERT_EQ(m_search.results, std::vector<int>{5});
    const auto found = Results();
    ASSERT_EQ(found.size(), 3u);   // whatever the receive count
    EXPECT_TRUE(Same(found[0].reportId, m_kept[2]));
    EXPECT_TRUE(Same(found[2].reportId, m_kept[0]));
    EXPECT_GT(found[0].beginTime, found[1].beginTime);
    EXPECT_GT(found[1].beginTime, found[2].beginTime);
    EXPECT_EQ(m_reports->NextSearchReports(), 5);
    EXPECT_EQ(m_fake.CallCount(43), 0);
    ASSERT_EQ(m_reports->EndSearchReports(), 0);

    // A range without reports: an empty answer, everything in, no failure.
    ASSERT_EQ(m_reports->BeginSearchReports(m_vtb.GetUuid(), &m_unit, 1, 2, 10, &m_search), 0);
    Step();
    EXPECT_EQ(m_search.results.back(), 5);
    EXPECT_TRUE(Results().empty());
    EXPECT_EQ(m_reports->NextSearchReports(), 5);
    ASSERT_EQ(m_reports->EndSearchReports(), 0);

    // A vehicle the core does not hold ends the search with the lookup's code.
    _taguuid_t stranger = *m_vtb.GetUuid();
    stranger.Data1 ^= 0x1234;
    ASSERT_EQ(m_reports->BeginSearchReports(&stranger, &m_unit, 0, 0x7fffffff, 10, &m_search), 0);
    Step();
    EXPECT_EQ(m_search.results.back(), -17);
    EXPECT_EQ(m_reports->EndSearchReports(), 0);
}

TEST_F(DiagReports, OnlinePagesHoldEachReportOnceInTimeOrderAndRetryAFailedPage)
{
    StartVehicle();
    OpenReports(1);
    _taguuid_t unit{};
    unit.Data1 = 9;
    const tagOLCBNDiagReport_t a = Record(1, 100, unit), b = Record(2, 90, unit), c = Record(3, 95, unit),
                               d = Record(4, 95, unit);
    tagOLCBNDiagReport_t page1[] = {a, b};
    m_fake.Script<OLCBNNetSearchDiagReportDone_t>(43, 0, 6, 2, static_cast<const tagOLCBNDiagReport_t*>(page1));
    ASSERT_EQ(m_reports->BeginSearchReports(m_vtb.GetUuid(), &unit, 0, 1000, 2, &m_search), 0);
    Step();
    ASSERT_EQ(m_search.results, std::vector<int>{0});
    EXPECT_EQ(m_reports->GetSearchWorker()->GetState(), 3);

    // The second page fails: asked again at the same offset.
    m_fake.ScriptCode(43, -3);
    ASSERT_EQ(m_reports->NextSearchReports(), 0);
    Step();
    EXPECT_EQ(m_search.results.back(), -3);
    EXPECT_EQ(m_reports->GetSearchWorker()->GetState(), 3);
    tagOLCBNDiagReport_t page2[] = {b, c};
    m_fake.Script<OLCBNNetSearchDiagReportDone_t>(43, 0, 6, 2, static_cast<const tagOLCBNDiagReport_t*>(page2));
    ASSERT_EQ(m_reports->NextSearchReports(), 0);
    Step();
    EXPECT_EQ(m_search.results.back(), 0);
    tagOLCBNDiagReport_t page3[] = {d, Record(5, 80, unit)};
    m_fake.Script<OLCBNNetSearchDiagReportDone_t>(43, 0, 6, 2, static_cast<const tagOLCBNDiagReport_t*>(page3));
    ASSERT_EQ(m_reports->NextSearchReports(), 0);
    Step();
    EXPECT_EQ(m_search.results.back(), 5);
    EXPECT_EQ(m_reports->NextSearchReports(), 5);

    const auto calls = m_fake.Calls();
    std::vector<uintptr_t> offsets;
    for (const tagFakeNetCall_t& call : calls)
        if (call.entry == 43) offsets.push_back(call.words[2]);
    EXPECT_EQ(offsets, (std::vector<uintptr_t>{0, 2, 2, 4}));

    // b came twice and is held once; d arrived after c with the same time and goes first.
    const auto found = Results();
    std::vector<uint32_t> order;
    for (const auto& r : found) order.push_back(r.reportId.Data1);
    EXPECT_EQ(order, (std::vector<uint32_t>{1, 4, 3, 2, 5}));
    tagOLDiagReportInfo_t outside{};
    outside.beginTime = 7;
    EXPECT_EQ(m_reports->GetSearchReportsInfo(40, &outside), 0);
    EXPECT_EQ(outside.beginTime, 0);
}

TEST_F(DiagReports, FailingFirstPageEndsTheSearch)
{
    StartVehicle();
    OpenReports(1);
    m_fake.ScriptCode(43, -8);
    ASSERT_EQ(m_reports->BeginSearchReports(m_vtb.GetUuid(), &m_unit, 0, 10, 5, &m_search), 0);
    Step();
    EXPECT_EQ(m_search.results, std::vector<int>{-8});
    EXPECT_EQ(m_reports->GetSearchWorker()->GetState(), 4);
    EXPECT_EQ(m_reports->NextSearchReports(), 5);
}

// A report screen whose search or download is on its way when the account's
// managers reopen (a sign-in, a sign-out) still hears its answer: both are
// asked for again in the next account's workers (the search from its first
// page), the first account's late answers reach no one, and End frees the
// kind. The next account's core without the vehicle tells it as for any begin.
TEST_F(DiagReports, ASearchOrDownloadOnItsWayWhenTheAccountReopensStartsAgainAndEnds)
{
    StartVehicle();
    OpenReports(1);
    _taguuid_t unit{};
    unit.Data1 = 9;
    const tagOLCBNDiagReport_t page[] = {Record(1, 100, unit)};
    const _taguuid_t report = page[0].reportId;
    m_fake.SetMode(43, EFakeNetMode::kLater);
    m_fake.SetMode(44, EFakeNetMode::kLater);
    m_fake.Script<OLCBNNetSearchDiagReportDone_t>(43, 0, 1, 1, static_cast<const tagOLCBNDiagReport_t*>(page));
    m_fake.ScriptCode(44, 0);
    auto beginBoth = [&](CRecordSearchSink* search, CRecordSearchSink* download) {
        ASSERT_EQ(m_reports->BeginSearchReports(m_vtb.GetUuid(), &unit, 0, 1000, 2, search), 0);
        ASSERT_EQ(m_reports->BeginDownloadReport(m_vtb.GetUuid(), &unit, &report, download), 0);
        Step();
    };
    auto endBoth = [&] {
        EXPECT_EQ(m_reports->EndSearchReports(), 0);
        EXPECT_EQ(m_reports->EndDownloadReport(), 0);
    };

    CRecordSearchSink search, download;
    beginBoth(&search, &download);
    ASSERT_EQ(m_fake.HeldCount(), 2);
    ASSERT_EQ(m_reports->Close(), 0);
    OpenReports(1);
    Step();
    ASSERT_EQ(m_fake.CallCount(43), 2) << "the search was not asked for again";
    ASSERT_EQ(m_fake.CallCount(44), 2) << "the download was not asked for again";
    std::vector<uintptr_t> offsets;
    for (const tagFakeNetCall_t& call : m_fake.Calls())
        if (call.entry == 43) offsets.push_back(call.words[2]);
    EXPECT_EQ(offsets, (std::vector<uintptr_t>{0, 0})) << "again from the first page";
    EXPECT_EQ(m_fake.CompleteHeld(), 4) << "the first account's requests and the new ones";
    Step();
    EXPECT_EQ(search.results, std::vector<int>{5});
    EXPECT_EQ(download.results, std::vector<int>{0});
    int32_t n = 0;
    ASSERT_EQ(m_reports->GetSearchReportsCnt(&n), 0);
    EXPECT_EQ(n, 1);
    endBoth();
    CRecordSearchSink again;
    beginBoth(&again, &again);
    EXPECT_EQ(m_fake.CallCount(43), 3) << "End freed the search";
    EXPECT_EQ(m_fake.CallCount(44), 3) << "End freed the download";
    endBoth();

    // The next account is offline and its core has no such vehicle.
    CRecordSearchSink lostSearch, lostDownload;
    beginBoth(&lostSearch, &lostDownload);
    ASSERT_EQ(m_reports->Close(), 0);
    {
        std::lock_guard<std::mutex> lock(m_env.mu);
        m_env.vehicles.clear();
    }
    OpenReports(0);
    Step();
    m_fake.CompleteHeld();
    Step();
    EXPECT_EQ(lostSearch.results, std::vector<int>{-17});
    EXPECT_EQ(lostDownload.results, std::vector<int>{-17});
    EXPECT_EQ(m_fake.CallCount(43), 4);
    EXPECT_EQ(m_fake.CallCount(44), 4);
    endBoth();
}

TEST_F(DiagReports, EndCachesResultsWithTheirFilesAndIdleGettersReadTheCache)
{
    ThreeStored();
    OpenReports(1);
    const tagOLCBNDiagReport_t a = Record(11, 300, m_unit), b = Record(12, 200, m_unit);
    tagOLCBNDiagReport_t page[] = {a, b};
    m_fake.Script<OLCBNNetSearchDiagReportDone_t>(43, 0, 2, 2, static_cast<const tagOLCBNDiagReport_t*>(page));
    ASSERT_EQ(m_reports->BeginSearchReports(m_vtb.GetUuid(), &m_unit, 0, 1000, 5, &m_search), 0);
    Step();
    ASSERT_EQ(m_search.results, std::vector<int>{5});
    // A file of b was fetched meanwhile (a stored report's pack under b's id).
    PackStored(m_kept[0], StagingFile(b.reportId));
    ASSERT_EQ(m_reports->EndSearchReports(), 0);

    EXPECT_EQ(m_cache->GetSearchReportCnt(), 2);
    EXPECT_EQ(m_cache->HasSearchReportFileById(&b.reportId), 1);
    EXPECT_EQ(m_cache->HasSearchReportFileById(&a.reportId), 0);
    const auto found = Results();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].reportId.Data1, 11u);
    _taguuid_t v{}, u{};
    int32_t begin = 0, end = 0;
    ASSERT_EQ(m_reports->GetSearchReportsParam(&v, &u, &begin, &end), 0);
    EXPECT_TRUE(Same(v, *m_vtb.GetUuid()));
    EXPECT_EQ(end, 1000);
    // The cache is read only within its count.
    tagOLDiagReportInfo_t outside{};
    outside.isOk = 3;
    EXPECT_EQ(m_reports->GetSearchReportsInfo(2, &outside), 0);
    EXPECT_EQ(outside.isOk, 0);
    EXPECT_EQ(m_reports->GetSearchReportsInfo(-1, &outside), 0);

    // The cached file opens as the related report (source 2).
    ASSERT_EQ(m_reports->BeginRelReport(m_vtb.GetUuid(), &m_unit, &b.reportId), 0);
    tagOLDiagReportInfo_t info{};
    ASSERT_EQ(m_reports->GetRelReportInfo(&info), 0);
    EXPECT_TRUE(Same(info.reportId, m_kept[0]));
    EXPECT_EQ(info.isOk, 1);   // a trace report
    EXPECT_EQ(m_reports->EndRelReport(), 0);
}

TEST_F(DiagReports, RelatedReportPrefersStoreThenGoodDownloadThenCache)
{
    ThreeStored();
    OpenReports(0);
    CStorelessDiagMgr elsewhere(m_mgr.get());
    _taguuid_t other = *m_vtb.GetUuid();
    other.Data1 ^= 0x42;
    m_env.Add(other, &elsewhere, false);
    const _taguuid_t report = m_kept[1];

    // The vehicle's own store.
    ASSERT_EQ(m_reports->BeginRelReport(m_vtb.GetUuid(), &m_unit, &report), 0);
    EXPECT_EQ(m_reports->BeginRelReport(m_vtb.GetUuid(), &m_unit, &report), -1);
    int32_t n = 0;
    ASSERT_EQ(m_reports->GetRelTraceReportCheckItemCnt(&n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(m_reports->GetRelModeReportItemCntByParentItemId(0, &n), -1);
    ASSERT_EQ(m_reports->EndRelReport(), 0);

    // Not in the other vehicle's store and nothing fetched: nothing to open.
    EXPECT_EQ(m_reports->BeginRelReport(&other, &m_unit, &report), -1);
    tagOLDiagReportInfo_t info{};
    EXPECT_EQ(m_reports->GetRelReportInfo(&info), -1);

    // A failed download is not used.
    m_fake.ScriptCode(44, -5);
    ASSERT_EQ(m_reports->BeginDownloadReport(&other, &m_unit, &report, &m_search), 0);
    Step();
    EXPECT_EQ(m_search.results.back(), -5);
    EXPECT_EQ(m_reports->BeginRelReport(&other, &m_unit, &report), -1);
    ASSERT_EQ(m_reports->EndDownloadReport(), 0);

    // A good download is (the cloud wrote the file).
    PackStored(report, StagingFile(report));
    m_fake.ScriptCode(44, 0);
    ASSERT_EQ(m_reports->BeginDownloadReport(&other, &m_unit, &report, &m_search), 0);
    Step();
    EXPECT_EQ(m_search.results.back(), 0);
    ASSERT_EQ(m_reports->BeginRelReport(&other, &m_unit, &report), 0);
    ASSERT_EQ(m_reports->GetRelReportInfo(&info), 0);
    EXPECT_TRUE(Same(info.reportId, report));
    ASSERT_EQ(m_reports->EndRelReport(), 0);
    ASSERT_EQ(m_reports->EndDownloadReport(), 0);

    // A download of a report the vehicle holds asks the cloud nothing.
    const int calls = m_fake.CallCount(44);
    ASSERT_EQ(m_reports->BeginDownloadReport(m_vtb.GetUuid(), &m_unit, &report, &m_search), 0);
    EXPECT_EQ(m_reports->BeginDownloadReport(m_vtb.GetUuid(), &m_unit, &report, &m_search), -1);
    Step();
    EXPECT_EQ(m_search.results.back(), 0);
    EXPECT_EQ(m_fake.CallCount(44), calls);
    ASSERT_EQ(m_reports->EndDownloadReport(), 0);

    // An unknown vehicle ends the download with the lookup's code.
    _taguuid_t stranger = other;
    stranger.Data1 ^= 0x99;
    ASSERT_EQ(m_reports->BeginDownloadReport(&stranger, &m_unit, &report, &m_search), 0);
    Step();
    EXPECT_EQ(m_search.results.back(), -17);
    ASSERT_EQ(m_reports->EndDownloadReport(), 0);

    // A fetched file that holds no report opens nothing.
    const std::string bad = StagingFile(report);
    std::ofstream(bad, std::ios::binary | std::ios::trunc) << "not a report at all";
    m_fake.ScriptCode(44, 0);
    ASSERT_EQ(m_reports->BeginDownloadReport(&other, &m_unit, &report, &m_search), 0);
    Step();
    EXPECT_NE(m_reports->BeginRelReport(&other, &m_unit, &report), 0);
    EXPECT_EQ(m_reports->GetRelReportInfo(&info), -1);
    EXPECT_EQ(m_reports->EndDownloadReport(), 0);
}

TEST_F(DiagReports, NewTitleQueuesAnUploadOnlineAndStaysInMemoryOffline)
{
    ThreeStored();
    CStorelessDiagMgr elsewhere(m_mgr.get());
    _taguuid_t other = *m_vtb.GetUuid();
    other.Data1 ^= 0x42;
    m_env.Add(other, &elsewhere, false);
    const _taguuid_t report = m_kept[0];
    PackStored(report, StagingFile(report));

    for (int online : {0, 1}) {
        SCOPED_TRACE(online);
        OpenReports(online);
        m_fake.ScriptCode(44, 0);
        ASSERT_EQ(m_reports->BeginDownloadReport(&other, &m_unit, &report, &m_search), 0);
        m_reports->Run();   // only the download: nothing is uploaded yet
        m_net->DispatchFinished();
        ASSERT_EQ(m_reports->BeginRelReport(&other, &m_unit, &report), 0);
        ASSERT_EQ(m_reports->SetRelReportTitle(u"Renamed"), 0);
        tagOLDiagReportInfo_t info{};
        ASSERT_EQ(m_reports->GetRelReportInfo(&info), 0);
        EXPECT_EQ(std::u16string(info.title), u"Renamed");
        COLWorkerDiagUploadReport* up = m_reports->GetUploadWorker();
        if (online == 0) {
            EXPECT_EQ(up, nullptr);
        } else {
            ASSERT_NE(up, nullptr);
            EXPECT_EQ(up->GetQueueCount(), 1);
        }
        m_reports->EndRelReport();
        m_reports->EndDownloadReport();
        m_reports->Close();
    }
    // A report of the vehicle's own store is never queued here.
    OpenReports(1);
    ASSERT_EQ(m_reports->BeginRelReport(m_vtb.GetUuid(), &m_unit, &report), 0);
    ASSERT_EQ(m_reports->SetRelReportTitle(u"Own"), 0);
    EXPECT_EQ(m_reports->GetUploadWorker()->GetQueueCount(), 0);
}

TEST_F(DiagReports, QueuedReportsGoFirstThenTheCoresWaitingOnesClearOnSuccess)
{
    ThreeStored();
    int waiting = 0;
    ASSERT_GE(m_mgr->GetUploadReportCount(&waiting), 0);
    ASSERT_EQ(waiting, 3);
    OpenReports(1);
    COLWorkerDiagUploadReport* up = m_reports->GetUploadWorker();
    const tagOLCBNDiagReport_t queued = Record(77, 50, m_unit);
    const std::string file = StagingFile(queued.reportId);
    PackStored(m_kept[0], file);
    up->Enqueue(m_vtb.GetUuid(), &m_unit, &queued, file.c_str());

    // The queued entry first; a failure keeps it first. The calls are held so
    // that the request (and the record it carries) is alive while looked at.
    m_fake.SetMode(42, EFakeNetMode::kLater);
    auto heldReport = [&] {
        const auto calls = m_fake.Calls();
        for (size_t i = calls.size(); i-- > 0;)
            if (calls[i].entry == 42) return *std::any_cast<const tagOLCBNDiagReport_t*>(calls[i].args[2]);
        return tagOLCBNDiagReport_t{};
    };
    // The answer is scripted before the call it completes.
    auto answer = [&] {
        m_fake.CompleteHeld();
        m_net->DispatchFinished();
    };
    m_fake.ScriptCode(42, -2);
    Step();
    ASSERT_EQ(m_fake.CallCount(42), 1);
    EXPECT_EQ(heldReport().reportId.Data1, 77u);
    answer();
    EXPECT_EQ(up->GetQueueCount(), 1);
    m_fake.ScriptCode(42, 0);
    Step();
    EXPECT_EQ(heldReport().reportId.Data1, 77u);
    answer();
    EXPECT_EQ(up->GetQueueCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_GE(m_mgr->GetUploadReportCount(&waiting), 0);
    EXPECT_EQ(waiting, 3);
    m_fake.SetMode(42, EFakeNetMode::kNow);

    // Then the core's waiting reports, one per request; a failure keeps the flag.
    m_fake.ScriptCode(42, -2);
    Step();
    ASSERT_GE(m_mgr->GetUploadReportCount(&waiting), 0);
    EXPECT_EQ(waiting, 3);
    m_fake.ScriptCode(42, 0);
    for (int i = 0; i < 3; ++i) Step();
    ASSERT_GE(m_mgr->GetUploadReportCount(&waiting), 0);
    EXPECT_EQ(waiting, 0);
    const int sent = m_fake.CallCount(42);
    EXPECT_EQ(sent, 6);
    Step();
    EXPECT_EQ(m_fake.CallCount(42), sent);   // nothing left to send
}

TEST_F(DiagReports, RelatedReportWaitsWhileTheUnitsAreNotReady)
{
    ThreeStored();
    OpenReports(0);
    m_units->Close();
    EXPECT_EQ(m_reports->BeginRelReport(m_vtb.GetUuid(), &m_unit, &m_kept[0]), -1);
    EXPECT_EQ(m_reports->EndRelReport(), -1);
    EXPECT_EQ(m_reports->BeginRelReport(nullptr, &m_unit, &m_kept[0]), -4);
    m_reports->Close();
    int32_t n = 0;
    EXPECT_EQ(m_reports->GetSearchReportsCnt(&n), -1);
}

} // namespace

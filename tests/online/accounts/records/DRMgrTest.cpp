// The drive-record and fuel managers over a scripted vehicle core and cloud:
// life cycle, summaries, the tour search (offline, paged, shared cache), the
// sample search's fallbacks and caching, downloads, uploads across vehicles
// and the tours that cannot be packed.
#include "tests/online/accounts/records/RecordsTestKit.h"

#include "online/accounts/COLMgrDR.h"
#include "online/accounts/COLMgrFuel.h"

using namespace rectest;

namespace {

// Gives each test one vehicle with three recorded tours, none of them waiting for upload. Tests
// that need uploads, failures or a second vehicle change the fake's fields before they run the
// manager.
class DRMgr : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        m_car = m_core.AddVehicle(1);
        // The tours have ids 13, 12 and 11 and start at 300, 200 and 100. The waiting flags in the
        // next line go with this list by index, so both must keep the same length and order.
        m_car->tours.list = {Tour(13, 300), Tour(12, 200), Tour(11, 100)};
        m_car->tours.waiting = {0, 0, 0};
    }
    // Every request the cloud answers from now on is counted in m_cloud.sent.
    CFakeVehicle* m_car = nullptr;
};

TEST_F(DRMgr, ClosedManagersAnswerMinusOneAndOpenOnlyOnce)
{
    COLMgrDR dr(&m_host);
    COLMgrFuel fuel(&m_host);
    CSink sink;
    _taguuid_t v = m_car->uuid;
    int n = 0;
    tagOLDRTourSummary_t sum{};
    // The time-span test comes before the opened test.
    EXPECT_EQ(dr.BeginSearchSamples(&v, 0, 10, 3, &sink), -20);
    EXPECT_EQ(fuel.BeginSearchSamples(&v, 0, 10, 3, &sink), -20);
    // The same span of 0 to 10 is accepted for kind 2, so this call gets as far as the opened test
    // and answers -1. With kind 3 the span itself is refused, even on a closed manager.
    EXPECT_EQ(dr.BeginSearchSamples(&v, 0, 10, 2, &sink), -1);
    EXPECT_EQ(dr.GetMonitorItemCnt(&n), -1);
    EXPECT_EQ(dr.GetAddTourInfo(&v, &sum), -1);
    EXPECT_EQ(dr.EndDownloadTour(), -1);
    EXPECT_EQ(dr.EndSearchTours(), -1);
    EXPECT_EQ(dr.SetOnline(nullptr), -1);
    // The two sides differ here: the fuel manager answers 0 whether closed or open, while the
    // drive-record manager needs to be open, as its SetOnline brings up the upload worker.
    EXPECT_EQ(fuel.SetOnline(nullptr), 0);

    ASSERT_EQ(dr.Open(0, nullptr), 0);
    EXPECT_EQ(dr.Open(1, nullptr), -1);
    // The first Open passed 0, which makes no upload worker. Had the refused Open(1) taken effect,
    // a worker would be present now.
    EXPECT_EQ(dr.GetUploadWorker(), nullptr) << "a second Open changes nothing";
    ASSERT_EQ(fuel.Open(1, nullptr), 0);
    EXPECT_EQ(fuel.SetOnline(nullptr), 0);
    EXPECT_EQ(dr.GetMonitorItemCnt(&n), 0);
    EXPECT_EQ(n, 3);

    // SetOnline twice keeps one upload worker.
    ASSERT_EQ(dr.SetOnline(nullptr), 0);
    COLWorkerDRUploadTour* upload = dr.GetUploadWorker();
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(dr.SetOnline(nullptr), 0);
    EXPECT_EQ(dr.GetUploadWorker(), upload);

    // Close may be repeated, unlike Open. Afterwards the calls answer -1 again, just as they did
    // before the first Open.
    EXPECT_EQ(dr.Close(), 0);
    EXPECT_EQ(dr.Close(), 0);
    EXPECT_EQ(dr.EndDownloadTour(), -1);
    EXPECT_EQ(dr.GetSearchToursCnt(&n), -1);
    EXPECT_EQ(dr.EndRelTour(), -1);
}

TEST_F(DRMgr, SamplesEndWithoutSearchDiffersBetweenTheSides)
{
    COLMgrDR dr(&m_host);
    COLMgrFuel fuel(&m_host);
    ASSERT_EQ(dr.Open(0, nullptr), 0);
    ASSERT_EQ(fuel.Open(0, nullptr), 0);
    // Ending a sample search that was not begun gives 0 on the drive-record side but -1 on the
    // fuel side. Code shared by the two managers has to keep both answers.
    EXPECT_EQ(dr.EndSearchSamples(), 0);
    EXPECT_EQ(fuel.EndSearchSamples(), -1);
}

TEST_F(DRMgr, ItemsOutsideTheOrderAndEnumTextsBeyondTheRange)
{
    COLMgrDR dr(&m_host);
    COLMgrFuel fuel(&m_host);
    ASSERT_EQ(dr.Open(0, nullptr), 0);
    ASSERT_EQ(fuel.Open(0, nullptr), 0);
    tagOLMonitorItem_t item{};
    ASSERT_EQ(dr.GetMonitorItemByIdx(0, &item), 0);
    EXPECT_EQ(item.itemId, 1052);
    // 140 is the last valid index, since 141 is refused below: the order holds 141 items, counted
    // from 0.
    ASSERT_EQ(dr.GetMonitorItemByIdx(140, &item), 0);
    EXPECT_EQ(item.itemId, 1119);
    for (int index : {-1, 141, 100000}) {
        EXPECT_EQ(dr.GetMonitorItemByIdx(index, &item), -4) << index;
    }
    // The fuel side follows its controller's own order.
    ASSERT_EQ(fuel.GetMonitorItemByIdx(0, &item), 0);
    EXPECT_EQ(item.itemId, 1);

    // The range 0..2 sizes the caller's array at three entries; the core has
    // five texts. A guard entry after the three must stay untouched.
    for (IOLIFDRMgr* m : {static_cast<IOLIFDRMgr*>(&dr)}) {
        // The range 0..2 allows 2 - 0 + 1 = 3 entries, so values[3] is the guard. It is filled
        // with the byte 0x7B, and an untouched four-byte kind therefore reads 0x7B7B7B7B.
        std::vector<tagOLMonitorItemValue_t> values(4);
        std::memset(values.data(), 0x7B, values.size() * sizeof(values[0]));
        ASSERT_EQ(m->GetMonitorItemsInEnum(1, values.data()), 0);
        EXPECT_EQ(values[2].value.iValue, 2);
        EXPECT_EQ(values[3].value.kind, 0x7B7B7B7B) << "written past max - min + 1";
    }
    // The fuel side fills its array under the same limit, so it gets its own guard entry.
    std::vector<tagOLMonitorItemValue_t> values(4);
    std::memset(values.data(), 0x7B, values.size() * sizeof(values[0]));
    ASSERT_EQ(fuel.GetMonitorItemsInEnum(1, values.data()), 0);
    EXPECT_EQ(values[3].value.kind, 0x7B7B7B7B);
}

TEST_F(DRMgr, SummariesOfKnownAndUnknownVehicles)
{
    COLMgrDR dr(&m_host);
    COLMgrFuel fuel(&m_host);
    ASSERT_EQ(dr.Open(0, nullptr), 0);
    ASSERT_EQ(fuel.Open(0, nullptr), 0);
    // The drive-record summary is read from the vehicle's "add" figures and the fuel summary from
    // its "cur" figures; different values show that each manager reads its own side.
    m_car->dr.add.driveDistance = 4321;
    m_car->fuel.cur.avgGas = 7.5f;
    _taguuid_t v = m_car->uuid;
    _taguuid_t unknown = Id(99);

    tagOLDRTourSummary_t sum;
    // Filling with 0x11 makes an untouched driveDistance read 0x11111111, so a record zeroed on
    // the error path would be noticed.
    std::memset(&sum, 0x11, sizeof(sum));
    EXPECT_EQ(dr.GetAddTourInfo(&unknown, &sum), -17);
    EXPECT_EQ(sum.driveDistance, 0x11111111) << "untouched for an unknown vehicle";
    EXPECT_EQ(dr.ClearAddTourInfo(&unknown), -17);
    // Unlike the summary calls, the last position of an unknown vehicle is answered with 0 and not
    // -17, and the caller's point keeps the values it came with.
    tagPoint_t pos{5, 6};
    EXPECT_EQ(dr.GetLastValidPos(&unknown, &pos), 0);
    EXPECT_EQ(pos.x, 5);

    ASSERT_EQ(dr.GetAddTourInfo(&v, &sum), 0);
    EXPECT_EQ(sum.driveDistance, 4321);
    tagOLFuelTourSummary_t fsum{};
    ASSERT_EQ(fuel.GetCurTourInfo(&v, &fsum), 0);
    EXPECT_FLOAT_EQ(fsum.averageConsumption, 7.5f);
    EXPECT_EQ(dr.ClearAddTourInfo(&v), 0);
    EXPECT_EQ(fuel.ClearCurTourInfo(&v), 0);
    // One clear on each side: the earlier ClearAddTourInfo for the unknown vehicle must not have
    // reached this one.
    EXPECT_EQ(m_car->dr.clears, 1);
    EXPECT_EQ(m_car->fuel.clears, 1);
    EXPECT_EQ(dr.GetAddTourInfo(nullptr, &sum), -4);
}

// ---------------------------------------------------------------- tour search

TEST_F(DRMgr, OfflineTourSearchListsThePhonesToursNewestFirstAndSharesTheCache)
{
    COLMgrDR dr(&m_host);
    COLMgrFuel fuel(&m_host);
    ASSERT_EQ(dr.Open(0, nullptr), 0);
    ASSERT_EQ(fuel.Open(0, nullptr), 0);
    _taguuid_t v = m_car->uuid;
    CSink sink;
    // The span 150..400 takes in the tours starting at 300 and 200 and leaves out the one at 100,
    // hence the count of 2 below.
    ASSERT_EQ(fuel.BeginSearchTours(&v, 150, 400, 20, &sink), 0);
    // A search holds its kind until EndSearchTours, so a second begin is refused even with the
    // same arguments.
    EXPECT_EQ(fuel.BeginSearchTours(&v, 150, 400, 20, &sink), -1);
    fuel.Run();
    // 5 tells that the search is complete. Offline the whole list is ready in one step, so there
    // is no 0 for "more to come" first, and NextSearchTours answers 5 as well.
    ASSERT_EQ(sink.results, std::vector<int>{5});
    EXPECT_EQ(m_cloud.sent, 0);
    int n = 0;
    ASSERT_EQ(fuel.GetSearchToursCnt(&n), 0);
    ASSERT_EQ(n, 2);
    tagOLCBNTourInfo_t t{};
    fuel.GetSearchTours(0, &t);
    EXPECT_EQ(t.startTime, 300);
    fuel.GetSearchTours(1, &t);
    EXPECT_EQ(t.startTime, 200);
    fuel.GetSearchTours(2, &t);
    EXPECT_EQ(t.startTime, 0) << "outside the list: an all-zero record";
    EXPECT_EQ(fuel.NextSearchTours(), 5);

    // While the fuel search runs, the drive-record side reads the cache: none yet.
    ASSERT_EQ(dr.GetSearchToursCnt(&n), 0);
    EXPECT_EQ(n, 0);
    // Ending the search is what puts its result into the cache shared by both managers. The count
    // on the drive-record side goes from 0 to 2 across this call.
    ASSERT_EQ(fuel.EndSearchTours(), 0);
    ASSERT_EQ(dr.GetSearchToursCnt(&n), 0);
    EXPECT_EQ(n, 2) << "a search ended on the fuel side is what the drive-record side reads";
    _taguuid_t pv{};
    int b = 0, e = 0;
    // The vehicle and span are cached together with the tours, so the other side can tell which
    // search the list belongs to.
    ASSERT_EQ(dr.GetSearchToursParam(&pv, &b, &e), 0);
    EXPECT_TRUE(Same(pv, v));
    EXPECT_EQ(b, 150);
    EXPECT_EQ(e, 400);

    // An empty result leaves the cached one.
    CSink none;
    // No tour starts between 1000 and 2000, so this search completes with an empty list. If End
    // stored that as well, the two tours found before would be lost.
    ASSERT_EQ(dr.BeginSearchTours(&v, 1000, 2000, 20, &none), 0);
    dr.Run();
    EXPECT_EQ(none.results, std::vector<int>{5});
    ASSERT_EQ(dr.EndSearchTours(), 0);
    ASSERT_EQ(fuel.GetSearchToursCnt(&n), 0);
    EXPECT_EQ(n, 2);
}

TEST_F(DRMgr, OfflineSearchAndDownloadTellAnUnknownVehicle)
{
    COLMgrDR dr(&m_host);
    ASSERT_EQ(dr.Open(0, nullptr), 0);
    _taguuid_t unknown = Id(77);
    _taguuid_t tour = Id(11);
    CSink search, download;
    // Search and download are separate kinds and can run side by side. One Run steps both workers,
    // and each reports -17 to its own sink.
    ASSERT_EQ(dr.BeginSearchTours(&unknown, 0, 1000, 20, &search), 0);
    ASSERT_EQ(dr.BeginDownloadTour(&unknown, &tour, &download), 0);
    dr.Run();
    EXPECT_EQ(search.results, std::vector<int>{-17});
    EXPECT_EQ(download.results, std::vector<int>{-17});
    EXPECT_EQ(m_cloud.sent, 0);
    // A failing span lookup is told as the core's code.
    m_car->dr.spanResult = -3;
    _taguuid_t v = m_car->uuid;
    // A search that failed still occupies its kind, so End has to come before the next begin.
    ASSERT_EQ(dr.EndSearchTours(), 0);
    CSink again;
    ASSERT_EQ(dr.BeginSearchTours(&v, 0, 1000, 20, &again), 0);
    dr.Run();
    EXPECT_EQ(again.results, std::vector<int>{-3});
}

TEST_F(DRMgr, CloudPagesMergeNewestFirstOnceEachUntilTheTotal)
{
    m_host.online = 1;
    COLMgrDR dr(&m_host);
    ASSERT_EQ(dr.Open(1, nullptr), 0);
    _taguuid_t v = m_car->uuid;
    CSink sink;
    ASSERT_EQ(dr.BeginSearchTours(&v, 0, 1000, 3, &sink), 0);
    dr.Run();
    // Next is accepted only after a page has been told with 0; while the request is out it answers
    // -1 and asks for nothing.
    EXPECT_EQ(dr.NextSearchTours(), -1) << "waiting for the cloud";
    const tagOLCBNTourInfo_t first[] = {CloudTour(50, 250)};
    auto* page = Answer<IOLCBNActionSampleSearchSamples>(
        [&](IOLCBNActionSampleSearchSamples* r) { r->SetResult(0, 5, 1, first); });
    ASSERT_NE(page, nullptr);
    // One tour received out of a total of 5, so the sink hears 0 and the search waits for
    // NextSearchTours.
    EXPECT_EQ(sink.results, std::vector<int>{0});
    ASSERT_EQ(dr.NextSearchTours(), 0);
    dr.Run();
    const tagOLCBNTourInfo_t second[] = {CloudTour(51, 100), CloudTour(52, 300), CloudTour(53, 200)};
    IOLCBNActionSampleSearchSamples* asked = nullptr;
    // The second request starts at offset 1, the number received so far, and still asks for 3.
    // With its three tours 4 of 5 are in, so 0 is told again. Setting asked proves that the lambda
    // and its checks ran.
    Answer<IOLCBNActionSampleSearchSamples>([&](IOLCBNActionSampleSearchSamples* r) {
        EXPECT_EQ(r->GetOffset(), 1);
        EXPECT_EQ(r->GetCount(), 3);
        asked = r;
        r->SetResult(0, 5, 3, second);
    });
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(sink.results, (std::vector<int>{0, 0}));
    ASSERT_EQ(dr.NextSearchTours(), 0);
    dr.Run();
    // The same tour again: listed once, counted as received.
    const tagOLCBNTourInfo_t third[] = {CloudTour(52, 300)};
    Answer<IOLCBNActionSampleSearchSamples>(
        [&](IOLCBNActionSampleSearchSamples* r) { r->SetResult(0, 5, 1, third); });
    // The repeated tour brings the received count to 4 + 1 = 5, which meets the total and ends the
    // search. If only distinct tours were counted it would stay at 4 and the search would go on
    // asking.
    EXPECT_EQ(sink.results, (std::vector<int>{0, 0, 5}));
    EXPECT_EQ(dr.NextSearchTours(), 5);
    int n = 0;
    dr.GetSearchToursCnt(&n);
    ASSERT_EQ(n, 4);
    std::vector<int> begins;
    for (int i = 0; i < n; ++i) {
        tagOLCBNTourInfo_t t{};
        dr.GetSearchTours(i, &t);
        begins.push_back(t.startTime);
    }
    // The tours arrived as 250, then 100, 300 and 200, then 300 again. The list is sorted over all
    // pages, not within each one, and tour 52 is in it once.
    EXPECT_EQ(begins, (std::vector<int>{300, 250, 200, 100}));
    // Offline now, a later page lists no phone tours.
    ASSERT_EQ(dr.EndSearchTours(), 0);
}

TEST_F(DRMgr, FailedFirstPageEndsTheSearchAndLaterPagesKeepTheirTours)
{
    m_host.online = 1;
    COLMgrDR dr(&m_host);
    ASSERT_EQ(dr.Open(1, nullptr), 0);
    _taguuid_t v = m_car->uuid;
    CSink sink;
    ASSERT_EQ(dr.BeginSearchTours(&v, 0, 1000, 1, &sink), 0);
    dr.Run();
    Answer<IOLCBNActionSampleSearchSamples>(
        [&](IOLCBNActionSampleSearchSamples* r) { r->SetResult(-9, 0, 0, nullptr); });
    // The cloud's own code reaches the sink unchanged. The search is then over, so Next answers 5,
    // but End is still needed before another begin.
    EXPECT_EQ(sink.results, std::vector<int>{-9});
    EXPECT_EQ(dr.NextSearchTours(), 5);
    ASSERT_EQ(dr.EndSearchTours(), 0);

    CSink more;
    ASSERT_EQ(dr.BeginSearchTours(&v, 0, 1000, 1, &more), 0);
    dr.Run();
    // One tour of a total of 2 keeps the search open, which leaves room for the account to go
    // offline between the pages.
    const tagOLCBNTourInfo_t one[] = {CloudTour(60, 10)};
    Answer<IOLCBNActionSampleSearchSamples>(
        [&](IOLCBNActionSampleSearchSamples* r) { r->SetResult(0, 2, 1, one); });
    ASSERT_EQ(dr.NextSearchTours(), 0);
    // The account went offline: the next page lists nothing of the phone.
    m_host.online = 0;
    dr.Run();
    // The offline step ends the search with 5 and adds nothing. The phone has three tours inside
    // 0..1000, so mixing them in would give a count of 4 instead of 1.
    EXPECT_EQ(more.results, (std::vector<int>{0, 5}));
    int n = 0;
    dr.GetSearchToursCnt(&n);
    EXPECT_EQ(n, 1);
    // A completion after End is dropped.
    m_host.online = 1;
    ASSERT_EQ(dr.EndSearchTours(), 0);
    CSink late;
    ASSERT_EQ(dr.BeginSearchTours(&v, 0, 1000, 1, &late), 0);
    dr.Run();
    ASSERT_EQ(dr.EndSearchTours(), 0);
    // The request is taken and finished by hand because its completion has to be dispatched after
    // EndSearchTours; the sink must then hear nothing.
    auto* r = m_cloud.Take<IOLCBNActionSampleSearchSamples>();
    ASSERT_NE(r, nullptr);
    r->SetResult(0, 1, 1, one);
    r->Finish();
    m_net->DispatchFinished();
    EXPECT_TRUE(late.results.empty());
}

// ---------------------------------------------------------------- sample search

TEST_F(DRMgr, FailingCloudWithWorkingLocalFiguresGivesTwelveAndCachesNothing)
{
    m_host.online = 1;
    COLMgrDR dr(&m_host);
    ASSERT_EQ(dr.Open(1, nullptr), 0);
    _taguuid_t v = m_car->uuid;
    // An earlier good download is cached.
    CSink good;
    ASSERT_EQ(dr.BeginSearchSamples(&v, 0, 100, 2, &good), 0);
    dr.Run();
    Answer<IOLCBNActionStatGetTourSamples>([&](IOLCBNActionStatGetTourSamples* r) {
        WriteSamplesFile(r->GetDstFile(), 3, 500);
        r->SetResult(0);
    });
    EXPECT_EQ(good.results, std::vector<int>{0});
    // After End the worker holds no result any more, so the count of 3 read below comes from the
    // storage. The cases that follow rely on this cached download for 0..100 with kind 2.
    ASSERT_EQ(dr.EndSearchSamples(), 0);
    ASSERT_EQ(m_stoDR->HasSearchSampleRet(), 1);
    int n = 0;
    ASSERT_EQ(dr.GetSearchSamplesCnt(&n), 0);
    EXPECT_EQ(n, 3) << "read back from the cache while idle";

    // cloud is the result set on the request, garbleFile spoils the downloaded file, local is what
    // the phone's own computation answers, and told is the code the sink must hear.
    struct tagCase_t {
        const char* name;
        int cloud;
        bool garbleFile;
        int local;
        int told;
    };
    // When the phone can compute the figures, the sink hears 12 whichever way the download failed.
    // When it cannot, the code of the download side is told, -5 from the request or -1 from the
    // unpacking, and not the phone's -4.
    const tagCase_t cases[] = {
        {"cloud fails, phone works", -5, false, 0, 12},
        {"cloud fails, phone fails", -5, false, -4, -5},
        {"file does not unpack, phone works", 0, true, 0, 12},
        {"file does not unpack, phone fails: the unpacking's code", 0, true, -4, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_car->dr.localResult = c.local;
        CSink sink;
        // Span and kind differ from those of the cached search, so a cache overwritten by this one
        // would show b as 1000 and k as 1 below.
        ASSERT_EQ(dr.BeginSearchSamples(&v, 1000, 2000, 1, &sink), 0);
        dr.Run();
        Answer<IOLCBNActionStatGetTourSamples>([&](IOLCBNActionStatGetTourSamples* r) {
            if (c.garbleFile) {
                // The request itself still succeeds with 0; only the two bytes left in its target
                // file make the unpacking fail.
                FILE* f = SysFOpen(r->GetDstFile(), "wb");
                fputs("xx", f);
                fclose(f);
            }
            r->SetResult(c.cloud);
        });
        EXPECT_EQ(sink.results, std::vector<int>{c.told});
        ASSERT_EQ(dr.EndSearchSamples(), 0);
        _taguuid_t pv{};
        int b = 0, e = 0, k = 0;
        ASSERT_EQ(dr.GetSearchSamplesParam(&pv, &b, &e, &k), 0);
        EXPECT_EQ(b, 0) << "the cache still holds the earlier download";
        EXPECT_EQ(k, 2);
    }
}

TEST_F(DRMgr, OfflineSampleSearchComputesLocallyAndLeavesTheCache)
{
    COLMgrFuel fuel(&m_host);
    ASSERT_EQ(fuel.Open(0, nullptr), 0);
    _taguuid_t v = m_car->uuid;
    CSink sink;
    ASSERT_EQ(fuel.BeginSearchSamples(&v, 10, 20, 0, &sink), 0);
    EXPECT_EQ(fuel.BeginSearchSamples(&v, 10, 20, 0, &sink), -1);
    fuel.Run();
    EXPECT_EQ(sink.results, std::vector<int>{0});
    EXPECT_EQ(m_cloud.sent, 0);
    int n = 0;
    // Read before End, so this is the worker's own result: one sample that begins at the start of
    // the span, 10. Only a downloaded result goes on to the storage when the search ends.
    ASSERT_EQ(fuel.GetSearchSamplesCnt(&n), 0);
    ASSERT_EQ(n, 1);
    tagVFuelSampleItem_t s{};
    ASSERT_EQ(fuel.GetSearchSamples(0, &s), 0);
    EXPECT_EQ(s.beginTime, 10);
    // A sample index outside the list is refused with -4, whereas GetSearchTours answers such an
    // index with an all-zero record.
    EXPECT_EQ(fuel.GetSearchSamples(1, &s), -4);
    EXPECT_EQ(fuel.GetSearchSamples(-1, &s), -4);
    ASSERT_EQ(fuel.EndSearchSamples(), 0);
    EXPECT_EQ(m_stoFuel->HasSearchSampleRet(), 0) << "a local result is not a download";
    // An unknown vehicle is told -17.
    _taguuid_t unknown = Id(42);
    CSink lost;
    ASSERT_EQ(fuel.BeginSearchSamples(&unknown, 10, 20, 0, &lost), 0);
    fuel.Run();
    EXPECT_EQ(lost.results, std::vector<int>{-17});
}

// ---------------------------------------------------------------- download

TEST_F(DRMgr, PhoneToursDownloadAtOnceOthersThroughTheCloud)
{
    COLMgrDR dr(&m_host);
    COLMgrFuel fuel(&m_host);
    ASSERT_EQ(dr.Open(0, nullptr), 0);
    ASSERT_EQ(fuel.Open(0, nullptr), 0);
    _taguuid_t v = m_car->uuid;
    // Id(12) is one of the tours the fixture put on the phone, so both managers can finish this
    // download without the cloud.
    _taguuid_t local = Id(12);
    for (IOLIFFuelMgr* m : {static_cast<IOLIFFuelMgr*>(&fuel)}) {
        CSink sink;
        ASSERT_EQ(m->BeginDownloadTour(&v, &local, &sink), 0);
        fuel.Run();
        EXPECT_EQ(sink.results, std::vector<int>{0});
        EXPECT_EQ(m->EndDownloadTour(), 0);
    }
    CSink sink;
    ASSERT_EQ(dr.BeginDownloadTour(&v, &local, &sink), 0);
    // A download also holds its kind until its End, even when the tour is on the phone and needs
    // no request.
    EXPECT_EQ(dr.BeginDownloadTour(&v, &local, &sink), -1);
    dr.Run();
    EXPECT_EQ(sink.results, std::vector<int>{0});
    EXPECT_EQ(m_cloud.sent, 0) << "no request for a tour recorded on this phone";
    ASSERT_EQ(dr.EndDownloadTour(), 0);

    // Id(88) is not among the phone's tours, so a request goes out, although this manager was
    // opened with 0.
    _taguuid_t remote = Id(88);
    CSink far;
    ASSERT_EQ(dr.BeginDownloadTour(&v, &remote, &far), 0);
    dr.Run();
    Answer<IOLCBNActionSampleDownloadSample>([&](IOLCBNActionSampleDownloadSample* r) {
        EXPECT_TRUE(Same(*r->GetTourID(), remote));
        // The cloud writes straight to the tour's own file, whose name comes from the tour id. The
        // failure code -6 is then passed on as it is.
        EXPECT_EQ(std::string(r->GetDstFile()), TourFile(remote));
        r->SetResult(-6);
    });
    EXPECT_EQ(far.results, std::vector<int>{-6});
    ASSERT_EQ(dr.EndDownloadTour(), 0);
}

// ---------------------------------------------------------------- account reopened

// A screen whose tour search, sample search or tour download is on its way
// when the account's managers reopen (a sign-in, a sign-out) still hears its
// answer: each is asked for again in the next account's workers, the first
// account's late answers reach no one, and End frees the kind. A search
// waiting for the user's "next" is not carried, a finished download stays
// finished until its End, and the next account's core without the vehicle
// tells it as for any begin.
TEST_F(DRMgr, RequestsOnTheirWayWhenTheAccountReopensStartAgainAndEnd)
{
    m_host.online = 1;
    COLMgrDR dr(&m_host);
    ASSERT_EQ(dr.Open(1, nullptr), 0);
    _taguuid_t v = m_car->uuid;
    _taguuid_t remote = Id(88);
    const tagOLCBNTourInfo_t one[] = {CloudTour(50, 250)};
    // Starts one request of each kind and sends all three with a single Run, so each use raises
    // the cloud's count by 3. A failed ASSERT in here leaves only the lambda, which is why the
    // callers check the counts themselves.
    auto beginAll = [&](CSink* search, CSink* samples, CSink* download) {
        ASSERT_EQ(dr.BeginSearchTours(&v, 0, 1000, 3, search), 0);
        ASSERT_EQ(dr.BeginSearchSamples(&v, 0, 100, 2, samples), 0);
        ASSERT_EQ(dr.BeginDownloadTour(&v, &remote, download), 0);
        dr.Run();
    };
    // Answers the held requests in the order the workers step: tour search,
    // download, sample search.
    auto answerAll = [&](int total) {
        Answer<IOLCBNActionSampleSearchSamples>(
            [&](IOLCBNActionSampleSearchSamples* r) { r->SetResult(0, total, 1, one); });
        Answer<IOLCBNActionSampleDownloadSample>([](IOLCBNActionSampleDownloadSample* r) { r->SetResult(0); });
        Answer<IOLCBNActionStatGetTourSamples>([](IOLCBNActionStatGetTourSamples* r) {
            WriteSamplesFile(r->GetDstFile(), 2, 500);
            r->SetResult(0);
        });
    };
    auto endAll = [&] {
        EXPECT_EQ(dr.EndSearchTours(), 0);
        EXPECT_EQ(dr.EndSearchSamples(), 0);
        EXPECT_EQ(dr.EndDownloadTour(), 0);
    };

    CSink search, samples, download;
    beginAll(&search, &samples, &download);
    ASSERT_EQ(m_cloud.held.size(), 3u);
    ASSERT_EQ(dr.Close(), 0);
    ASSERT_EQ(dr.Open(1, nullptr), 0);
    dr.Run();
    // Three requests from the first account plus three asked for again. The first three are still
    // held, so the next answerAll reaches those and the one after it reaches the repeated ones.
    ASSERT_EQ(m_cloud.sent, 6) << "each was asked for again";
    answerAll(1);
    EXPECT_TRUE(search.results.empty() && samples.results.empty() && download.results.empty())
        << "the first account's answers came back to the screens";
    answerAll(1);
    // The answer carries one tour of a total of 1, so the carried search completes at once with 5.
    EXPECT_EQ(search.results, std::vector<int>{5});
    EXPECT_EQ(samples.results, std::vector<int>{0});
    EXPECT_EQ(download.results, std::vector<int>{0});
    _taguuid_t searched{};
    int begin = -1, end = -1;
    // The vehicle and span must come through the reopening with the search; begin and end start at
    // -1 so that leftover values cannot pass for them.
    ASSERT_EQ(dr.GetSearchToursParam(&searched, &begin, &end), 0);
    EXPECT_TRUE(Same(searched, v));
    EXPECT_EQ(end, 1000);
    endAll();
    CSink again;
    // One sink serves all three kinds, because nothing at all may arrive on it: the requests are
    // ended first and answered afterwards.
    beginAll(&again, &again, &again);
    ASSERT_EQ(m_cloud.sent, 9) << "End freed each kind";
    endAll();
    answerAll(1);
    EXPECT_TRUE(again.results.empty()) << "ended requests answered late reached the screen";

    // A search with more pages to come waits for the user, a finished
    // download for its End: neither is asked for again.
    CSink paged, done;
    // With one tour of 5 received this search waits for Next, while the download is finished but
    // not ended. These are the two states that must not cause new requests.
    ASSERT_EQ(dr.BeginSearchTours(&v, 0, 1000, 1, &paged), 0);
    ASSERT_EQ(dr.BeginDownloadTour(&v, &remote, &done), 0);
    dr.Run();
    Answer<IOLCBNActionSampleSearchSamples>([&](IOLCBNActionSampleSearchSamples* r) { r->SetResult(0, 5, 1, one); });
    Answer<IOLCBNActionSampleDownloadSample>([](IOLCBNActionSampleDownloadSample* r) { r->SetResult(0); });
    ASSERT_EQ(dr.Close(), 0);
    ASSERT_EQ(dr.Open(1, nullptr), 0);
    dr.Run();
    // 9 + 2 = 11: reopening and running the manager added no request.
    EXPECT_EQ(m_cloud.sent, 11);
    EXPECT_EQ(paged.results, std::vector<int>{0});
    EXPECT_EQ(done.results, std::vector<int>{0});
    char file[SYS_MAX_PATH];
    EXPECT_EQ(dr.GetDownloadWorker()->GetDoneFile(&remote, file), 0) << "the finished download was lost";
    // The waiting search was dropped rather than carried, so its worker is idle. endAll still
    // expects 0 from each End, also for the kinds with nothing running.
    EXPECT_EQ(dr.GetSearchWorker()->GetState(), COLWorkerDRSearchTour::kIdle);
    endAll();
    EXPECT_EQ(dr.GetDownloadWorker()->GetState(), COLWorkerDRDownloadTour::kIdle);

    // The next account is offline and its core has no such vehicle.
    CSink lostSearch, lostSamples, lostDownload;
    beginAll(&lostSearch, &lostSamples, &lostDownload);
    ASSERT_EQ(m_cloud.held.size(), 3u);
    // The host will point at this local core, so the manager must be closed and m_host.core put
    // back, as done further down, before the object goes out of scope.
    CFakeCore empty;
    ASSERT_EQ(dr.Close(), 0);
    m_host.core = &empty;
    m_host.online = 0;
    ASSERT_EQ(dr.Open(0, nullptr), 0);
    dr.Run();
    answerAll(1);
    // The restarted requests find no such vehicle and tell -17 once each. The old account's
    // answers, delivered just before these checks, add nothing to the sinks.
    EXPECT_EQ(lostSearch.results, std::vector<int>{-17});
    EXPECT_EQ(lostSamples.results, std::vector<int>{-17});
    EXPECT_EQ(lostDownload.results, std::vector<int>{-17});
    // 11 + 3 = 14: only the first account's requests were sent, as an unknown vehicle is told
    // without asking the cloud.
    EXPECT_EQ(m_cloud.sent, 14);
    endAll();
    ASSERT_EQ(dr.Close(), 0);
    m_host.core = &m_core;

    // The fuel side shares the managers' code: its sample search goes on too,
    // here answered by the phone's own figures when the cloud fails.
    m_host.online = 1;
    COLMgrFuel fuel(&m_host);
    ASSERT_EQ(fuel.Open(1, nullptr), 0);
    CSink fuelSamples;
    ASSERT_EQ(fuel.BeginSearchSamples(&v, 0, 100, 2, &fuelSamples), 0);
    fuel.Run();
    ASSERT_EQ(fuel.Close(), 0);
    ASSERT_EQ(fuel.Open(1, nullptr), 0);
    fuel.Run();
    // Two requests are held, the closed account's and the repeated one, and both fail with -5.
    // Only the second reaches the sink, as a single 12, because the phone's own figures stand in.
    for (int i = 0; i < 2; ++i) {
        Answer<IOLCBNActionStatGetFuelSamples>([](IOLCBNActionStatGetFuelSamples* r) { r->SetResult(-5, 0, 0); });
    }
    EXPECT_EQ(fuelSamples.results, std::vector<int>{12});
    EXPECT_EQ(fuel.EndSearchSamples(), 0);
    ASSERT_EQ(fuel.Close(), 0);
}

// ---------------------------------------------------------------- upload

TEST_F(DRMgr, UploadSendsTheSecondVehiclesTourWhenOnlyItWaits)
{
    CFakeVehicle* second = m_core.AddVehicle(2);
    second->tours.list = {Tour(21, 900), Tour(22, 800)};
    // The flag at index 1 marks tour 22 as the one waiting; tour 21 comes first in the list and
    // must be passed over.
    second->tours.waiting = {0, 1};
    COLMgrDR dr(&m_host);
    ASSERT_EQ(dr.Open(0, nullptr), 0);
    dr.Run();
    EXPECT_EQ(m_cloud.sent, 0) << "offline: nothing is uploaded";
    // Going online on an open manager is enough to start uploading; no reopening is needed.
    ASSERT_EQ(dr.SetOnline(nullptr), 0);
    dr.Run();
    ASSERT_EQ(m_cloud.held.size(), 1u);
    EXPECT_FALSE(m_car->samples.open) << "the first vehicle's listing is ended";
    // The first vehicle was listed once and had nothing waiting. Its listing has to be closed
    // before the worker moves on to the second vehicle.
    EXPECT_EQ(m_car->samples.listings, 1);
    dr.Run();
    EXPECT_EQ(m_cloud.sent, 1) << "one upload at a time";

    // A failed upload sends the same tour again on the next turn.
    Answer<IOLCBNActionSampleUploadSample>([&](IOLCBNActionSampleUploadSample* r) {
        EXPECT_TRUE(Same(*r->GetVehicleID(), second->uuid));
        EXPECT_TRUE(Same(r->GetTourInfo()->tourId, Id(22)));
        r->SetResult(-1);
    });
    // The waiting flag is cleared only by a successful upload, so the failed tour is found again
    // by the next Run. The listing is closed after a failure too.
    EXPECT_EQ(second->tours.waiting[1], 1);
    EXPECT_FALSE(second->samples.open);
    dr.Run();
    Answer<IOLCBNActionSampleUploadSample>([&](IOLCBNActionSampleUploadSample* r) {
        EXPECT_TRUE(Same(r->GetTourInfo()->tourId, Id(22)));
        r->SetResult(0);
    });
    EXPECT_EQ(second->tours.waiting[1], 0) << "success clears the waiting flag";
    const int sent = m_cloud.sent;
    EXPECT_EQ(dr.Run(), 0);
    EXPECT_EQ(m_cloud.sent, sent) << "nothing waits any more";
}

TEST_F(DRMgr, ATourThatCannotBePackedDoesNotHoldBackTheOthers)
{
    // By index: tour 13 waits but cannot be packed, tour 12 waits and can be, tour 11 does not
    // wait. The bad tour stands first on purpose, so the worker has to step over it to reach tour
    // 12.
    m_car->tours.waiting = {1, 1, 0};
    m_car->tours.unpackable = {1, 0, 0};
    m_host.online = 1;
    COLMgrDR dr(&m_host);
    ASSERT_EQ(dr.Open(1, nullptr), 0);
    dr.Run();
    Answer<IOLCBNActionSampleUploadSample>([&](IOLCBNActionSampleUploadSample* r) {
        EXPECT_TRUE(Same(r->GetTourInfo()->tourId, Id(12)));
        r->SetResult(0);
    });
    EXPECT_EQ(m_car->tours.waiting, (std::vector<uint8_t>{1, 0, 0})) << "the bad tour stays waiting";
    // Only the bad tour waits: it is tried once, then left alone each turn.
    dr.Run();
    // The number of loads is noted after the bad tour has had its try; five more turns must not
    // raise it, or the worker would load the same tour on each turn for nothing.
    const int loads = m_car->samples.loads;
    for (int i = 0; i < 5; ++i) dr.Run();
    EXPECT_EQ(m_car->samples.loads, loads);
    EXPECT_TRUE(m_cloud.held.empty());
    // A newly waiting tour is uploaded.
    m_car->tours.waiting[2] = 1;
    // Leaving the bad tour alone must not stop the worker from noticing others: tour 11, just
    // marked as waiting, goes out in this turn.
    dr.Run();
    ASSERT_EQ(m_cloud.held.size(), 1u);
    Answer<IOLCBNActionSampleUploadSample>([&](IOLCBNActionSampleUploadSample* r) {
        EXPECT_TRUE(Same(r->GetTourInfo()->tourId, Id(11)));
        r->SetResult(0);
    });
    // The next opening tries the bad tour again.
    dr.Close();
    ASSERT_EQ(dr.Open(1, nullptr), 0);
    // Tour 13 is the only one still waiting, so a higher count after Run means that it was loaded
    // again. The note of a failed packing lasts only until the manager is closed.
    const int before = m_car->samples.loads;
    dr.Run();
    EXPECT_GT(m_car->samples.loads, before);
}

}  // namespace

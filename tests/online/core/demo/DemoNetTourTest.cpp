// The demo's tours, reports and statistics through the request manager.
#include "tests/online/core/demo/DemoNetKit.h"

#include <vector>

#include "online/core/net/COLCBNActionDiagnoseDownloadReport.h"
#include "online/core/net/COLCBNActionDiagnoseSearchReports.h"
#include "online/core/net/COLCBNActionDiagnoseUploadReport.h"
#include "online/core/net/COLCBNActionSampleDownloadSample.h"
#include "online/core/net/COLCBNActionSampleSearchSamples.h"
#include "online/core/net/COLCBNActionSampleUploadSample.h"
#include "online/core/net/COLCBNActionStatGetFuelSamples.h"
#include "online/core/net/COLCBNActionStatGetTourSamples.h"
#include "online/core/net/COLCBNActionUserRegister.h"
#include "core/samples/CVehicleDriveRecordMgr.h"
#include "core/samples/CVehicleFuelMgr.h"

namespace {

// Fixture that registers and so signs in one account, then uploads and searches through real
// request actions. UploadTour and UploadReport return the answer code instead of asserting it, so
// a test can use them for refusals too. Search asserts success itself and hands back plain vectors
// that compare in one line.
class DemoNetTourTest : public DemoNetTest {
protected:
    void SetUp() override
    {
        DemoNetTest::SetUp();
        auto* reg = new COLCBNActionUserRegister;
        tagOLCBNUserAccount_t a {};
        DemoSetText(a.account, 64, "alice");
        DemoSetText(a.password, 32, "pw");
        reg->SetParam(&a, nullptr, 0, nullptr);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its account.
        ASSERT_EQ(SendCode(reg), 0);
    }
    int UploadTour(uint8_t vehicle, uint8_t tour, int start, int distance = 0)
    {
        tagOLCBNTourInfo_t t {};
        t.tourId = DemoId(tour);
        t.startTime = start;
        t.endTime = start + 50;
        t.travelDistance = distance;
        std::string file = Path("in/tour" + std::to_string(tour) + ".db");
        // The body names both tour and distance: tour 1 with distance 9 gives "tour1/9". A later
        // download thus shows which upload its file came from.
        WriteFile(file, "tour" + std::to_string(tour) + "/" + std::to_string(distance));
        _taguuid_t v = DemoId(vehicle);
        auto* r = new COLCBNActionSampleUploadSample;
        r->SetParam(&v, &t, file.c_str());
        return SendCode(r);
    }
    // Start times (and distances) of a search page, and the total.
    std::vector<int> Search(uint8_t vehicle, int begin, int end, int offset, int count, int* total,
        std::vector<int>* distances = nullptr)
    {
        std::vector<int> starts;
        _taguuid_t v = DemoId(vehicle);
        auto* r = new COLCBNActionSampleSearchSamples;
        r->SetParam(&v, begin, end, offset, count);
        // The callback fills the locals by reference and starts is returned right after, so this
        // relies on Send having run the callback before it returns.
        Send<COLCBNActionSampleSearchSamples>(r, [&](COLCBNActionSampleSearchSamples* q) {
            // This leaves the callback, not the test. After a failure the returned list is empty
            // and total keeps the caller's earlier value.
            ASSERT_EQ(q->GetRet(), 0);
            *total = q->GetTotal();
            for (int i = 0; i < q->GetResultCount(); ++i) {
                starts.push_back(q->GetResultByIdx(i)->startTime);
                if (distances != nullptr) {
                    // Distances are appended, so the caller passes an empty vector.
                    distances->push_back(q->GetResultByIdx(i)->travelDistance);
                }
            }
        });
        return starts;
    }
    // Vehicle 0x10 and unit 0x20 are fixed, so the reports of a test share one list. The source
    // file is rewritten on each call, which means an upload must have taken its copy before the
    // next one.
    int UploadReport(uint8_t reportId, int time, const char* title, const std::string& body)
    {
        tagOLCBNDiagReport_t rep {};
        rep.reportId = DemoId(reportId);
        rep.inspectTime = time;
        DemoSetText(rep.title, 32, title);
        std::string file = Path("in/report.db");
        WriteFile(file, body);
        _taguuid_t v = DemoId(0x10);
        _taguuid_t u = DemoId(0x20);
        auto* r = new COLCBNActionDiagnoseUploadReport;
        r->SetParam(&v, &u, &rep, file.c_str());
        return SendCode(r);
    }
};

TEST_F(DemoNetTourTest, ToursListNewestFirstAndSearchesPage)
{
    // The tours arrive as 100, 300, 200, so neither arrival order nor its reverse gives the
    // expected listing.
    ASSERT_EQ(UploadTour(0x10, 1, 100), 0);
    ASSERT_EQ(UploadTour(0x10, 3, 300), 0);
    ASSERT_EQ(UploadTour(0x10, 2, 200), 0);
    int total = 0;
    EXPECT_EQ(Search(0x10, 0, 1000, 0, 10, &total), (std::vector<int> {300, 200, 100}));
    EXPECT_EQ(total, 3);
    // The end of the range is inclusive: the tour starting at exactly 300 is found.
    EXPECT_EQ(Search(0x10, 150, 300, 0, 10, &total), (std::vector<int> {300, 200}));
    EXPECT_EQ(total, 2);
    // Offset 1 skips the tour at 300, yet the total stays 2, since it counts the matches in the
    // range and not those on the page.
    EXPECT_EQ(Search(0x10, 150, 300, 1, 10, &total), (std::vector<int> {200}));
    EXPECT_EQ(total, 2);
    // A vehicle without tours is an empty answer with code 0, not an error.
    EXPECT_TRUE(Search(0x11, 0, 1000, 0, 10, &total).empty());
    EXPECT_EQ(total, 0);
    // A fourth tour starting at 200 goes before the stored one.
    ASSERT_EQ(UploadTour(0x10, 4, 200, 44), 0);
    std::vector<int> distances;
    // A range from 200 to 200 leaves the two tours with equal start times. The distances tell them
    // apart, 44 for the new one and the default 0 for the stored one.
    Search(0x10, 200, 200, 0, 10, &total, &distances);
    EXPECT_EQ(distances, (std::vector<int> {44, 0}));
}

TEST_F(DemoNetTourTest, ATourUploadedTwiceKeepsItsFirstRecordAndIsFoundUnderItsVehicle)
{
    ASSERT_EQ(UploadTour(0x10, 1, 100, 7), 0);
    ASSERT_EQ(UploadTour(0x11, 2, 200, 8), 0);
    // Record and file follow different rules on a second upload: the listed distance stays 7,
    // while the stored file becomes "tour1/9".
    ASSERT_EQ(UploadTour(0x10, 1, 100, 9), 0);
    int total = 0;
    std::vector<int> distances;
    Search(0x10, 0, 1000, 0, 10, &total, &distances);
    EXPECT_EQ(distances, (std::vector<int> {7}));

    // The row order matters. The last destination lies beneath out/t2.db, which the first row has
    // made a plain file, so the copy must fail with -1. Tour 9 was not uploaded and answers -17. A
    // download names no vehicle, so tour 2 is found by its id although it belongs to 0x11.
    struct {
        uint8_t tour;
        std::string dst;
        int code;
    } rows[] = {
        {2, Path("out/t2.db"), 0},
        {1, Path("out/t1.db"), 0},
        {9, Path("out/t9.db"), -17},
        {2, Path("out/t2.db/inside"), -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dst);
        _taguuid_t id = DemoId(row.tour);
        auto* r = new COLCBNActionSampleDownloadSample;
        r->SetParam(&id, row.dst.c_str());
        EXPECT_EQ(SendCode(r), row.code);
    }
    EXPECT_EQ(ReadFile(Path("out/t2.db")), "tour2/8");
    // The file is overwritten by the second upload.
    EXPECT_EQ(ReadFile(Path("out/t1.db")), "tour1/9");
}

TEST_F(DemoNetTourTest, ATourWhoseFileCannotBeCopiedIsNotListed)
{
    tagOLCBNTourInfo_t t {};
    t.tourId = DemoId(5);
    t.startTime = 100;
    _taguuid_t v = DemoId(0x10);
    auto* r = new COLCBNActionSampleUploadSample;
    // No file was written at this path, so the copy fails. The empty search below shows that no
    // record is left pointing at a file that never arrived.
    r->SetParam(&v, &t, Path("in/missing.db").c_str());
    EXPECT_EQ(SendCode(r), -1);
    int total = 0;
    EXPECT_TRUE(Search(0x10, 0, 1000, 0, 10, &total).empty());
}

TEST_F(DemoNetTourTest, AReportUploadedTwiceShowsTheSecondRecord)
{
    ASSERT_EQ(UploadReport(1, 500, "first", "R1"), 0);
    ASSERT_EQ(UploadReport(2, 900, "other", "R2"), 0);
    // Unlike a tour, a report uploaded again replaces its record: the title becomes "second", and
    // the total stays 2.
    ASSERT_EQ(UploadReport(1, 500, "second", "R1b"), 0);
    _taguuid_t v = DemoId(0x10);
    _taguuid_t u = DemoId(0x20);
    auto* s = new COLCBNActionDiagnoseSearchReports;
    // The page comes before the time range here (offset, count, begin, end), the reverse of the
    // tour search.
    s->SetParam(&v, &u, 0, 10, 0, 1000);
    Send<COLCBNActionDiagnoseSearchReports>(s, [](COLCBNActionDiagnoseSearchReports* q) {
        ASSERT_EQ(q->GetRet(), 0);
        ASSERT_EQ(q->GetTotal(), 2);
        ASSERT_EQ(q->GetResultCount(), 2);
        // Newest first: the report of time 900 comes before that of 500, whichever was uploaded
        // last.
        EXPECT_EQ(std::u16string(q->GetResultByIdx(0)->title), u"other");
        EXPECT_EQ(std::u16string(q->GetResultByIdx(1)->title), u"second");
    });
    auto* s2 = new COLCBNActionDiagnoseSearchReports;
    s2->SetParam(&v, &u, 1, 10, 0, 1000);
    Send<COLCBNActionDiagnoseSearchReports>(s2, [](COLCBNActionDiagnoseSearchReports* q) {
        EXPECT_EQ(q->GetTotal(), 2);
        ASSERT_EQ(q->GetResultCount(), 1);
        EXPECT_EQ(q->GetResultByIdx(0)->inspectTime, 500);
    });
    _taguuid_t rep = DemoId(1);
    auto* d = new COLCBNActionDiagnoseDownloadReport;
    d->SetParam(&v, &u, &rep, Path("out/r.db").c_str());
    EXPECT_EQ(SendCode(d), 0);
    EXPECT_EQ(ReadFile(Path("out/r.db")), "R1b");
    _taguuid_t missing = DemoId(7);
    auto* d2 = new COLCBNActionDiagnoseDownloadReport;
    d2->SetParam(&v, &u, &missing, Path("out/r7.db").c_str());
    EXPECT_EQ(SendCode(d2), -17);
    // An id becomes 32 hex digits in a folder name, so 0x10 repeated sixteen times reads 1010 and
    // so on. The spelling of the folder prefix is part of the path on disk and must match it.
    EXPECT_TRUE(Exists(Root() + "alice/diagunit/vechile10101010101010101010101010101010/unit20202020202020202020202020202020/mgr.db"));
}

TEST_F(DemoNetTourTest, StatisticsWithoutToursAnswerMinus1)
{
    _taguuid_t v = DemoId(0x10);
    auto* tours = new COLCBNActionStatGetTourSamples;
    tours->SetParam(&v, 0, 1000, 1, Path("out/stat.db").c_str());
    // With nothing to fold, the answer is -1 and no output file is made.
    EXPECT_EQ(SendCode(tours), -1);
    auto* fuel = new COLCBNActionStatGetFuelSamples;
    fuel->SetParam(&v, 0, 1000, 1, Path("out/fuel.db").c_str());
    Send<COLCBNActionStatGetFuelSamples>(fuel, [](COLCBNActionStatGetFuelSamples* q) {
        EXPECT_EQ(q->GetRet(), -1);
        EXPECT_EQ(q->GetValue1(), 0.0f);
    });
    EXPECT_FALSE(Exists(Path("out/stat.db")));
}

TEST_F(DemoNetTourTest, StatisticsFoldTheStoredToursIntoAFileTheManagersRead)
{
    const int a = 1700000000;
    // Forty days are longer than any month, so c falls in a later month whatever day or time zone
    // a is read in.
    const int c = a + 40 * 86400;  // a later month
    ASSERT_EQ(UploadTour(0x10, 1, a, 1000), 0);
    ASSERT_EQ(UploadTour(0x10, 2, a + 3600, 500), 0);
    ASSERT_EQ(UploadTour(0x10, 3, c, 70), 0);
    // Were the vehicle ignored, this tour would show as 1509 in the first period.
    ASSERT_EQ(UploadTour(0x11, 4, a, 9), 0);  // another vehicle
    _taguuid_t v = DemoId(0x10);
    const std::string dr = Path("out/dr.db");
    auto* tours = new COLCBNActionStatGetTourSamples;
    tours->SetParam(&v, a - 10, c + 10, 1, dr.c_str());
    ASSERT_EQ(SendCode(tours), 0);
    Obd2Core::tagDataPack_t pack {};
    pack.isFile = 1;
    // The path is copied without its terminator. The zeroed pack supplies it.
    std::memcpy(pack.path, dr.c_str(), dr.size());
    Obd2Core::CVehicleDriveRecordMgr drMgr;
    int count = 0;
    void* items = nullptr;
    ASSERT_EQ(drMgr.UnpackSearchSamples(&pack, &count, &items), 0);
    // Time span 1 folds the tours an hour apart into one period of 1000 + 500 = 1500 and leaves
    // the tour of 70 in its own.
    ASSERT_EQ(count, 2);
    // The manager returns its array as void*, and the caller frees it. The cast to the item type
    // must come first, because delete[] needs the real type.
    auto* periods = static_cast<Obd2Core::tagVDRSampleItem_t*>(items);
    EXPECT_EQ(periods[0].driveDistance, 1500);
    EXPECT_EQ(periods[0].beginTime, a);
    EXPECT_EQ(periods[1].driveDistance, 70);
    delete[] periods;

    const std::string fuelFile = Path("out/fuel.db");
    auto* fuel = new COLCBNActionStatGetFuelSamples;
    fuel->SetParam(&v, a - 10, a + 7200, 6, fuelFile.c_str());
    Send<COLCBNActionStatGetFuelSamples>(fuel, [](COLCBNActionStatGetFuelSamples* q) {
        EXPECT_EQ(q->GetRet(), 0);
        EXPECT_EQ(q->GetValue1(), 8.0f);
        EXPECT_EQ(q->GetValue2(), 6.0f);
    });
    // Clearing the path again gives the new one its terminator whatever the length of the earlier
    // one.
    std::memset(pack.path, 0, sizeof(pack.path));
    std::memcpy(pack.path, fuelFile.c_str(), fuelFile.size());
    Obd2Core::CVehicleFuelMgr fuelMgr;
    ASSERT_EQ(fuelMgr.UnpackSearchSamples(&pack, &count, &items), 0);
    ASSERT_EQ(count, 1);  // time span 6: one period; the later tour lies outside the range
    auto* fuelPeriods = static_cast<Obd2Core::tagVFuelSampleItem_t*>(items);
    EXPECT_EQ(fuelPeriods[0].distance, 1500);
    delete[] fuelPeriods;

    // A refused time span answers -1 and writes nothing.
    auto* refused = new COLCBNActionStatGetTourSamples;
    // Vehicle and range are those of the accepted request above, so the time span of 4 is what
    // gets refused.
    refused->SetParam(&v, a - 10, c + 10, 4, Path("out/refused.db").c_str());
    EXPECT_EQ(SendCode(refused), -1);
    EXPECT_FALSE(Exists(Path("out/refused.db")));
}

}  // namespace

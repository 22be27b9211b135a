// The adapter tour-file session against a stand-in vehicle: the core's
// listener calls are made by the test on its own thread, as the vehicle's
// thread would, and each Run is one turn of the logic thread.
#include <gtest/gtest.h>

#include "DeviceWorkerTestKit.h"
#include "online/core/device/COLWorkerDeviceFileOpt.h"

using namespace dwtest;

namespace {

using Strings = std::vector<std::string>;

// Builds an entry as the core would list it. With the default size, uiBlocks becomes 5000 / 2046 +
// 1 = 3.
tagOBD2DeviceTourRecordIdx_t CoreRecord(const char* name, uint32_t first, uint32_t size = 5000)
{
    tagOBD2DeviceTourRecordIdx_t r;
    // The zero fill has to come before the copy: strncpy stops one byte short of szName, so the
    // last byte stays the terminator even for an overlong name.
    std::memset(&r, 0, sizeof(r));
    std::strncpy(r.szName, name, sizeof(r.szName) - 1);
    r.uiSize = size;
    r.uiStamp = first;
    r.uiBlocks = size / 2046 + 1;
    return r;
}

// The record the worker hands to the core for a copy or delete.
tagOBD2DeviceTourRecordIdx_t Picked(const char* name, uint32_t size = 5000)
{
    // Stamp and block count are cleared, yet the tests pass this record to OnDownload and OnDelete
    // for files listed with a nonzero stamp. The worker must therefore find the file without
    // comparing those two fields.
    tagOBD2DeviceTourRecordIdx_t r = CoreRecord(name, 0, size);
    r.uiStamp = 0;
    r.uiBlocks = 0;
    return r;
}

// Fixture with a connected, selected vehicle. The On... calls only queue a word; the sink hears of
// it during the next Run, so the tests place their Run calls to decide which words share a turn.
class DeviceFileOptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Begin needs a selected vehicle and state 3, otherwise it answers -1. Tests that want a
        // refusal change these values afterwards.
        m_host.vehicle.id.Data1 = 7;
        m_host.selected = m_host.vehicle.id;
        m_host.vehicle.state = 3;
    }
    // Begin, RecvStat and a list of the given files (name, first number).
    void Listed(const std::vector<std::pair<std::string, uint32_t>>& files)
    {
        // A failed ASSERT here leaves this helper, not the calling test, which then goes on with a
        // session that is only partly set up.
        ASSERT_EQ(m_files.Begin(&m_sink), 0);
        ASSERT_EQ(m_files.RecvStat(), 0);
        std::vector<tagOBD2DeviceTourRecordIdx_t> recs;
        for (const auto& f : files) recs.push_back(CoreRecord(f.first.c_str(), f.second));
        m_files.OnList(0, static_cast<int32_t>(recs.size()), recs.empty() ? nullptr : recs.data());
        ASSERT_EQ(m_files.Run(), 0);
        // Taking the words also empties the sink, so a test's first Take starts after the list
        // report.
        ASSERT_EQ(m_sink.Take(), Strings{"stat 0"});
        m_host.calls.Clear();
    }
    // Reads the status through the public getter: 0 listed, 1 picked for copying, 2 copying, 3
    // copied, 4 picked for deletion, 5 being deleted. Both out pointers are passed because a null
    // one is refused with -4.
    int Status(int id)
    {
        int status = -1, ratio = -1;
        EXPECT_EQ(m_files.GetNeedSyncFileStatus(id, &status, &ratio), 0);
        return status;
    }
    int Ratio(int id)
    {
        int status = -1, ratio = -1;
        EXPECT_EQ(m_files.GetNeedSyncFileStatus(id, &status, &ratio), 0);
        return ratio;
    }
    // Starts at -1 so that an answer the worker never wrote matches neither 0 nor 1.
    int Finished()
    {
        int all = -1;
        EXPECT_EQ(m_files.IsAllNeedSyncFileFinished(&all), 0);
        return all;
    }

    // The host is declared before the worker that receives its address, so it is built first and
    // destroyed last. The sink likewise outlives the worker.
    CHost m_host;
    CFileSink m_sink;
    COLWorkerDeviceFileOpt m_files{&m_host};
};

} // namespace

// Ids follow the order of arrival, the display follows the first number downwards. Arrivals 5, 9,
// 7 get ids 1, 2, 3 and are shown as 9, 7, 5, which gives ids 2, 3, 1.
TEST_F(DeviceFileOptTest, TheListIsShownNewestFirstWithIdsInTheAdaptersOrder)
{
    Listed({{"00000005.txt", 5}, {"00000009.txt", 9}, {"00000007.txt", 7}});
    int count = 0;
    ASSERT_EQ(m_files.GetNeedSyncFileCount(&count), 0);
    ASSERT_EQ(count, 3);
    const int wantIds[] = {2, 3, 1};
    const uint32_t wantFirst[] = {9, 7, 5};
    for (int i = 0; i < 3; ++i) {
        tagOLDeviceTourRecordIdx_t rec;
        ASSERT_EQ(m_files.GetNeedSyncFileAtIdx(i, &rec), 0);
        EXPECT_EQ(rec.fileId, wantIds[i]);
        EXPECT_EQ(rec.firstNumber, wantFirst[i]);
        EXPECT_EQ(rec.size, 5000u);
        EXPECT_EQ(rec.secondNumber, 5000u / 2046 + 1);
        int status = -1, ratio = -1;
        ASSERT_EQ(m_files.GetNeedSyncFileStatus(rec.fileId, &status, &ratio), 0);
        EXPECT_EQ(status, 0);
    }
    tagOLDeviceTourRecordIdx_t rec;
    ASSERT_EQ(m_files.GetNeedSyncFileAtID(3, &rec), 0);
    EXPECT_STREQ(rec.name, "00000007.txt");
    // An unknown id gives -17, while an index outside the list or a null pointer gives -4.
    EXPECT_EQ(m_files.GetNeedSyncFileAtID(4, &rec), -17);
    EXPECT_EQ(m_files.GetNeedSyncFileAtIdx(3, &rec), -4);
    EXPECT_EQ(m_files.GetNeedSyncFileAtIdx(-1, &rec), -4);
    int s = 0;
    EXPECT_EQ(m_files.GetNeedSyncFileStatus(1, &s, nullptr), -4);
    EXPECT_EQ(m_files.GetNeedSyncFileStatus(9, &s, &s), -17);
    EXPECT_EQ(Finished(), 0);
}

// SyncFiles only marks the file; the following Run asks the vehicle for the copy. With one word
// per turn, every word reaches the sink.
TEST_F(DeviceFileOptTest, ProgressOnSeparateTurnsGivesStepsThenOneFinish)
{
    Listed({{"A.txt", 1}});
    const int id = 1;
    ASSERT_EQ(m_files.SyncFiles(1, &id), 0);
    EXPECT_EQ(Status(id), 1);
    ASSERT_EQ(m_files.Run(), 0);  // starts the copy
    EXPECT_EQ(m_host.calls.All(), Strings{"vehicle.Download A.txt"});
    EXPECT_EQ(Status(id), 2);
    const tagOBD2DeviceTourRecordIdx_t r = Picked("A.txt");

    m_files.OnDownloadProgress(30, &r);
    m_files.Run();
    m_files.OnDownloadProgress(60, &r);
    m_files.Run();
    m_files.OnDownload(0, &r);
    m_files.Run();
    EXPECT_EQ(m_sink.Take(), (Strings{"step 1 30", "step 1 60", "finished 1 0"}));
    EXPECT_EQ(Status(id), 3);
    EXPECT_EQ(Ratio(id), 100);
    EXPECT_EQ(Finished(), 1);

    // Picking a copied file again leaves it copied and starts nothing.
    m_host.calls.Clear();
    // The call still succeeds, but status 3 is not set back to 1, so the next turn finds nothing
    // to start.
    EXPECT_EQ(m_files.SyncFiles(1, &id), 0);
    m_files.Run();
    EXPECT_EQ(Status(id), 3);
    EXPECT_TRUE(m_host.calls.All().empty());
}

TEST_F(DeviceFileOptTest, WithinOneTurnOnlyTheLatestWordAboutAFileCountsAnd100IsNotFinished)
{
    Listed({{"A.txt", 1}, {"B.txt", 2}});
    const int ids[] = {1, 2};
    ASSERT_EQ(m_files.SyncFiles(2, ids), 0);
    m_files.Run();  // the list is newest first, so B (first number 2) leads
    const tagOBD2DeviceTourRecordIdx_t b = Picked("B.txt");
    EXPECT_EQ(m_host.calls.All(), Strings{"vehicle.Download B.txt"});

    // 100 percent of progress is only 99: still copying.
    m_files.OnDownloadProgress(100, &b);
    // The cap keeps 100 for a copy confirmed by OnDownload, so a full ratio cannot appear while
    // the status is still 2.
    m_files.Run();
    EXPECT_EQ(m_sink.Take(), Strings{"step 2 99"});
    EXPECT_EQ(Status(2), 2);

    // Three words about one file wait for the same turn. The last replaces the others, so neither
    // step 30 nor step 60 is reported.
    m_files.OnDownloadProgress(30, &b);
    m_files.OnDownloadProgress(60, &b);
    m_files.OnDownload(0, &b);
    m_files.Run();
    EXPECT_EQ(m_sink.Take(), Strings{"finished 2 0"});

    // The next picked file starts on the following turn, one at a time.
    m_host.calls.Clear();
    m_files.Run();
    EXPECT_EQ(m_host.calls.All(), Strings{"vehicle.Download A.txt"});
    m_files.Run();
    EXPECT_EQ(m_host.calls.All(), Strings{"vehicle.Download A.txt"}) << "nothing while one copies";

    // A failed copy returns the file to the list and may be picked again.
    const tagOBD2DeviceTourRecordIdx_t a = Picked("A.txt");
    // The error code reaches the sink unchanged, and status 0 makes the file selectable again.
    m_files.OnDownload(-3, &a);
    m_files.Run();
    EXPECT_EQ(m_sink.Take(), Strings{"finished 1 -3"});
    EXPECT_EQ(Status(1), 0);
    EXPECT_EQ(Finished(), 0);
    EXPECT_EQ(m_files.SyncFiles(1, &ids[0]), 0);
    EXPECT_EQ(Status(1), 1);
}

// A refused start leaves the file at status 1 and tells the sink nothing is wrong with the copy
// itself; the count of 2 is one refused request plus one accepted.
TEST_F(DeviceFileOptTest, ARefusedStartIsTriedAgainOnTheNextTurn)
{
    Listed({{"A.txt", 1}});
    const int id = 1;
    m_files.SyncFiles(1, &id);
    m_host.vehicle.downloadAnswer = -1;
    m_files.Run();
    EXPECT_EQ(Status(id), 1);
    m_host.vehicle.downloadAnswer = 0;
    m_files.Run();
    EXPECT_EQ(Status(id), 2);
    EXPECT_EQ(m_host.calls.Count("vehicle.Download A.txt"), 2);
}

TEST_F(DeviceFileOptTest, DeletesRemoveTheFileOrReturnItToTheList)
{
    // Falling first numbers make the display order equal the id order, so deletion begins with A.
    Listed({{"A.txt", 3}, {"B.txt", 2}, {"C.txt", 1}});
    const int ids[] = {1, 2, 3};
    ASSERT_EQ(m_files.DelFiles(3, ids), 0);
    EXPECT_EQ(Status(1), 4);

    m_files.Run();
    EXPECT_EQ(m_host.calls.All(), Strings{"vehicle.Delete A.txt"});
    EXPECT_EQ(m_sink.Take(), Strings{"deling 1"});
    EXPECT_EQ(Status(1), 5);
    const tagOBD2DeviceTourRecordIdx_t a = Picked("A.txt");
    m_files.OnDelete(-1, &a);  // refused by the adapter
    m_files.Run();
    EXPECT_EQ(m_sink.Take(), Strings{"deled 1 -1"});
    EXPECT_EQ(Status(1), 0);

    // A went back to status 0 instead of staying picked, so this turn moves on to B rather than
    // trying A again.
    m_files.Run();  // the next picked file starts
    EXPECT_EQ(m_sink.Take(), Strings{"deling 2"});
    const tagOBD2DeviceTourRecordIdx_t b = Picked("B.txt");
    m_files.OnDelete(0, &b);
    m_files.Run();
    EXPECT_EQ(m_sink.Take(), Strings{"deled 2 0"});
    int count = 0;
    m_files.GetNeedSyncFileCount(&count);
    EXPECT_EQ(count, 2);
    int status = 0, ratio = 0;
    EXPECT_EQ(m_files.GetNeedSyncFileStatus(2, &status, &ratio), -17) << "gone from both lists";
    tagOLDeviceTourRecordIdx_t rec;
    // Ids are not renumbered after a removal: C moves up to index 1 but keeps id 3.
    ASSERT_EQ(m_files.GetNeedSyncFileAtIdx(1, &rec), 0);
    EXPECT_EQ(rec.fileId, 3);
    EXPECT_EQ(Status(3), 4) << "the status list stays parallel to the file list";
}

TEST_F(DeviceFileOptTest, SessionStatesAndRefusals)
{
    int all = -1;
    EXPECT_EQ(m_files.End(), 0) << "End without Begin";
    EXPECT_EQ(m_files.Begin(nullptr), -4);
    m_host.vehicle.state = 2;
    EXPECT_EQ(m_files.Begin(&m_sink), -1) << "not connected";
    m_host.vehicle.state = 3;
    m_host.hasSelection = false;
    EXPECT_EQ(m_files.Begin(&m_sink), -1) << "no vehicle selected";
    m_host.hasSelection = true;
    EXPECT_EQ(m_files.RecvStat(), 1);
    const int id = 1;
    ASSERT_EQ(m_files.Begin(&m_sink), 0);
    EXPECT_EQ(m_files.Begin(&m_sink), -4) << "a session is open";
    EXPECT_EQ(m_files.SyncFiles(1, &id), -1) << "no list yet";
    // The arguments are checked before the session state: without a list a valid call gives -1,
    // but a zero count or null ids give -4.
    EXPECT_EQ(m_files.SyncFiles(0, &id), -4);
    EXPECT_EQ(m_files.DelFiles(1, nullptr), -4);
    EXPECT_EQ(m_files.IsAllNeedSyncFileFinished(&all), 0);
    EXPECT_EQ(all, 0) << "no list yet";
    EXPECT_EQ(m_files.IsAllNeedSyncFileFinished(nullptr), -4);
    ASSERT_EQ(m_files.RecvStat(), 0);
    // A request is already waiting for its list, so a second one is turned away with 1.
    EXPECT_EQ(m_files.RecvStat(), 1);
    // An empty list counts as all finished.
    m_files.OnList(0, 0, nullptr);
    m_files.Run();
    EXPECT_EQ(m_sink.Take(), Strings{"stat 0"});
    EXPECT_EQ(Finished(), 1);
    EXPECT_EQ(m_files.End(), 0);
    // The calls are not cleared in this test, so a count of 1 also shows that the End without a
    // session and the refused Begins closed nothing.
    EXPECT_EQ(m_host.calls.Count("vehicle.FileEnd"), 1);
    EXPECT_EQ(m_files.GetState(), COLWorkerDeviceFileOpt::kIdle);
    EXPECT_EQ(m_files.End(), 0);
    EXPECT_EQ(m_host.calls.Count("vehicle.FileEnd"), 1) << "closed once";
}

TEST_F(DeviceFileOptTest, EndDropsQueuedWordsAndALostAdapterIsReportedOnce)
{
    // Words that arrive after End are dropped with it.
    const tagOBD2DeviceTourRecordIdx_t a = Picked("A.txt");
    m_files.OnDownload(0, &a);
    m_files.OnLost();
    EXPECT_EQ(m_files.End(), 0);
    // The Run inside this helper would deliver any leftover word, and its check for "stat 0" alone
    // would then fail.
    Listed({{"A.txt", 1}});
    EXPECT_TRUE(m_sink.Take().empty());

    const int id = 1;
    m_files.SyncFiles(1, &id);
    m_files.Run();
    // The loss is queued first and wins over the finished copy that follows in the same turn, so
    // the file stays at status 2.
    m_files.OnLost();
    m_files.OnDownload(0, &a);  // after the loss: dropped
    m_files.Run();
    EXPECT_EQ(m_sink.Take(), Strings{"lost"});
    EXPECT_EQ(m_files.GetState(), COLWorkerDeviceFileOpt::kLost);
    EXPECT_EQ(Status(id), 2) << "files keep their last status";
    m_files.OnLost();
    m_files.Run();
    EXPECT_TRUE(m_sink.Take().empty());
    EXPECT_EQ(m_files.SyncFiles(1, &id), -1);
}

TEST_F(DeviceFileOptTest, ALostAdapterBeforeTheListAndAListWithAFailure)
{
    ASSERT_EQ(m_files.Begin(&m_sink), 0);
    ASSERT_EQ(m_files.RecvStat(), 0);
    m_files.OnLost();
    m_files.Run();
    EXPECT_EQ(m_sink.Take(), Strings{"lost"});
    EXPECT_EQ(Finished(), 1) << "state 4 with nothing listed";
    m_files.End();

    ASSERT_EQ(m_files.Begin(&m_sink), 0);
    ASSERT_EQ(m_files.RecvStat(), 0);
    // The failure code is handed on to the sink as the list result.
    m_files.OnList(-5, 0, nullptr);
    m_files.Run();
    EXPECT_EQ(m_sink.Take(), Strings{"stat -5"});
}

TEST_F(DeviceFileOptTest, UnterminatedNamesAndHugeCountsStayInBounds)
{
    ASSERT_EQ(m_files.Begin(&m_sink), 0);
    ASSERT_EQ(m_files.RecvStat(), 0);
    // Fifty entries more than the worker keeps, so the surplus must be cut off rather than stored.
    const int n = COLWorkerDeviceFileOpt::kMaxFiles + 50;
    std::vector<tagOBD2DeviceTourRecordIdx_t> recs(n);
    for (int i = 0; i < n; ++i) {
        std::memset(&recs[i], 'x', sizeof(recs[i].szName));  // no terminator
        recs[i].uiStamp = static_cast<uint32_t>(i);
    }
    m_files.OnList(0, n, recs.data());
    m_files.Run();
    int count = 0;
    m_files.GetNeedSyncFileCount(&count);
    EXPECT_EQ(count, COLWorkerDeviceFileOpt::kMaxFiles);
    tagOLDeviceTourRecordIdx_t rec;
    ASSERT_EQ(m_files.GetNeedSyncFileAtIdx(0, &rec), 0);
    // The source name has no terminator, so the copy has to stop by length: 255 characters and
    // then the zero.
    EXPECT_EQ(std::strlen(rec.name), 255u) << "the screens get a terminated name";
}

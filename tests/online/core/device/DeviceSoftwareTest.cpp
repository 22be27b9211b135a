// The adapter software workers: the version search and the download over a
// back end that holds their requests until the test finishes them, and the
// update against stand-ins of the core, with and without a published digest.
#include <openssl/sha.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "DeviceWorkerTestKit.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/device/COLWorkerDeviceSoftwareDownload.h"
#include "online/core/device/COLWorkerDeviceSoftwareUpdate.h"
#include "online/core/device/COLWorkerDeviceSoftwareVersionSearch.h"
#include "online/core/device/IOLDeviceSoftwareDigests.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/IOLCBNActionDownloadDeviceSoftware.h"
#include "online/core/net/IOLCBNActionSearchDeviceVersion.h"
#include "online/core/net/OLNewActionID.h"

using namespace dwtest;

namespace {

using Strings = std::vector<std::string>;

// Each test gets its own work folder and a running request manager over the held back end. m_net
// is declared before m_mgr because the manager keeps a pointer to it and must be destroyed first.
class DeviceSoftwareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // array and not a string literal.
        char tmpl[] = "/tmp/kv_olsw_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        OLSetWorkPath(m_root.c_str());
        OLSetNetActionMgr(&m_mgr);
        ASSERT_EQ(m_mgr.Start(), 0);
        m_host.vehicle.id.Data1 = 7;
        m_host.selected = m_host.vehicle.id;
    }
    void TearDown() override
    {
        // Stop comes before the global pointer is cleared and the folder is removed, so pending
        // requests are released while both still exist.
        m_mgr.Stop();  // releases the requests still pending
        OLSetNetActionMgr(nullptr);
        OLSetWorkPath("");
        // The registered digests object lives on a test's stack. Clearing the pointer keeps the
        // next test from starting with the address of an object that is gone.
        OLSetDeviceSoftwareDigests(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    // Finishes the last held request as the back end would.
    void FinishSearch(int code, const char16_t* version)
    {
        ASSERT_FALSE(m_net.held.empty());
        // The newest request is taken. It leaves the list before it is finished, because the list
        // holds bare pointers and must not keep one to a finished request.
        IOLCBNAction* r = m_net.held.back();
        m_net.held.pop_back();
        static_cast<IOLCBNActionSearchDeviceVersion*>(r)->SetResult(code, version);
        r->Finish();
        // The worker hears of the result through this dispatch on the test's own thread, so the
        // sink can be checked as soon as the helper returns.
        m_mgr.DispatchFinished();
    }
    void FinishDownload(int code)
    {
        ASSERT_FALSE(m_net.held.empty());
        IOLCBNAction* r = m_net.held.back();
        m_net.held.pop_back();
        // The download carries only a result code. No file is written, so the tests cover what the
        // worker records and not what the file holds.
        static_cast<IOLCBNActionDownloadDeviceSoftware*>(r)->SetResult(code);
        r->Finish();
        m_mgr.DispatchFinished();
    }
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        std::string path = m_root + name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string m_root;
    CHeldNetSink m_net;
    COLNetActionMgr m_mgr{&m_net};
    CHost m_host;
    CSink m_sink;
};

// Publishes one version's digest.
class CDigests final : public IOLDeviceSoftwareDigests {
public:
    // -17 stands for a version without a digest, and out is then left untouched. The digest is the
    // 32 raw bytes of a SHA-256, not hex text.
    int GetDigest(const char16_t* v, uint8_t out[32]) override
    {
        if (std::u16string(v) != version) return -17;
        std::memcpy(out, digest, 32);
        return 0;
    }
    // Holds one version at a time, so a second call replaces the first. The digest is computed
    // from the bytes handed in, which lets a test publish a digest that does not fit the file on
    // disk.
    void Publish(const std::u16string& v, const std::string& bytes)
    {
        version = v;
        SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    }
    std::u16string version;
    uint8_t digest[32] = {};
};

} // namespace

TEST_F(DeviceSoftwareTest, SearchFindsTheCloudsVersionOrFallsBackToTheRecordedOne)
{
    COLWorkerDeviceSoftwareVersionSearch search(&m_host);
    char16_t version[32];
    // 10 is the answer of a turn with nothing to do. It comes both before Begin and while a
    // request is already out, so one Begin leads to one request.
    EXPECT_EQ(search.Run(), 10) << "idle";
    EXPECT_EQ(search.GetSearchedVersion(version), -17);
    ASSERT_EQ(search.Begin(&m_sink), 0);
    EXPECT_EQ(search.Begin(&m_sink), -1) << "busy until End";
    EXPECT_EQ(search.Run(), 0);
    EXPECT_EQ(search.Run(), 10) << "one request";
    EXPECT_EQ(search.Begin(&m_sink), -1);
    // The finished search keeps its version until End, which is why the result can be read now and
    // why Begin is still refused below.
    FinishSearch(0, u"3.1");
    EXPECT_EQ(m_sink.Finished(), std::vector<int>{0});
    ASSERT_EQ(search.GetSearchedVersion(version), 0);
    EXPECT_EQ(std::u16string(version), u"3.1");
    EXPECT_EQ(search.Begin(&m_sink), -1) << "done stays until End";
    EXPECT_EQ(search.End(), 0);

    // A cloud failure with nothing recorded: -17 and no version.
    ASSERT_EQ(search.Begin(&m_sink), 0);
    search.Run();
    FinishSearch(-1, nullptr);
    // The sink is never emptied, so each round appends one result to the list: 0 from the first
    // search, then -17 from this one.
    EXPECT_EQ(m_sink.Finished(), (std::vector<int>{0, -17}));
    EXPECT_EQ(search.GetSearchedVersion(version), -17);
    search.End();

    // A cloud failure with software on record: 0 and the recorded version.
    m_host.storage.version = u"2.0";
    ASSERT_EQ(search.Begin(&m_sink), 0);
    search.Run();
    FinishSearch(-1, nullptr);
    // The worker turns the back end's -1 into 0 because the recorded version 2.0 is a usable
    // answer. The sink alone cannot tell this from a cloud hit.
    EXPECT_EQ(m_sink.Finished(), (std::vector<int>{0, -17, 0}));
    ASSERT_EQ(search.GetSearchedVersion(version), 0);
    EXPECT_EQ(std::u16string(version), u"2.0");
}

TEST_F(DeviceSoftwareTest, EndWhileWaitingCancelsAndTheLateAnswerReachesNobody)
{
    COLWorkerDeviceSoftwareVersionSearch search(&m_host);
    ASSERT_EQ(search.Begin(&m_sink), 0);
    search.Run();
    EXPECT_EQ(m_mgr.GetPendingCount(), 1);
    EXPECT_EQ(search.End(), 0);
    EXPECT_EQ(m_mgr.GetPendingCount(), 0);
    // The back end still holds the pointer after the cancel and finishes it as usual. The request
    // object therefore has to outlive End, and its result must not be passed on to the sink.
    FinishSearch(0, u"9.9");  // released by the manager, no completion
    EXPECT_TRUE(m_sink.Finished().empty());
    ASSERT_EQ(search.Begin(&m_sink), 0) << "ready for the next search";
}

TEST_F(DeviceSoftwareTest, DownloadRecordsNewSoftwareAndFallsBackOnFailure)
{
    COLWorkerDeviceSoftwareDownload download(&m_host);
    char target[512];
    // The staging path depends on the work folder set in SetUp, so it can be asked for only after
    // that.
    ASSERT_EQ(OLNetGetDeviceSoftwareFile(target), 0);
    EXPECT_EQ(download.Begin(nullptr, &m_sink), -4);

    // The stored version downloads nothing; the sink hears -1 at once.
    m_host.storage.version = u"2.0";
    m_host.storage.path = "/stored/devicesoftware.db";
    ASSERT_EQ(download.Begin(u"2.0", &m_sink), 0);
    EXPECT_EQ(download.Begin(u"2.0", &m_sink), -1);
    // The wanted version 2.0 equals the recorded one, so this turn ends the job without a request.
    // The file path then comes from the record and not from the staging folder.
    EXPECT_EQ(download.Run(), 0);
    EXPECT_TRUE(m_net.held.empty());
    EXPECT_EQ(m_sink.Finished(), std::vector<int>{-1});
    char file[512];
    download.GetFilePath(file);
    EXPECT_STREQ(file, "/stored/devicesoftware.db");
    download.End();

    // A failed download with older software on record: 0, record unchanged.
    ASSERT_EQ(download.Begin(u"3.0", &m_sink), 0);
    download.Run();
    ASSERT_EQ(m_net.held.size(), 1u);
    EXPECT_STREQ(static_cast<IOLCBNActionDownloadDeviceSoftware*>(m_net.held[0])->GetDstFile(), target);
    FinishDownload(-1);
    // 0 means that usable software is on record, not that version 3.0 arrived. The two checks
    // below show that the record still names 2.0 and was not written.
    EXPECT_EQ(m_sink.Finished(), (std::vector<int>{-1, 0}));
    EXPECT_EQ(m_host.storage.sets, 0);
    EXPECT_EQ(m_host.storage.version, u"2.0");
    download.End();

    // A good download is recorded with the staging path.
    ASSERT_EQ(download.Begin(u"3.0", &m_sink), 0);
    download.Run();
    FinishDownload(0);
    // The sink hears 0 here as well, so only the record tells a good download from a fallback.
    EXPECT_EQ(m_sink.Finished(), (std::vector<int>{-1, 0, 0}));
    EXPECT_EQ(m_host.storage.version, u"3.0");
    EXPECT_EQ(m_host.storage.path, std::string(target));
    download.End();

    // A failed download with nothing on record: -17.
    m_host.storage.version.clear();
    m_host.storage.path.clear();
    ASSERT_EQ(download.Begin(u"4.0", &m_sink), 0);
    download.Run();
    FinishDownload(-1);
    // Both version and path were cleared, which leaves nothing to fall back to, and the back end's
    // -1 becomes -17.
    EXPECT_EQ(m_sink.Finished().back(), -17);
}

TEST_F(DeviceSoftwareTest, UpdateWithoutARecordedFileReportsMinus17)
{
    COLWorkerDeviceSoftwareUpdate update(&m_host);
    const tagOLDeviceBT_t a = Adapter("A");
    EXPECT_EQ(update.Run(), 10);
    EXPECT_EQ(update.Arm(nullptr, &m_sink), -4);
    ASSERT_EQ(update.Arm(&a, &m_sink), 0);
    EXPECT_EQ(update.Arm(&a, &m_sink), -1) << "busy";
    EXPECT_EQ(update.Run(), 0);
    EXPECT_EQ(m_sink.Finished(), std::vector<int>{-17});
    // The job is over after one turn even though it failed, and the worker can be armed again.
    EXPECT_EQ(update.GetState(), 0);
    EXPECT_TRUE(m_host.calls.All().empty());
}

TEST_F(DeviceSoftwareTest, UnverifiedSoftwareNeverReachesTheAdapter)
{
    COLWorkerDeviceSoftwareUpdate update(&m_host);
    const tagOLDeviceBT_t a = Adapter("A");
    m_host.storage.version = u"2.0";
    m_host.storage.path = WriteFile("devicesoftware.db", "image bytes");
    CDigests digests;
    struct Case {
        const char* what;
        bool registered;
        std::u16string version;
        std::string bytes;
    };
    // In the last case "image bytez" and "image bytes" are both 11 bytes long, so a check of the
    // size would pass and only the digest tells them apart. The version matches there, which makes
    // the file the sole reason for the refusal.
    for (const Case& c : {Case{"nothing published", false, u"", ""},
                          Case{"another version published", true, u"1.0", "image bytes"},
                          Case{"the file differs", true, u"2.0", "image bytez"}}) {
        SCOPED_TRACE(c.what);
        digests.Publish(c.version, c.bytes);
        OLSetDeviceSoftwareDigests(c.registered ? &digests : nullptr);
        m_host.calls.Clear();
        ASSERT_EQ(update.Arm(&a, &m_sink), 0);
        EXPECT_EQ(update.Run(), 0);
        // A file that fails the check ends with -1, while a missing record ends with -17, so a
        // caller can tell the two apart.
        EXPECT_EQ(m_sink.Finished().back(), -1);
        EXPECT_TRUE(m_host.calls.All().empty()) << "no channel, no driver";
        EXPECT_EQ(update.GetState(), 0);
    }
    EXPECT_EQ(m_sink.Finished().size(), 3u);
}

TEST_F(DeviceSoftwareTest, AVerifiedUpdateGoesThroughTheStartedVehicleOrAOneShotSession)
{
    COLWorkerDeviceSoftwareUpdate update(&m_host);
    const tagOLDeviceBT_t a = Adapter("A");
    m_host.storage.version = u"2.0";
    m_host.storage.path = WriteFile("devicesoftware.db", "image bytes");
    CDigests digests;
    digests.Publish(u"2.0", "image bytes");
    OLSetDeviceSoftwareDigests(&digests);

    // No core control yet: stays armed and waits.
    m_host.hasCore = false;
    // This one Arm serves both turns below: the turn without a core answers -1 and keeps state 1,
    // and the next turn carries on from there.
    ASSERT_EQ(update.Arm(&a, &m_sink), 0);
    EXPECT_EQ(update.Run(), -1);
    EXPECT_EQ(update.GetState(), 1);
    EXPECT_TRUE(m_sink.Finished().empty());
    m_host.hasCore = true;

    // Started vehicle: queued on its link; the listener reports later.
    m_host.vehicle.state = 2;
    EXPECT_EQ(update.Run(), 0);
    EXPECT_EQ(m_host.calls.All(), Strings{"vehicle.Update " + m_host.storage.path});
    // State 2 means the vehicle took the job and the worker waits for its listener. Arm is refused
    // for as long as this lasts.
    EXPECT_EQ(update.GetState(), 2);
    EXPECT_EQ(update.Arm(&a, &m_sink), -1);
    // The test plays the driver here, as the fake vehicle only stores the listener. CSink folds a
    // step into v1 * 1000 + v2, so the recorded 40000 stands for step 40 with 0.
    update.OnProgress(40);
    update.OnFinish(-1);
    EXPECT_EQ(m_sink.steps, std::vector<int>{40000});
    EXPECT_EQ(m_sink.Finished(), std::vector<int>{-1});
    update.OnFinish(-1);  // a stray second report
    EXPECT_EQ(m_sink.Finished().size(), 1u);

    // Stopped vehicle: the one-shot session reports -1 and answers -1; the
    // sink hears it once.
    m_host.calls.Clear();
    m_host.vehicle.state = 0;
    ASSERT_EQ(update.Arm(&a, &m_sink), 0);
    // The fake core calls OnFinish(-1) from inside the update and then also returns -1. The worker
    // sees the end twice and must pass on one of them.
    EXPECT_EQ(update.Run(), 0);
    EXPECT_EQ(m_host.calls.All(), (Strings{"channel.Create A zero", "channel.Open", "core.Update " + m_host.storage.path,
                                           "channel.Close", "channel.delete"}));
    EXPECT_EQ(m_sink.Finished(), (std::vector<int>{-1, -1}));
    EXPECT_EQ(update.GetState(), 0);

    // The vehicle refuses to queue: the end reaches the sink once, as -17.
    m_host.vehicle.state = 3;
    m_host.vehicle.updateAnswer = -1;
    ASSERT_EQ(update.Arm(&a, &m_sink), 0);
    EXPECT_EQ(update.Run(), 0);
    // The vehicle's refusal comes back as a return value with no listener call, so the worker has
    // to report the end itself.
    EXPECT_EQ(m_sink.Finished(), (std::vector<int>{-1, -1, -17}));

    // No adapter in range: -17 once.
    m_host.vehicle.state = 0;
    m_host.openAnswer = -1;
    ASSERT_EQ(update.Arm(&a, &m_sink), 0);
    EXPECT_EQ(update.Run(), 0);
    // The vehicle is stopped, so a channel is tried. Its failed open gives -17, unlike the -1 of a
    // session that ran and failed.
    EXPECT_EQ(m_sink.Finished(), (std::vector<int>{-1, -1, -17, -17}));
}

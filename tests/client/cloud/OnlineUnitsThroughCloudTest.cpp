// The meter-board unit entries through the online logic: the real
// controller, storage, user manager, meter-board manager and a real core,
// with a session scripted as logged in online. The network table's
// meter-board entries are the cloud client's, against the loopback service;
// its other entries are the scripted stand-ins. A board search through the
// flat functions ends with every unit and its picture, and a unit changed on
// the phone goes up as the user's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "client/cloud/DEZUVNetCalls.h"
#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/DEZUVNetWorkPath.h"
#include "client/cloud/OBDAPIClient.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "tests/client/cloud/CloudCtrlFactory.h"
#include "tests/core/dashboard/DashboardTestKit.h"
#include "tests/online/core/CtrlTestKit.h"
#include "tests/online/core/net/CFakeNetTable.h"
#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimUnits.h"
#include "tests/WaitKit.h"

using namespace OLCtrlTest;
namespace fs = std::filesystem;

namespace {

// The cloud parts of the controller with the real meter-board manager and a
// real core for the open account.
class CUnitsFactory final : public CCloudCtrlFactory {
public:
    explicit CUnitsFactory(std::string root) : m_root(std::move(root)) {}

    COLMgr* CreateMgrVI(IOLIFVIMgr** ops) override { return COLCtrlFactory::CreateMgrVI(ops); }
    Obd2Core::ICtrl* CreateCoreCtrl(const char*, int lang, const char* folder) override
    {
        std::string cfg = DashTest::WriteCoreConfig(m_root);
        fs::create_directories(folder);
        return COLCtrlFactory::CreateCoreCtrl(cfg.c_str(), lang, folder);
    }
    void ReleaseCoreCtrl(Obd2Core::ICtrl* c) override { COLCtrlFactory::ReleaseCoreCtrl(c); }
    Obd2Core::IUnitCtrlBase* GetDiagUnitCtrl(Obd2Core::ICtrl* c) override { return COLCtrlFactory::GetDiagUnitCtrl(c); }
    Obd2Core::IUnitCtrlBase* GetWarnUnitCtrl(Obd2Core::ICtrl* c) override { return COLCtrlFactory::GetWarnUnitCtrl(c); }

    std::string m_root;
};

// What a search sink heard, in order.
struct CSearchLog {
    std::mutex lock;
    std::condition_variable cv;
    std::vector<int> finished;
    std::vector<std::pair<int, int>> pics;

    static void OnFinished(void* c, int result)
    {
        auto* self = static_cast<CSearchLog*>(c);
        std::lock_guard<std::mutex> g(self->lock);
        self->finished.push_back(result);
        self->cv.notify_all();
    }
    static void OnPic(void* c, int index, int allFinished)
    {
        auto* self = static_cast<CSearchLog*>(c);
        std::lock_guard<std::mutex> g(self->lock);
        self->pics.push_back({index, allFinished});
        self->cv.notify_all();
    }
    bool WaitUntil(const std::function<bool()>& pred)
    {
        std::unique_lock<std::mutex> g(lock);
        return cv.wait_for(g, kGuard, pred);
    }
};

std::string Id(int n)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%032X", n);
    return text;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class OnlineUnitsThroughCloud : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_units = CloudSimInstallUnitResources(m_sim);
        m_sim.AddResource("POST", "testlogon", [this](const httplib::Request&, CCloudSimReply& reply) {
            m_sim.OpenSession("owner", reply);
            reply.Empty();
        });
        ASSERT_TRUE(m_sim.Start(CCloudSimOptions()));
        OBDAPIClient::ReleaseSharedClient();
        OBDAPIClient::SetBaseURLString(m_sim.BaseURL());
        DEZUVNetCalls::Shared().Start();

        m_dir = (fs::temp_directory_path() / ("kv_units_cloud_" + std::to_string(getpid()))).string() + "/";
        fs::remove_all(m_dir);
        fs::create_directories(m_dir + "work");
        DEZUVNetSetWorkPath(m_dir + "work");
        SysTestClockInstall(1000, 1700000000);
        m_factory = std::make_unique<CUnitsFactory>(m_dir);
        m_factory->m_f.m_startState = OL_SESSION_ONLINE;
        m_factory->m_f.m_answer1005After = 0;
        m_factory->m_f.m_accountName = u"owner";
        OLSetCtrlFactory(m_factory.get());
    }
    void TearDown() override
    {
        if (OLPeekCtrl() != nullptr) {
            if (OLGlobalUninit() == 0) {
                m_factory->m_f.m_log.WaitFor("event.2");
            }
            OLGlobalRelease();
        }
        OLSetCtrlFactory(nullptr);
        m_events.reset();
        m_factory.reset();
        SysTestClockRemove();
        OBDAPIClient::ReleaseSharedClient();
        m_sim.Stop();
        DEZUVNetSetWorkPath("");
        fs::remove_all(m_dir);
    }

    // The session cookie the user lists need, then the logic with the
    // meter-board entries of the cloud client in the table.
    void Start()
    {
        std::mutex lock;
        std::condition_variable cv;
        bool done = false;
        auto hit = [&] {
            std::lock_guard<std::mutex> g(lock);
            done = true;
            cv.notify_all();
        };
        OBDAPIClient::SharedClient().PostPath(
            "testlogon", ARJSONBody(), nullptr, nullptr,
            [&](const CHttpRequest&, const CHttpResponse&, const ARJSONResult&) { hit(); },
            [&](const CHttpRequest&, const CHttpResponse&, const ARError&, const nlohmann::json&) { hit(); });
        {
            std::unique_lock<std::mutex> g(lock);
            ASSERT_TRUE(cv.wait_for(g, kGuard, [&] { return done; }));
        }
        m_sim.ClearReceived();

        tagOLCBNSinkMgr_t table = *m_fake.Table();
        DEZUVNetFillMBSink(&table.mb);
        m_events = std::make_unique<CEventRecorder>(&m_factory->m_f.m_log);
        tagOLIFGobalSink_t events = m_events->Table();
        ASSERT_EQ(OLGlobalInit((m_dir + "work/").c_str(), "logic_pack.db", 0, &table, &events), 0);
        ASSERT_TRUE(m_factory->m_f.m_log.WaitFor("event.1"));
    }
    void AddBoards(int n)
    {
        for (int i = 0; i < n; ++i) {
            CCloudSimUnits::Item item;
            item.fields = {{"id", Id(i + 1)}, {"t", "board " + std::to_string(i)}, {"d", "shared"}, {"vt", 3},
                           {"vn", 1}, {"i", "PIC" + std::to_string(i)}};
            item.timeMs = 1000 - i;
            item.data = "file " + Id(i + 1);
            item.picture = CCloudSimUnits::SolidPng(4, 4, 0x102030FFu + static_cast<uint32_t>(i));
            m_units->AddCatalogueItem("units/dashboards", std::move(item));
        }
    }
    std::vector<std::string> Targets(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& r : m_sim.Received()) {
            if (r.target.rfind(prefix, 0) == 0) {
                out.push_back(r.method + " " + r.target);
            }
        }
        return out;
    }
    // Polls pred for up to the guard time.
    static kvtest::Outcome Eventually(const std::function<bool()>& pred)
    {
        return kvtest::PollUntil("the awaited state of the cloud's units", pred,
                                 std::chrono::duration<double>(kGuard).count());
    }

    CCloudSim m_sim;
    std::shared_ptr<CCloudSimUnits> m_units;
    CFakeNetTable m_fake;
    std::string m_dir;
    std::unique_ptr<CUnitsFactory> m_factory;
    std::unique_ptr<CEventRecorder> m_events;
};

TEST_F(OnlineUnitsThroughCloud, ABoardSearchEndsInFiveWithItsPictures)
{
    AddBoards(3);
    Start();

    CSearchLog log;
    tagOLIFSearchSink_t sink{&log, &CSearchLog::OnFinished, &CSearchLog::OnPic};
    ASSERT_EQ(OLVIUnitBeginSearchUnits(1, 2, &sink), 0);
    ASSERT_TRUE(log.WaitUntil([&] { return !log.finished.empty(); }));
    {
        std::lock_guard<std::mutex> g(log.lock);
        EXPECT_EQ(log.finished, (std::vector<int>{0}));  // 2 of 3: more remain
    }
    ASSERT_EQ(OLVIUnitNextSearchUnits(), 0);
    ASSERT_TRUE(log.WaitUntil([&] {
        return log.finished.size() >= 2 && !log.pics.empty() && log.pics.back().second == 1;
    }));
    {
        std::lock_guard<std::mutex> g(log.lock);
        EXPECT_EQ(log.finished, (std::vector<int>{0, 5}));
        std::vector<int> indexes;
        for (const auto& p : log.pics) {
            indexes.push_back(p.first);
        }
        std::sort(indexes.begin(), indexes.end());
        EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2}));
    }

    int count = -1;
    ASSERT_EQ(OLVIUnitGetSearchUnitsCnt(&count), 0);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < count; ++i) {
        tagOLVIUnitIdxInfo_t info{};
        ASSERT_EQ(OLVIUnitGetSearchUnitIdxInfoAtIdx(i, &info), 0);
        EXPECT_EQ(DEZUVNetUuidToString(&info.id), Id(i + 1));
        EXPECT_EQ(std::u16string(info.title), u"board " + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        EXPECT_EQ(info.vehicleType, 3u);
        ASSERT_NE(info.samplePicPath[0], 0) << i;
        // The picture on the phone is the service's: a PNG file.
        EXPECT_EQ(ReadBytes(info.samplePicPath).substr(1, 3), "PNG") << info.samplePicPath;
    }
    int sort = -1;
    ASSERT_EQ(OLVIUnitGetSearchUnitsLastSortKind(&sort), 0);
    EXPECT_EQ(sort, 1);
    EXPECT_EQ(OLVIUnitEndSearchUnits(), 0);

    const auto pages = Targets("units/dashboards/bytime");
    EXPECT_EQ(pages, (std::vector<std::string>{"GET units/dashboards/bytime?offset=0&limit=2",
                                               "GET units/dashboards/bytime?offset=2&limit=2"}));
    EXPECT_EQ(Targets("units/dashboards/image/").size(), 3u);  // one download per picture
    // The meter-board requests went to the cloud client, none to the stand-ins.
    for (int entry = 25; entry <= 34; ++entry) {
        EXPECT_EQ(m_fake.CallCount(entry), 0) << entry;
    }
}

TEST_F(OnlineUnitsThroughCloud, ChangedUnitsUploadAsTheUsersList)
{
    Start();
    tagOLVIDashBoard_t board{640, 480};
    ASSERT_EQ(OLVIUnitCreateUnitWithDashBoard(&board, u"mine", u"my board", 7), 0);
    tagOLVIUnitIdxInfo_t info{};
    ASSERT_EQ(OLVIUnitGetUnitIdxInfoAtIdx(0, &info), 0);
    ASSERT_EQ(std::u16string(info.title), u"mine");
    const std::string id = DEZUVNetUuidToString(&info.id);

    auto listed = [&] {
        for (const auto& u : m_units->MyUnits("owner", "units/dashboards")) {
            if (u.fields.value("id", std::string()) == id) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(Eventually(listed)) << "no upload reached the service";
    const auto mine = m_units->MyUnits("owner", "units/dashboards");
    const CCloudSimUnits::MyUnit* unit = nullptr;
    for (const auto& u : mine) {
        if (u.fields.value("id", std::string()) == id) {
            unit = &u;
        }
    }
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->fields.value("t", std::string()), "mine");
    EXPECT_EQ(unit->fields.value("d", std::string()), "my board");
    ASSERT_TRUE(unit->data.has_value());
    EXPECT_FALSE(unit->data->empty());  // the unit's file went up as its part
    EXPECT_TRUE(m_units->LastUpdateMs("owner", "units/dashboards").has_value());

    auto uploads = [&] {
        size_t n = 0;
        for (const auto& r : m_sim.Received()) {
            n += r.method == "PUT" && r.path == "units/dashboards" ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(uploads(), 1u);
    for (int entry = 25; entry <= 34; ++entry) {
        EXPECT_EQ(m_fake.CallCount(entry), 0) << entry;
    }
}

TEST_F(OnlineUnitsThroughCloud, AUnitsPictureGoesUpAndTheListFollows)
{
    Start();
    tagOLVIDashBoard_t board{640, 480};
    ASSERT_EQ(OLVIUnitCreateUnitWithDashBoard(&board, u"pictured", nullptr, 0), 0);
    tagOLVIUnitIdxInfo_t info{};
    ASSERT_EQ(OLVIUnitGetUnitIdxInfoAtIdx(0, &info), 0);
    const std::string id = DEZUVNetUuidToString(&info.id);
    const std::string png = m_dir + "sample.png";
    const std::string bytes = CCloudSimUnits::SolidPng(2, 2, 0xFF0000FFu);
    std::ofstream(png, std::ios::binary) << bytes;
    ASSERT_EQ(OLVIUnitSetUnitSamplePic(&info.id, png.c_str()), 0);
    // The unit's local picture; "?" while the units are busy uploading it.
    auto picPath = [&] {
        tagOLVIUnitIdxInfo_t now{};
        return OLVIUnitGetUnitIdxInfo(&info.id, &now) == 0 ? std::string(now.samplePicPath) : std::string("?");
    };
    const std::string local = picPath();
    ASSERT_NE(local, "");

    // The picture goes up after the list, under the unit's id, as it is on disk.
    const std::string key = "IMG" + std::string(28, '0') + "1";  // the service's first picture id
    auto stored = [&] { return m_units->Picture("units/dashboards", key); };
    ASSERT_TRUE(Eventually([&] { return stored().has_value(); }));
    EXPECT_EQ(*stored(), bytes);
    bool underId = false;
    for (const auto& r : m_sim.Received()) {
        underId = underId || (r.method == "PUT" && r.path == "units/dashboards/" + id + "/image");
    }
    EXPECT_TRUE(underId);

    // The unit now names the service's picture: the list goes up again once
    // the wait between uploads is over, with the unit as it went up before,
    // for the name the service gave its own picture is no edit of the unit
    // (the store and the board in use keep one version).
    auto lists = [&] {
        size_t n = 0;
        for (const auto& r : m_sim.Received()) {
            n += r.method == "PUT" && r.path == "units/dashboards" ? 1 : 0;
        }
        return n;
    };
    auto fileOnService = [&] {
        for (const auto& u : m_units->MyUnits("owner", "units/dashboards")) {
            if (u.fields.value("id", std::string()) == id) {
                return u.data.value_or(std::string());
            }
        }
        return std::string();
    };
    // Renamed to the service's id, the unit keeps no local picture.
    ASSERT_TRUE(Eventually([&] { return picPath() == ""; })) << picPath();
    EXPECT_EQ(lists(), 1u);
    const std::string before = fileOnService();
    ASSERT_FALSE(before.empty());
    SysTestClockAdvance(300001);
    ASSERT_TRUE(Eventually([&] { return lists() == 2; }));
    EXPECT_EQ(fileOnService(), before);
}

}  // namespace

// Tours and diagnosis reports through the whole online logic, online: the
// account registered and logged on against the loopback service through the
// cloud client's user entries, the sample and diagnosis-report entries also
// the cloud client's, every other entry the scripted stand-in. The simulated
// car is connected over the Bluetooth LE stand-in; what it records goes up
// once, as jsonex with the file as its one part.
//
// As in the recorded-tours tests, the tour is recorded from the car as its
// link delivers the values, at their real pace; how long the tour lasts is
// not the point, so while the car drives the settable clock runs at three
// times the real pace.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "client/cloud/DEZUVNetHead.h"
#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/OBDAPIClient.h"
#include "online/accounts/OLDRApi.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/dashboards/OLDiagApi.h"
#include "tests/online/accounts/VehicleSelTestKit.h"
#include "tests/online/core/net/CFakeNetTable.h"
#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimAccounts.h"
#include "tools/cloud_sim/CCloudSimSampleStore.h"

using namespace vseltest;
namespace fs = std::filesystem;

namespace {

// The car reaches 70 km/h within 2 s and cruises.
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 2000, 70},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 70},
};

constexpr int kTourSeconds = 4;
// Turns of the logic after an upload in which a second one would have begun.
constexpr uint32_t kTurnsWithoutUpload = 20;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class OnlineSampleUpload : public VehicleSelTest {
protected:
    void SetUp() override
    {
        VehicleSelTest::SetUp();
        m_accounts = CCloudSimAccounts::Install(m_sim);
        m_store = CCloudSimSampleStore::Install(m_sim);
        ASSERT_TRUE(m_sim.Start(CCloudSimOptions()));
        OBDAPIClient::SetBaseURLString(m_sim.BaseURL());
        OBDAPIClient::ReleaseSharedClient();
        DEZUVNetStart();
        COLSinkWrapperBase::ResetWrapperIDs();
    }
    void TearDown() override
    {
        StopLogic();
        OBDAPIClient::ReleaseSharedClient();
        m_sim.Stop();
        VehicleSelTest::TearDown();
    }

    // Starts the logic with the cloud client's user, sample and report
    // entries, then registers an account and waits until it is online.
    void StartOnline()
    {
        tagOLCBNSinkMgr_t table = *m_fake.Table();
        DEZUVNetFillUserSink(&table.user);
        DEZUVNetFillSampleSink(&table.sample);
        DEZUVNetFillDiagReportSink(&table.diag);
        m_events = std::make_unique<CGlobalEvents>();
        tagOLIFGobalSink_t events = m_events->Table();
        ASSERT_EQ(OLGlobalInit(m_work.c_str(), m_pack.c_str(), 0, &table, &events), 0);
        ASSERT_TRUE(m_events->WaitForCount(1, 1));
        tagOLUserSecondaryInfo_t info{};
        SysWcsCpy(info.nickName, 64, u"Al");
        ASSERT_EQ(OLRegisterAccount(u"alice", u"pw1", &info), 0);
        ASSERT_TRUE(m_events->WaitFor([](const std::vector<tagEvent_t>& ev) {
            for (const tagEvent_t& e : ev) {
                if (e.code == 4 && e.value == 1) return true;
            }
            return false;
        }));
        ASSERT_TRUE(m_accounts->HasOwner("alice"));
    }

    // The requests the service received on the path (query left out).
    std::vector<CCloudSimRecord> Received(const std::string& method, const std::string& path)
    {
        std::vector<CCloudSimRecord> out;
        for (const CCloudSimRecord& r : m_sim.Received()) {
            if (r.method == method && r.path.substr(0, r.path.find('?')) == path) out.push_back(r);
        }
        return out;
    }

    // The jsonex frame's parts of a received upload; nullopt when the body is
    // not jsonex.
    static std::optional<std::vector<std::optional<std::string>>> Parts(const CCloudSimRecord& r,
                                                                        nlohmann::json* doc = nullptr)
    {
        httplib::Request req;
        req.body = r.body;
        req.headers = r.headers;
        nlohmann::json read;
        std::vector<std::optional<std::string>> parts;
        if (!CCloudSim::ReadJsonexRequest(req, &read, &parts)) return std::nullopt;
        if (doc != nullptr) *doc = read;
        return parts;
    }

    // The one file of the work folder with the extension, or "" when there
    // is not exactly one.
    std::string OnlyFile(const std::string& extension)
    {
        std::error_code ec;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(m_work, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
        }
        return files.size() == 1 ? ReadAll(files[0]) : std::string();
    }

    CCloudSim m_sim;
    std::shared_ptr<CCloudSimAccounts> m_accounts;
    std::shared_ptr<CCloudSimSampleStore> m_store;
    CFakeNetTable m_fake;
};

TEST_F(OnlineSampleUpload, ATourOfTheSimulatedCarGoesUpOnceWhileOnline)
{
    m_simLatencyMs = 2;        // the link's pace is not the point here
    m_simPids = kTourCarPids;  // nor the car's range of values
    m_clock.Start();
    StartOnline();
    const _taguuid_t v = ConnectSimVehicle();
    {
        std::lock_guard<std::recursive_mutex> lock(m_streams[0]->Lock());
        m_streams[0]->Car().SetProfile(kDrive, 2);
    }
    m_clock.SetRate(3);
    ASSERT_TRUE(WaitUntil([&] {
        tagOLDRTourSummary_t cur{};
        return OLDRGetCurTourInfo(&v, &cur) == 0 && cur.beginTime > 0 &&
               static_cast<int>(SysGetTime()) - cur.beginTime >= kTourSeconds;
    })) << "the running tour grows";
    m_clock.SetRate(1);
    ASSERT_EQ(OLUserVehicleSelDisconnectVehicle(), 0);
    ASSERT_TRUE(WaitUntil([&] { return ConnectState(v) != 3; }));

    ASSERT_TRUE(WaitUntil([&] { return !m_store->Samples().empty(); })) << "the tour reaches the service";
    const std::string path = "vehicles/" + DEZUVNetUuidToString(&v) + "/samples";
    // The uploaded tour is marked stored: no second upload follows while the
    // logic keeps running its upload worker (each turn of the logic runs it).
    ASSERT_TRUE(WaitWorkerTurns(kTurnsWithoutUpload));
    EXPECT_EQ(m_fake.CallCount(22), 0) << "the cloud client's entry took it";
    const auto sent = Received("POST", path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Header("Content-Type").rfind("application/jsonex", 0), 0u);
    const auto parts = Parts(sent[0]);
    ASSERT_TRUE(parts.has_value());
    ASSERT_EQ(parts->size(), 1u);
    ASSERT_TRUE((*parts)[0].has_value());
    const auto samples = m_store->Samples();
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].vehicle, DEZUVNetUuidToString(&v));
    EXPECT_FALSE(samples[0].file.empty());
    EXPECT_EQ(*(*parts)[0], samples[0].file);
    // The part is the tour file the logic packed for the upload.
    EXPECT_EQ(samples[0].file, OnlyFile(".tour"));
}

TEST_F(OnlineSampleUpload, ADiagnosisCheckOnTheSimulatedCarLeavesAReportThatGoesUpOnce)
{
    m_simLatencyMs = 2;  // the link's pace is not the point here
    StartOnline();
    const _taguuid_t v = ConnectSimVehicle();

    int32_t items[] = {3, 7};
    int32_t counts[] = {0, 0};
    int32_t* subs[] = {nullptr, nullptr};
    tagOLDiagDashBoard_t board{};
    board.kind = 1;
    board.mode = {5, 0, 2, items, counts, subs};
    ASSERT_EQ(OLDiagUnitCreateUnitWithDashBoard(&board, u"Codes", nullptr, 0), 0);
    tagOLDiagUnitIdxInfo_t unit{};
    ASSERT_EQ(OLDiagUnitGetUnitIdxInfoAtIdx(0, &unit), 0);
    ASSERT_EQ(OLDiagVehicleUnitInsertUnitToVehicle(&v, &unit.uuid, 0), 0);

    struct tagCheck_t {
        std::atomic<int> finished{0};
        std::atomic<int> result{99};
        std::atomic<bool> hasReport{false};
        _taguuid_t report{};
    } check;
    tagOLIFDiagSink_t record{};
    record.context = &check;
    record.OnCheckUnitFinished = [](void* c, int result, const _taguuid_t* report) {
        auto* self = static_cast<tagCheck_t*>(c);
        if (report != nullptr) self->report = *report;
        self->hasReport = report != nullptr;
        self->result = result;
        self->finished++;
    };
    ASSERT_EQ(OLDiagVehicleUnitBeginCheckUnit(&unit.uuid, &record), 0);
    ASSERT_TRUE(WaitUntil([&] { return check.finished.load() > 0; }));
    ASSERT_EQ(check.result.load(), 0);
    ASSERT_TRUE(check.hasReport.load());
    _taguuid_t kept{};
    EXPECT_EQ(OLDiagVehicleUnitEndCheckUnit(0, &kept), 0);

    const std::string reportId = DEZUVNetUuidToString(&check.report);
    ASSERT_TRUE(WaitUntil([&] {
        for (const CCloudSimSampleStore::Item& item : m_store->Reports()) {
            if (item.doc.value("id", std::string()) == reportId) return true;
        }
        return false;
    })) << "the report reaches the service";
    // The uploaded report is marked stored: no second upload follows while
    // the logic keeps running its upload worker (each turn of the logic runs it).
    ASSERT_TRUE(WaitWorkerTurns(kTurnsWithoutUpload));
    EXPECT_EQ(m_fake.CallCount(42), 0) << "the cloud client's entry took it";
    // Each report the vehicle's store held went up once: the check's own and
    // any the connection's start left.
    const std::string ours = DEZUVNetUuidToString(&check.report);
    std::map<std::string, int> uploads;
    std::optional<std::string> ourPart;
    for (const CCloudSimRecord& r : Received("PUT", "vehicles/" + DEZUVNetUuidToString(&v) + "/inspectionreports")) {
        EXPECT_EQ(r.Header("Content-Type").rfind("application/jsonex", 0), 0u);
        nlohmann::json doc;
        const auto parts = Parts(r, &doc);
        ASSERT_TRUE(parts.has_value());
        ASSERT_EQ(parts->size(), 1u);
        ASSERT_TRUE((*parts)[0].has_value());
        const std::string id = doc.value("id", std::string());
        ++uploads[id];
        if (id == ours) ourPart = *(*parts)[0];
    }
    for (const auto& [id, n] : uploads) EXPECT_EQ(n, 1) << id;
    EXPECT_EQ(uploads.count(ours), 1u) << "the check's report went up";
    int held = 0;
    for (const CCloudSimSampleStore::Item& item : m_store->Reports()) {
        if (item.doc.value("id", std::string()) != ours) continue;
        ++held;
        EXPECT_EQ(item.vehicle, DEZUVNetUuidToString(&v));
        EXPECT_EQ(item.doc.value("u", std::string()), DEZUVNetUuidToString(&unit.uuid));
        EXPECT_FALSE(item.file.empty());
        ASSERT_TRUE(ourPart.has_value());
        EXPECT_EQ(item.file, *ourPart);
    }
    EXPECT_EQ(held, 1);
}

}  // namespace

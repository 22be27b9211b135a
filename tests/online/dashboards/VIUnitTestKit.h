#pragma once
// The meter-board unit manager of "alice" on a real core and a real account
// storage in a temp work folder, with the demo back end as the cloud. The
// settable clock drives the workers' timers; the demo thread keeps its own
// 100 ms turns, so a test waits for a request by stepping turns.
//
// Turn() is one turn of "Obd2LogicMainThread" for the manager: finished
// requests delivered, then the manager stepped.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/dashboard/IVIUnit.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "core/dashboard/Obd2CoreCtrl.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/net/COLCBNActionUserRegister.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/IOLCBNActionMBDownloadUnit.h"
#include "online/core/net/IOLCBNActionMBDownloadUnitPic.h"
#include "online/core/net/IOLCBNActionMBSearchUnit.h"
#include "online/core/net/IOLCBNActionMBUploadMyUnitPic.h"
#include "online/core/net/IOLCBNActionMBUploadMyUnits.h"
#include "online/core/net/IOLCBNMgrSinkMB.h"
#include "online/core/net/OLNewActionID.h"
#include "online/core/net/OLOnlineLoginQuery.h"
#include "online/dashboards/COLMgrVIUnit.h"
#include "online/dashboards/COLUnitKindVI.h"
#include "online/dashboards/TOLUnitFamily.h"
#include "online/storage/COLMgrSto.h"
#include "tests/core/dashboard/DashboardTestKit.h"
#include "tests/online/core/net/CTestLogicThread.h"
#include "tests/WaitKit.h"

namespace VITest {

// A wall-clock second whose last digit is not 8 (demo logins pass).
constexpr int32_t kNow = 1700000001;

inline std::u16string U(const char* s)
{
    std::u16string out;
    for (; *s != 0; ++s) {
        out.push_back(static_cast<char16_t>(*s));
    }
    return out;
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline std::string ReadBytes(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return "<none>";
    }
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) {
        s.append(buf, n);
    }
    std::fclose(f);
    return s;
}

// What a search or download sink heard, in order.
struct CSinkLog final : public IOLIFSearchSink {
    void OnFinished(int result) override
    {
        std::lock_guard<std::mutex> g(lock);
        finished.push_back(result);
    }
    void OnPicUpdate(int index, int allFinished) override
    {
        std::lock_guard<std::mutex> g(lock);
        pics.push_back({index, allFinished});
    }
    std::vector<int> Finished()
    {
        std::lock_guard<std::mutex> g(lock);
        return finished;
    }
    std::vector<std::pair<int, int>> Pics()
    {
        std::lock_guard<std::mutex> g(lock);
        return pics;
    }
    std::mutex lock;
    std::vector<int> finished;
    std::vector<std::pair<int, int>> pics;
};

// A core of one account in "core/<name>/" of the work folder.
struct CAccountCore {
    Obd2Core::CControl* core = nullptr;
    Obd2Core::IVIUnitCtrl* units = nullptr;

    void Open(const std::string& root, const std::string& name)
    {
        std::string cfg = DashTest::WriteCoreConfig(root);
        std::string folder = root + "core/" + name + "/";
        std::filesystem::create_directories(folder);
        core = Obd2Core::CreateObd2CoreCtrl(cfg.c_str(), 0, folder.c_str());
        ASSERT_NE(core, nullptr);
        ASSERT_EQ(core->GetVIUnitCtrl(&units), 0);
    }
    void Close()
    {
        Obd2Core::ReleaseObd2CoreCtrl(core);
        core = nullptr;
        units = nullptr;
    }
    // A new own unit at position 0 titled title; its id.
    _taguuid_t AddUnit(const std::u16string& title, bool shared = false)
    {
        Obd2Core::IUnitBase* base = nullptr;
        EXPECT_EQ(units->CreateUnit(1, &base), 0);
        base->SetTitle(title.c_str());
        EXPECT_EQ(units->AddUnit(0, base), 0);
        _taguuid_t id{};
        base->GetUuid(&id);
        base->Release();
        if (shared) {
            WithUnit(id, [](Obd2Core::IUnitBase* u) { EXPECT_EQ(u->SetShared(1), 0); });
        }
        return id;
    }
    void WithUnit(const _taguuid_t& id, const std::function<void(Obd2Core::IUnitBase*)>& fn)
    {
        Obd2Core::IUnitBase* u = nullptr;
        ASSERT_EQ(units->GetUnitByUuid(id, &u), 0);
        fn(u);
        u->Release();
    }
    int Count()
    {
        int n = -1;
        units->GetUnitCount(&n);
        return n;
    }
    int Modified()
    {
        int m = -1;
        units->IsModified(&m);
        return m;
    }
};


// The demo back end with a hand on the meter-board requests: a rule sees
// each one and answers 0 (the demo answers it), 1 (held until Release), 2
// (the rule set the results itself) or a failure code (finished at once with it). Everything else goes to the demo.
class CFaultyNet final : public IOLCBNMgrSink, public IOLCBNMgrSinkMB {
public:
    enum EOp { kSearch, kPic, kDownload, kPicUpload, kUpload, kOpCount };
    using TRule = std::function<int(EOp, IOLCBNAction*)>;

    explicit CFaultyNet(CDemoNetMgr* demo) : m_demo(demo) {}
    void SetRule(TRule rule)
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_rule = std::move(rule);
    }
    int Calls(EOp op)
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_calls[op];
    }
    std::vector<int> SearchOffsets()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_offsets;
    }
    std::vector<std::u16string> PicKeys()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_keys;
    }
    // Lets the held requests go on to the demo.
    void Release()
    {
        std::vector<std::pair<EOp, IOLCBNAction*>> held;
        {
            std::lock_guard<std::mutex> g(m_lock);
            held.swap(m_held);
        }
        for (auto& h : held) {
            Forward(h.first, h.second);
        }
    }
    int Held()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return static_cast<int>(m_held.size());
    }

    int Start() override { return m_demo->Start(); }
    int Stop() override
    {
        // Held requests still belong to the request manager, which releases them.
        std::lock_guard<std::mutex> g(m_lock);
        m_held.clear();
        return m_demo->Stop();
    }
    int Pause() override { return m_demo->Pause(); }
    int Resume() override { return m_demo->Resume(); }
    IOLCBNMgrSinkUser* GetUserSink() override { return m_demo->GetUserSink(); }
    IOLCBNMgrSinkSample* GetSampleSink() override { return m_demo->GetSampleSink(); }
    IOLCBNMgrSinkMB* GetMBSink() override { return this; }
    IOLCBNMgrSinkDiag* GetDiagSink() override { return m_demo->GetDiagSink(); }
    IOLCBNMgrSinkWarn* GetWarnSink() override { return m_demo->GetWarnSink(); }
    IOLCBNMgrSinkStat* GetStatSink() override { return m_demo->GetStatSink(); }
    IOLCBNMgrSinkGroup* GetGroupSink() override { return m_demo->GetGroupSink(); }
    IOLCBNMgrSinkNotify* GetNotifySink() override { return m_demo->GetNotifySink(); }
    int SearchDeviceVersion(IOLCBNAction* r) override { return m_demo->SearchDeviceVersion(r); }
    int DownloadDeviceSoftware(IOLCBNAction* r) override { return m_demo->DownloadDeviceSoftware(r); }

    int SearchSkin(IOLCBNAction* r) override { return m_demo->GetMBSink()->SearchSkin(r); }
    int DownloadSkinPic(IOLCBNAction* r) override { return m_demo->GetMBSink()->DownloadSkinPic(r); }
    int DownLoadSkin(IOLCBNAction* r) override { return m_demo->GetMBSink()->DownLoadSkin(r); }
    int SearchMBUnit(IOLCBNAction* r) override { return Handle(kSearch, r); }
    int DownloadMBUnitPic(IOLCBNAction* r) override { return Handle(kPic, r); }
    int DownloadMBUnit(IOLCBNAction* r) override { return Handle(kDownload, r); }
    int UploadMBUnitPic(IOLCBNAction* r) override { return Handle(kPicUpload, r); }
    int VIGetMyUnitsSyncTime(IOLCBNAction* r) override { return m_demo->GetMBSink()->VIGetMyUnitsSyncTime(r); }
    int VIDownloadMyUnits(IOLCBNAction* r) override { return m_demo->GetMBSink()->VIDownloadMyUnits(r); }
    int VIUploadMyUnits(IOLCBNAction* r) override { return Handle(kUpload, r); }

private:
    int Handle(EOp op, IOLCBNAction* r)
    {
        int verdict = 0;
        {
            std::lock_guard<std::mutex> g(m_lock);
            ++m_calls[op];
            if (op == kSearch) {
                m_offsets.push_back(static_cast<IOLCBNActionMBSearchUnit*>(r)->GetOffset());
            }
            if (op == kPic) {
                m_keys.push_back(static_cast<IOLCBNActionMBDownloadUnitPic*>(r)->GetPicName());
            }
            verdict = m_rule ? m_rule(op, r) : 0;
            if (verdict == 1) {
                m_held.push_back({op, r});
                return 0;
            }
        }
        if (verdict == 0) {
            return Forward(op, r);
        }
        if (verdict == 2) {
            r->Finish();
            return 0;
        }
        switch (op) {
        case kSearch: static_cast<IOLCBNActionMBSearchUnit*>(r)->SetResult(verdict, 0, 0, nullptr); break;
        case kPic: static_cast<IOLCBNActionMBDownloadUnitPic*>(r)->SetResult(verdict); break;
        case kDownload: static_cast<IOLCBNActionMBDownloadUnit*>(r)->SetResult(verdict); break;
        case kPicUpload: static_cast<IOLCBNActionMBUploadMyUnitPic*>(r)->SetResult(verdict, nullptr); break;
        case kUpload: static_cast<IOLCBNActionMBUploadMyUnits*>(r)->SetResult(verdict, 0); break;
        default: break;
        }
        r->Finish();
        return 0;
    }
    int Forward(EOp op, IOLCBNAction* r)
    {
        IOLCBNMgrSinkMB* mb = m_demo->GetMBSink();
        switch (op) {
        case kSearch: return mb->SearchMBUnit(r);
        case kPic: return mb->DownloadMBUnitPic(r);
        case kDownload: return mb->DownloadMBUnit(r);
        case kPicUpload: return mb->UploadMBUnitPic(r);
        case kUpload: return mb->VIUploadMyUnits(r);
        default: return -1;
        }
    }

    CDemoNetMgr* m_demo;
    std::mutex m_lock;
    TRule m_rule;
    int m_calls[kOpCount] = {};
    std::vector<int> m_offsets;
    std::vector<std::u16string> m_keys;
    std::vector<std::pair<EOp, IOLCBNAction*>> m_held;
};

class VIUnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kv_viunit_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        SysTestClockInstall(1000, kNow);
        OLSetWorkPath(m_root.c_str());
        m_demo = std::make_unique<CDemoNetMgr>();
        m_faulty = std::make_unique<CFaultyNet>(m_demo.get());
        m_net = std::make_unique<COLNetActionMgr>(m_faulty.get());
        OLSetNetActionMgr(m_net.get());
        OLSetOnlineLoginedQuery([](int* out) {
            *out = 1;
            return 0;
        });
        m_logic.Run([this] { m_net->Start(); });
        m_sto = std::make_unique<COLMgrSto>();
        ASSERT_EQ(m_sto->Start(), 0);
        ASSERT_EQ(m_sto->OpenUser(u"alice"), 0);
        m_alice.Open(m_root, "alice");
    }
    void TearDown() override
    {
        // Requests still in flight finish first: one cancelled by a worker's
        // end is no longer the request manager's, and a stopped back end
        // never finishes it.
        m_faulty->SetRule(nullptr);
        m_faulty->Release();
        int pending = 1;
        EXPECT_TRUE(kvtest::PollUntil("the end of the requests in flight", [&] { return pending == 0; }, [&] {
            m_logic.Run([&] {
                m_net->DispatchFinished();
                pending = m_net->GetPendingCount() + m_demo->GetQueueCount();
            });
        }));
        m_logic.Run([this] {
            m_mgr.reset();
            m_bobSync.reset();
        });
        m_alice.Close();
        m_bob.Close();
        m_sto->CloseUser();
        m_sto->Stop();
        m_sto.reset();
        m_logic.Run([this] { m_net->Stop(); });
        OLSetNetActionMgr(nullptr);
        OLSetOnlineLoginedQuery(nullptr);
        m_net.reset();
        m_faulty.reset();
        m_demo.reset();
        OLSetWorkPath("");
        SysTestClockRemove();
        std::filesystem::remove_all(m_root);
    }

    // Sends a request on the logic thread and waits for its completion.
    template <class R>
    int SendAndWait(R* request)
    {
        std::atomic<int> code{12345};
        std::atomic<bool> done{false};
        struct CCtx {
            std::atomic<int>* code;
            std::atomic<bool>* done;
        } ctx{&code, &done};
        request->SetCallback(&ctx, [](void* p, IOLCBNAction* a) {
            auto* c = static_cast<CCtx*>(p);
            c->code->store(a->GetRet());
            c->done->store(true);
        });
        m_logic.Run([&] { m_net->AddAction(request); });
        EXPECT_TRUE(kvtest::PollUntil("the request's completion", [&] { return done.load(); },
                                      [&] { m_logic.Run([&] { m_net->DispatchFinished(); }); }));
        return code.load();
    }
    // The demo's current account becomes name (registered anew).
    void DemoRegister(const char* name)
    {
        auto* reg = new COLCBNActionUserRegister;
        tagOLCBNUserAccount_t a{};
        std::u16string n = U(name);
        std::copy(n.begin(), n.end(), a.account);
        a.password[0] = u'p';
        reg->SetParam(&a, nullptr, 0, nullptr);
        ASSERT_EQ(SendAndWait(reg), 0);
    }

    // Bob shares units in the demo's store: titles in list order, a picture
    // for those whose flag is set. Alice is the demo's account afterwards.
    std::vector<_taguuid_t> ShareBobUnits(const std::vector<std::string>& titles, const std::vector<bool>& pics)
    {
        DemoRegister("bob");
        m_bob.Open(m_root, "bob");
        std::vector<_taguuid_t> ids(titles.size());
        // Added at position 0 each: add in reverse to keep the given order.
        for (size_t i = titles.size(); i-- > 0;) {
            ids[i] = m_bob.AddUnit(U(titles[i].c_str()), true);
            if (i < pics.size() && pics[i]) {
                std::string png = m_root + "in/pic" + std::to_string(i) + ".png";
                WriteBytes(png, "png-" + titles[i]);
                m_bob.WithUnit(ids[i], [&](Obd2Core::IUnitBase* u) {
                    EXPECT_EQ(u->SetSamplePic(u"LOCALPIC", png.c_str()), 0);
                });
            }
        }
        m_logic.Run([this] { m_bobSync = std::make_unique<TOLWorkerUnitSync<COLUnitKindVI>>(m_bob.units); });
        // Uploads and picture uploads alternate; each upload opens the
        // 300,000 ms wait, which the clock skips.
        bool synced = false;
        EXPECT_TRUE(kvtest::PollUntil("the upload of Bob's units and pictures", [&] { return synced; }, [&] {
            bool idle = false;
            m_logic.Run([&] {
                m_net->DispatchFinished();
                idle = m_bobSync->Run() == 10;
            });
            synced = idle && m_bob.Modified() == 0 && !BobHasLocalPic();
            if (!synced && m_bobSync->GetState() == 4 && m_bob.Modified() != 0) {
                SysTestClockAdvance(300001);
            }
        }));
        EXPECT_EQ(m_bob.Modified(), 0);
        EXPECT_FALSE(BobHasLocalPic());
        DemoRegister("alice");
        return ids;
    }
    bool BobHasLocalPic()
    {
        for (int i = 0; i < m_bob.Count(); ++i) {
            Obd2Core::IUnitBase* u = nullptr;
            m_bob.units->GetUnitByIdx(i, &u);
            char path[512] = {};
            u->GetSamplePicFilePath(path);
            u->Release();
            if (path[0] != 0) {
                return true;
            }
        }
        return false;
    }

    // Alice's manager, opened online (or offline).
    void OpenAlice(int online = 1)
    {
        m_logic.Run([&] {
            m_mgr = std::make_unique<COLMgrVIUnit>();
            m_mgr->SetCoreCtrl(m_alice.core);
            m_mgr->SetStorage(m_sto.get());
            ASSERT_EQ(m_mgr->Open(online, nullptr), 0);
        });
    }
    // The account's managers closed and opened again, as a sign-in or
    // sign-out does between two turns.
    void ReopenAlice()
    {
        m_logic.Run([&] {
            ASSERT_EQ(m_mgr->Close(), 0);
            ASSERT_EQ(m_mgr->Open(1, nullptr), 0);
        });
    }
    int Turn()
    {
        int r = 0;
        m_logic.Run([&] {
            m_net->DispatchFinished();
            r = m_mgr->Run();
        });
        return r;
    }
    // Turns until pred holds (the demo's thread answers in real time); fails
    // after the kit's bound (or `seconds`).
    kvtest::Outcome TurnUntil(const std::function<bool()>& pred, double seconds = kvtest::kWaitSeconds)
    {
        return kvtest::PollUntil("the manager's awaited state", pred, [&] { Turn(); }, seconds);
    }

    std::string m_root;
    CTestLogicThread m_logic;
    std::unique_ptr<CDemoNetMgr> m_demo;
    std::unique_ptr<CFaultyNet> m_faulty;
    std::unique_ptr<COLNetActionMgr> m_net;
    std::unique_ptr<COLMgrSto> m_sto;
    CAccountCore m_alice;
    CAccountCore m_bob;
    std::unique_ptr<TOLWorkerUnitSync<COLUnitKindVI>> m_bobSync;
    std::unique_ptr<COLMgrVIUnit> m_mgr;
};

}  // namespace VITest

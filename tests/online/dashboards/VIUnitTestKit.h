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
#include "online/core/net/OLNewActionID.h"
#include "online/core/net/OLOnlineLoginQuery.h"
#include "online/dashboards/COLMgrVIUnit.h"
#include "online/dashboards/COLUnitKindVI.h"
#include "online/dashboards/TOLUnitFamily.h"
#include "online/storage/COLMgrSto.h"
#include "tests/core/dashboard/DashboardTestKit.h"
#include "tests/online/core/net/CTestLogicThread.h"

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
        m_net = std::make_unique<COLNetActionMgr>(m_demo.get());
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
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done.load() && std::chrono::steady_clock::now() < limit) {
            m_logic.Run([&] { m_net->DispatchFinished(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(done.load());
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
        for (int turn = 0; turn < 400; ++turn) {
            bool idle = false;
            m_logic.Run([&] {
                m_net->DispatchFinished();
                idle = m_bobSync->Run() == 10;
            });
            if (idle && m_bob.Modified() == 0 && !BobHasLocalPic()) {
                break;
            }
            if (m_bobSync->GetState() == 4 && m_bob.Modified() != 0) {
                SysTestClockAdvance(300001);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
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
    int Turn()
    {
        int r = 0;
        m_logic.Run([&] {
            m_net->DispatchFinished();
            r = m_mgr->Run();
        });
        return r;
    }
    // Turns until pred holds (real time for the demo thread); false on timeout.
    bool TurnUntil(const std::function<bool()>& pred, int seconds = 20)
    {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < limit) {
            Turn();
            if (pred()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return pred();
    }

    std::string m_root;
    CTestLogicThread m_logic;
    std::unique_ptr<CDemoNetMgr> m_demo;
    std::unique_ptr<COLNetActionMgr> m_net;
    std::unique_ptr<COLMgrSto> m_sto;
    CAccountCore m_alice;
    CAccountCore m_bob;
    std::unique_ptr<TOLWorkerUnitSync<COLUnitKindVI>> m_bobSync;
    std::unique_ptr<COLMgrVIUnit> m_mgr;
};

}  // namespace VITest

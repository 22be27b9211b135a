#pragma once
// Runs the demo back end as the controller does: a request manager over the
// demo manager, requests added and completions drained on a stand-in for
// "Obd2LogicMainThread". The wall clock is fixed by the test; the demo thread
// keeps its real 100 ms turns.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "online/core/OLWorkPaths.h"
#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"
#include "online/core/net/OLOnlineLoginQuery.h"
#include "systemlib/system/systemapi.h"
#include "tests/online/core/net/CTestLogicThread.h"
#include "tests/WaitKit.h"

// A wall-clock second whose last digit is not 8 (logins pass).
constexpr int64_t kDemoNow = 1700000001;

class DemoNetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path()
            / ("kv_demo_" + std::to_string(::getpid()) + "_"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        SysTestClockInstall(1000, kDemoNow);
        OLSetWorkPath((m_dir.string() + "/").c_str());
        m_demo = new CDemoNetMgr();
        m_mgr = new COLNetActionMgr(m_demo);
        OLSetNetActionMgr(m_mgr);
        // A logoff reaches the back end only while the account is online.
        OLSetOnlineLoginedQuery([](int* out) { *out = 1; return 0; });
        ASSERT_EQ(m_mgr->Start(), 0);
    }
    void TearDown() override
    {
        m_mgr->Stop();
        OLSetNetActionMgr(nullptr);
        OLSetOnlineLoginedQuery(nullptr);
        delete m_mgr;
        delete m_demo;
        OLSetWorkPath("");
        SysTestClockRemove();
        std::filesystem::remove_all(m_dir);
    }

    struct CWait {
        std::function<void(IOLCBNAction*)> check;
        std::atomic<bool> done {false};
    };
    static void OnDone(void* param, IOLCBNAction* request)
    {
        auto* w = static_cast<CWait*>(param);
        if (w->check) {
            w->check(request);
        }
        w->done.store(true);
    }

    // Adds the request on the logic thread and drains until its completion
    // ran; check reads the results inside the completion, as a worker does.
    template <class R>
    void Send(R* request, const std::function<void(R*)>& check)
    {
        CWait wait;
        wait.check = [&](IOLCBNAction* a) { check(static_cast<R*>(a)); };
        request->SetCallback(&wait, &DemoNetTest::OnDone);
        m_logic.Run([&] { m_mgr->AddAction(request); });
        WaitFor(wait.done);
    }
    // Returns the result code of the request.
    template <class R>
    int SendCode(R* request)
    {
        int code = 12345;
        Send<R>(request, [&](R* r) { code = r->GetRet(); });
        return code;
    }

    void WaitFor(const std::atomic<bool>& done)
    {
        ASSERT_TRUE(kvtest::PollUntil("the request's completion", [&] { return done.load(); },
                                      [&] { m_logic.Run([&] { m_mgr->DispatchFinished(); }); }));
    }

    std::string Path(const std::string& rel) const { return (m_dir / rel).string(); }
    std::string Root() const { return Path("demo_net/"); }
    void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    static std::string ReadFile(const std::string& path)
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
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    std::filesystem::path m_dir;
    CDemoNetMgr* m_demo = nullptr;
    COLNetActionMgr* m_mgr = nullptr;
    CTestLogicThread m_logic;
};

inline void DemoSetText(char16_t* dst, int units, const char* text)
{
    std::memset(dst, 0, units * sizeof(char16_t));
    for (int i = 0; text[i] != 0 && i < units - 1; ++i) {
        dst[i] = static_cast<char16_t>(text[i]);
    }
}

inline _taguuid_t DemoId(uint8_t b)
{
    _taguuid_t id;
    std::memset(&id, b, sizeof(id));
    return id;
}

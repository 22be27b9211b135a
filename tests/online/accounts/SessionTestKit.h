#pragma once
// The session worker over a real storage manager in a temp work folder, with
// the cloud answered by the scripted network table and the settable clock.
// Step() is one turn of the logic thread: deliver finished requests, then step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "online/accounts/COLWorkerUsersMgr.h"
#include "online/accounts/OLUserInfoRecords.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/COLNetCallRegistry.h"
#include "online/core/net/COLNetSinkWrapper.h"
#include "online/core/net/OLNewActionID.h"
#include "online/storage/COLMgrSto.h"
#include "tests/online/core/net/CFakeNetTable.h"
#include "tests/online/core/net/CTestLogicThread.h"

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kv_session_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        OLSetWorkPath((m_dir + "/").c_str());
        SysTestClockInstall(1000, 1700000000);
        m_bridge = std::make_unique<COLNetSinkWrapper>(m_fake.Table());
        m_mgr = std::make_unique<COLNetActionMgr>(m_bridge.get());
        OLSetNetActionMgr(m_mgr.get());
        m_logic.Run([this] { m_mgr->Start(); });
        StartStorage();
        NewSession();
    }
    void TearDown() override
    {
        m_logic.Run([this] { m_session.reset(); });
        StopStorage();
        m_logic.Run([this] { m_mgr->Stop(); });
        m_mgr.reset();
        m_bridge.reset();
        OLSetNetActionMgr(nullptr);
        EXPECT_EQ(COLNetCallRegistry::GetOpenCount(), 0);
        SysTestClockRemove();
        OLSetWorkPath("");
        std::filesystem::remove_all(m_dir);
    }

    void StartStorage()
    {
        m_sto = std::make_unique<COLMgrSto>();
        ASSERT_EQ(m_sto->Start(), 0);
    }
    void StopStorage()
    {
        if (m_sto) {
            m_sto->Stop();
            m_sto.reset();
        }
    }
    // A new session on the same storage, as after a restart of the logic.
    void NewSession()
    {
        m_logic.Run([this] {
            m_session.reset();
            m_session = std::make_unique<COLWorkerUsersMgr>(tagOLSessionEnv_t{m_sto.get(), nullptr, nullptr, 0});
        });
    }
    // A full restart: storage read again from its files, new session.
    void Restart()
    {
        m_logic.Run([this] { m_session.reset(); });
        StopStorage();
        StartStorage();
        NewSession();
    }

    int Step()
    {
        int code = -99;
        m_logic.Run([&] {
            m_mgr->DispatchFinished();
            code = m_session->Run();
        });
        return code;
    }
    // Steps until a code other than 10 (at most n turns); 10 when none came.
    int StepUntilCode(int n = 40)
    {
        for (int i = 0; i < n; ++i) {
            int code = Step();
            if (code != 10) {
                return code;
            }
        }
        return 10;
    }
    int Calls(int entry) { return m_fake.CallCount(entry); }
    // Calls of request entries (the head entries 0-3 excluded).
    int RequestCalls()
    {
        int n = 0;
        for (const tagFakeNetCall_t& call : m_fake.Calls()) {
            n += call.entry >= 4 ? 1 : 0;
        }
        return n;
    }
    std::u16string Cur()
    {
        char16_t name[64] = {};
        m_session->GetCurAccount(name);
        return name;
    }
    std::u16string RememberedPW(const char16_t* account)
    {
        const char16_t* pw = m_sto->GetUserPWByAccount(account);
        return pw != nullptr ? pw : u"<none>";
    }
    void ScriptLogin(int code) { m_fake.Script<OLCBNNetLogonDone_t>(7, code, &m_profile, 0, nullptr, &m_score, 500); }

    // Registers "alice"/"pw1" from the default account and lets it settle.
    void RegisterAlice()
    {
        ASSERT_EQ(StepUntilCode(), OL_SESSION_LOGIN_FINISHED);
        tagOLUserSecondaryInfo_t info{};
        ASSERT_EQ(m_session->RegisterAccount(u"alice", u"pw1", &info), 0);
        ASSERT_EQ(StepUntilCode(), OL_SESSION_REGISTER_FINISHED);
        ASSERT_EQ(m_session->GetErrorCode(), 0);
    }

    std::string m_dir;
    CFakeNetTable m_fake;
    CTestLogicThread m_logic;
    std::unique_ptr<COLNetSinkWrapper> m_bridge;
    std::unique_ptr<COLNetActionMgr> m_mgr;
    std::unique_ptr<COLMgrSto> m_sto;
    std::unique_ptr<COLWorkerUsersMgr> m_session;
    tagOLCBNUserInfo_t m_profile{};
    tagOLUserEncourageStatusInfo_t m_score{};
};

#pragma once
// The storage manager of the online logic. It keeps the local accounts (every
// account that logged in or registered on this phone, with its remembered
// password) in "logic_sto/mgr.db" under the work folder, the account used at
// the last start-up and the adapter software last downloaded; while an
// account is open it owns that account's seven storage controllers in
// "logic_sto/<account in GBK>/", and its thread "Obd2LogicStoThread" gives
// them their upkeep, one controller per turn of 100 ms.
//
// The work folder is the one registered with OLSetWorkPath when Start runs;
// it is kept until Stop.
//
// Remembered passwords are kept plain in memory (the session needs them to log
// in) but never written as they are: see OLStoPassword.h. The per-install key
// lives in the key store "keystore/keystore.db" under the work folder.
//
// Locks: the accounts mutex guards the local-account record, the controllers
// mutex guards opening, closing and ticking the controllers; the two are never
// held together. The account names, passwords and the last start-up account
// are handed out as copies kept per calling thread: a pointer stays valid,
// and unchanged, until the same thread calls the same getter again.
#include <atomic>
#include <cstdint>

#include "core/foundation/TStructContainer.h"
#include "online/core/IOLCBSMgrSink.h"
#include "online/storage/COLStoCtrlUserFactory.h"
#include "platform/keystore/CKeyStore.h"
#include "systemlib/system/systemapi.h"

class CStoCtrlVISkin;
class CStoCtrlVI;
class CStoCtrlDiag;
class CStoCtrlWarn;
class CStoCtrlDriveRecord;
class CStoCtrlFuel;
class IStoCtrl;

class COLMgrSto final : public IOLCBSMgrSink {
public:
    // The content of mgr.db in memory.
    class CUsersInfo {
    public:
        // 192 bytes, the layout of the cloud account record. In memory the
        // password is plain; on disk its field holds the protected form.
        struct tagUserRecord_t {
            char16_t account[64];
            char16_t password[32];
            // The key compares the whole name (read within 64 units).
            static bool IsMatch(const tagUserRecord_t& item, const char16_t* const& key);
        };
        static_assert(sizeof(tagUserRecord_t) == 192);
        using CUserList = Obd2Core::TStructContainer<tagUserRecord_t, const char16_t*, tagUserRecord_t>;

        CUsersInfo();
        void Clear();

        char16_t m_szLastStartupUser[64];
        CUserList m_users;
        char16_t m_szDeviceSoftwareVersion[32];
        char m_szDeviceSoftwareFile[512];
    };

    // Carries CUsersInfo in and out of mgr.db (little-endian): last start-up
    // account (64 units), n (i32), n records, adapter software version (32
    // units), adapter software file (512 bytes): 708 + 192n bytes. A count
    // that is negative or reaches past the block refuses it.
    class CUsersInfoBDBaseInfo {
    public:
        static constexpr int kFixedSize = 708;
        void Clear();
        int Size();
        int Write(const char* base, uint8_t* buf);
        int Read(const char* base, const uint8_t* buf, int len);
        int ToItem(const char* base, CUsersInfo& info);
        int FromItem(const char* base, const CUsersInfo& info);

    private:
        const CUsersInfo* m_pSource = nullptr;
        CUsersInfo m_read;
    };

    // Parses the bytes of an mgr.db file as they are on disk (password fields
    // in their stored form). 0; -1 damaged or truncated; -20 version 2 or more.
    static int ParseUsersFile(const uint8_t* buf, int len, CUsersInfo& info);

    COLMgrSto();
    ~COLMgrSto();
    COLMgrSto(const COLMgrSto&) = delete;
    COLMgrSto& operator=(const COLMgrSto&) = delete;

    int Start() override;
    int Stop() override;
    int AddUser(const tagOLCBNUserAccount_t* user) override;
    int GetUserCnt() override;
    const char16_t* GetUserAccountAt(int index) override;
    const char16_t* GetUserPWAt(int index) override;
    const char16_t* GetUserPWByAccount(const char16_t* account) override;
    int IsUserExist(const char16_t* account) override;
    int SetLastStartupUser(const char16_t* account) override;
    const char16_t* GetLastStartupUser() override;
    int HasLastStartupUser() override;
    // -4 for a name the file system must not see (empty in GBK, or holding
    // '/', '\', ".." or control characters); -1 not started, already open, or
    // the account folder would not fit in 512 bytes.
    int OpenUser(const char16_t* account) override;
    int CloseUser() override;
    int UpdateUserPassword(const char16_t* account, const char16_t* password) override;
    IOLCBSMgrSinkVISkin* GetStoCtrlVISkin() override;
    IOLCBSMgrSinkVI* GetStoCtrlVI() override;
    IOLCBSMgrSinkDiag* GetStoCtrlDiag() override;
    IOLCBSMgrSinkWarn* GetStoCtrlWarn() override;
    IOLCBSMgrSinkDriveRecord* GetStoCtrlDriveRecord() override;
    IOLCBSMgrSinkFuel* GetStoCtrlFuel() override;
    IOLCBSMgrSinkUser* GetStoCtrlUser() override;
    int Pause() override;
    int Resume() override;
    int EnterBGRun() override;
    int SetDeviceSoftware(const char16_t* version, const char* path) override;
    int GetDeviceSoftwareVersion(char16_t* out) override;
    int GetDeviceSoftwareFile(char* out) override;

    // The open account folder ("<work>/logic_sto/<account in GBK>/"), null
    // when no account is open. Valid until CloseUser.
    const char* GetUserPath();
    // The key store of the per-install key (open between Start and Stop), for
    // the user controller, which protects its own copy of the password.
    CKeyStore* GetKeyStore() { return &m_keyStore; }

    // Test hook: called on "Obd2LogicStoThread" after each controller's Tick,
    // with the round-robin index (0 VISkin ... 6 User), under the controllers mutex.
    typedef void (*TickHook)(void* arg, int index);
    void SetTickHook(TickHook hook, void* arg);

private:
    static void LogicStoThreadProc(void* arg);
    void ThreadLoop();
    IStoCtrl* CtrlAt(int index);
    void CloseUserLocked();
    int LoadUsers();
    void SaveUsersLocked();
    int BuildMgrFilePath(char* out);

    // Pause request (bit 0) and paused (bit 32), changed together.
    static constexpr uint64_t kPauseRequest = 1;
    static constexpr uint64_t kPaused = uint64_t(1) << 32;

    sysHandle m_hStopEvent = nullptr;
    sysHandle m_hExitedEvent = nullptr;
    sysHandle m_hPauseAckEvent = nullptr;
    std::atomic<uint64_t> m_nPauseWord{0};

    CStoCtrlVISkin* m_pVISkin = nullptr;
    CStoCtrlVI* m_pVI = nullptr;
    CStoCtrlDiag* m_pDiag = nullptr;
    CStoCtrlWarn* m_pWarn = nullptr;
    CStoCtrlDriveRecord* m_pDriveRecord = nullptr;
    CStoCtrlFuel* m_pFuel = nullptr;
    tagStoCtrlUserParts_t m_user{nullptr, nullptr, nullptr};
    COLStoCtrlUserFactory* m_pUserFactory = nullptr;

    sysHandle m_hUsersMutex;
    sysHandle m_hCtrlsMutex;
    std::atomic<int> m_bStarted{0};
    int m_bUserOpen = 0;
    char16_t m_szUserName[64];
    char m_szUserPath[512];
    char m_szWorkPath[512];
    CUsersInfo m_users;
    int m_nNextCtrl = 0;

    CKeyStore m_keyStore;
    TickHook m_pTickHook = nullptr;
    void* m_pTickHookArg = nullptr;
};

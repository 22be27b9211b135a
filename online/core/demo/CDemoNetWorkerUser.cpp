/*
 * Plays the account side of the service out of one record file per account, userinfo/mgr.db under
 * the account's folder. The public entry points only pass requests to PushAction; ProcessAction
 * sorts them by kind into register, login, logoff, password change or DoChange. Register and login
 * make an account current in the manager, and the later changes find their file through that
 * current account, so they answer -7 until one is set. A change loads the whole record, edits it
 * in memory and saves it whole, and the outcome goes back through the request's SetResult.
 */
#include "online/core/demo/CDemoNetWorkerUser.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "online/core/OLSafeName.h"
#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/demo/CDemoNetUserRecord.h"
#include "online/core/demo/DemoNetFiles.h"
#include "online/core/demo/DemoNetPassword.h"
#include "online/core/net/IOLCBNActionOpaqueP1.h"
#include "online/core/net/IOLCBNActionOpaqueP2.h"
#include "online/core/net/IOLCBNActionOpaqueR9.h"
#include "online/core/net/IOLCBNActionUserGetPortrait.h"
#include "online/core/net/IOLCBNActionUserLogin.h"
#include "online/core/net/IOLCBNActionUserLogoff.h"
#include "online/core/net/IOLCBNActionUserRegister.h"
#include "online/core/net/IOLCBNActionUserSyncUserInfo.h"
#include "online/core/net/IOLCBNActionUserUpdatePW.h"
#include "online/core/net/IOLCBNActionUserUpdatePortrait.h"
#include "online/core/net/IOLCBNActionUserUpdateVehicleDynaInfo.h"

namespace {

// Atomic because the setter is static and process wide, so it may run on another thread than the
// login that reads the rule.
std::atomic<int> g_offlineLogins{CDemoNetWorkerUser::kOfflineByClock};

bool LoginMeetsOffline()
{
    switch (g_offlineLogins.load()) {
    case CDemoNetWorkerUser::kOfflineNever: return false;
    case CDemoNetWorkerUser::kOfflineAlways: return true;
    // By the clock, a time ending in 8 is offline: 1238 % 10 is 8 and the login is refused, while
    // 1239 goes through.
    default: return SysGetTime() % 10 == 8;
    }
}

// The values run on from 0x10001 without a gap, so kSyncUser comes out as 0x10010. ProcessAction
// relies on this for its range test; inserting or reordering a name changes the kind of those
// after it.
enum : int {
    kRegister = 0x10001, kLogin, kLogoff, kUpdatePW, kSecdaryInfo, kUserPortrait, kGetUserPortrait,
    kGetVehiclePortrait, kVehicleBase, kVehiclePortrait, kDelVehicle, kAddVehicle, kVehicleMaintain,
    kVehicleDyna, kVehicleDevice, kSyncUser
};

// Score status of an answer; a record only for register and login.
struct CScore {
    tagOLUserEncourageStatusInfo_t status {};
    tagOLUserScoreEncourageRecord_t record {};

    // Resets the whole status, so it also drops a record attached earlier. Call it before
    // WithRecord, as DoLogin does.
    void Plain(const CDemoNetUserRecord& rec)
    {
        status = {};
        status.level = rec.level;
        status.score = rec.score;
        status.driveDist = rec.driveDist;
        status.driveTime = rec.driveTime;
    }
    // Attaches a single title-and-score record to the status. The status then points into this
    // same object, so a copied CScore would still point at the first one's record, and the score
    // must outlive the use of its status.
    void WithRecord(const char* title, int value)
    {
        status.isUpLevel = 1;
        record = {};
        // Widens plain ASCII titles character by character and stops after 63. The record was
        // zeroed just before, so what follows the title stays 0.
        for (int i = 0; title[i] != 0 && i < 63; ++i) {
            record.title[i] = static_cast<char16_t>(title[i]);
        }
        record.score = value;
        status.recordCount = 1;
        status.records = &record;
    }
};

bool FileExists(const char* path)
{
    FILE* f = SysFOpen(path, "rb");
    if (f != nullptr) {
        std::fclose(f);
        return true;
    }
    return false;
}

// Compares a typed password with a field written before passwords were hashed.
bool PlainPasswordEquals(const char16_t* typed, const char16_t* stored)
{
    // Both fields hold up to 32 units and need no terminator when full: 32 equal units count as a
    // match. Otherwise the comparison ends at the first shared 0, and whatever lies behind it is
    // ignored.
    for (int i = 0; i < 32; ++i) {
        if (typed[i] != stored[i]) {
            return false;
        }
        if (typed[i] == 0) {
            return true;
        }
    }
    return true;
}

// 1 when the typed password matches the stored form; a legacy clear field is
// compared as text (the caller rewrites it as a hash). An empty typed password
// never matches: an all-zero field is what an emptied or damaged record holds,
// not a password anybody chose.
int PasswordMatches(const char16_t* typed, const char16_t* stored, bool* legacy)
{
    *legacy = false;
    if (typed == nullptr || typed[0] == 0) {
        return 0;
    }
    if (DemoNetIsPasswordHash(stored)) {
        // Here legacy stays false, so the caller knows that the stored form is already a hash.
        return DemoNetCheckPassword(typed, stored);
    }
    *legacy = true;
    return PlainPasswordEquals(typed, stored) ? 1 : 0;
}

}  // namespace

// This and the following entry points return what PushAction returns, which is not the outcome of
// the request. That comes later through SetResult.
int CDemoNetWorkerUser::Register(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerUser::Logon(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerUser::Logoff(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerUser::UpdatePW(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerUser::UpdateUserSecdaryInfo(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerUser::UpdateUserPortrait(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerUser::GetUserPortrait(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerUser::GetVehiclePortrait(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerUser::UpdateVehicleBaseInfo(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerUser::UpdateVehiclePortrait(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerUser::DelVehicle(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerUser::AddVehicle(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerUser::UpdateVehicleMaintainInfo(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerUser::UpdateVehicleDynaInfo(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerUser::UpdateVehicleDeviceInfo(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerUser::SyncUser(IOLCBNAction* r) { return m_pMgr->PushAction(r); }

// Returns 0 for each kind in its range, even when the request failed, because failure is told
// through SetResult. DEMO_NET_NOT_MINE means the request was left untouched.
int CDemoNetWorkerUser::ProcessAction(IOLCBNAction* request)
{
    int kind = request->GetType();
    if (kind < kRegister || kind > kSyncUser) {
        return DEMO_NET_NOT_MINE;
    }
    switch (kind) {
    case kRegister:
        DoRegister(request);
        break;
    case kLogin:
        DoLogin(request);
        break;
    case kLogoff:
        // Logging off needs no current account and touches no file; it answers 0 either way.
        m_pMgr->SetCurUser(nullptr);
        static_cast<IOLCBNActionUserLogoff*>(request)->SetResult(0);
        break;
    case kUpdatePW:
        DoUpdatePW(request);
        break;
    default:
        DoChange(request, kind);
        break;
    }
    return 0;
}

// The buffer is emptied first, so it holds no stale path on failure. A path that does not fit
// gives -1 rather than -7, but the callers here test only for non-zero and answer -7 for both.
int CDemoNetWorkerUser::CurFile(char* out512)
{
    std::memset(out512, 0, 512);
    if (!m_pMgr->HasCurUser()) {
        return -7;
    }
    return DemoNetFormatPath(out512, "%suserinfo/mgr.db", m_pMgr->GetCurUserPath());
}

// Builds the path of a picture in the current account's folder from its stored name. It does not
// check for a current account, so callers go through CurFile first. An empty name, one
// OLSafeNameToGBK refuses, or a path that is too long gives -17 with out512 empty.
int CDemoNetWorkerUser::PicFile(const char16_t* name, char* out512)
{
    std::memset(out512, 0, 512);
    char gbk[64] = {};
    if (name == nullptr || name[0] == 0 || OLSafeNameToGBK(name, 64, gbk, sizeof(gbk)) != 0) {
        return -17;
    }
    return DemoNetFormatPath(out512, "%suserinfo/%s.png", m_pMgr->GetCurUserPath(), gbk) == 0 ? 0 : -17;
}

// Creates an account and makes it current. The checks run in a fixed order: a bad account or path
// (-4), then a taken name (-25), then an empty password (-24), so a taken name is reported even
// when the password is empty too.
void CDemoNetWorkerUser::DoRegister(IOLCBNAction* request)
{
    auto* req = static_cast<IOLCBNActionUserRegister*>(request);
    const tagOLCBNUserAccount_t* account = req->GetAccount();
    char folder[512];
    char file[512];
    char sto[512];
    if (account == nullptr || m_pMgr->GetUserPath(account->account, folder) != 0
        || DemoNetFormatPath(file, "%suserinfo/mgr.db", folder) != 0
        || DemoNetFormatPath(sto, "%s.sto", file) != 0) {
        req->SetResult(-4, 0, nullptr, nullptr, 0);
        return;
    }
    // A file that exists but does not load is still somebody's account: never overwritten.
    CDemoNetUserRecord rec;
    // A leftover mgr.db.sto alone is enough to count the name as taken.
    if (rec.Load(file) || FileExists(file) || FileExists(sto)) {
        req->SetResult(-25, 0, nullptr, nullptr, 0);
        return;
    }
    if (account->password[0] == 0) {
        req->SetResult(-24, 0, nullptr, nullptr, 0);
        return;
    }
    // Load ran on this same object, so it is cleared before the new account is filled in.
    rec.Clear();
    rec.changeTime = SysGetTime();
    std::memcpy(rec.account.account, account->account, sizeof(rec.account.account));
    if (DemoNetHashPassword(account->password, rec.account.password) != 0) {
        req->SetResult(-1, 0, nullptr, nullptr, 0);
        return;
    }
    if (req->GetUserInfo() != nullptr) {
        rec.info = *req->GetUserInfo();
    }
    rec.level = 1;
    rec.score = 3;
    for (int i = 0; i < req->GetVehicleCount(); ++i) {
        // Null entries are skipped, so the stored list and the device count in the answer can be
        // shorter than GetVehicleCount: three entries with one null give two.
        if (req->GetVehicleByIdx(i) != nullptr) {
            rec.vehicles.push_back(*req->GetVehicleByIdx(i));
        }
    }
    if (!rec.Save(file)) {
        req->SetResult(-1, 0, nullptr, nullptr, 0);
        return;
    }
    // Done only after the save succeeded, so a failed registration leaves the previous current
    // account in place.
    m_pMgr->SetCurUser(account->account);
    std::vector<tagOLCBNVehicleDeviceInfo_t> devices;
    for (const tagOLCBNVehicleInfo_t& v : rec.vehicles) {
        devices.push_back(v.device);
    }
    CScore score;
    score.status.level = 1;
    score.status.score = 10;
    score.WithRecord("Register Suc!!", 10);
    // The device list, the score and its record are locals, so the pointers handed over are valid
    // only until this method returns.
    req->SetResult(0, static_cast<int>(devices.size()), devices.empty() ? nullptr : devices.data(), &score.status,
        rec.changeTime);
}

void CDemoNetWorkerUser::SetOfflineLogins(int rule)
{
    // Any value other than never or always falls back to the clock: 7 is stored as
    // kOfflineByClock.
    g_offlineLogins.store(rule == kOfflineNever || rule == kOfflineAlways ? rule : kOfflineByClock);
}

int CDemoNetWorkerUser::GetOfflineLogins() { return g_offlineLogins.load(); }

extern "C" void OLDemoNetSetOfflineLogins(int rule) { CDemoNetWorkerUser::SetOfflineLogins(rule); }

// Checks the account's file, then the offline rule, then the password. A login that meets the
// offline rule therefore gets -21 whether or not its password is right, and an unknown account
// gets -17 even then.
void CDemoNetWorkerUser::DoLogin(IOLCBNAction* request)
{
    auto* req = static_cast<IOLCBNActionUserLogin*>(request);
    const tagOLCBNUserAccount_t* account = req->GetAccount();
    char folder[512];
    char file[512];
    if (account == nullptr || m_pMgr->GetUserPath(account->account, folder) != 0
        || DemoNetFormatPath(file, "%suserinfo/mgr.db", folder) != 0) {
        req->SetResult(-4, nullptr, 0, nullptr, nullptr, 0);
        return;
    }
    CDemoNetUserRecord rec;
    if (!rec.Load(file)) {
        req->SetResult(-17, nullptr, 0, nullptr, nullptr, 0);
        return;
    }
    // One login in ten (by the clock) plays the service being offline.
    if (LoginMeetsOffline()) {
        req->SetResult(-21, nullptr, 0, nullptr, nullptr, 0);
        return;
    }
    bool legacy = false;
    if (!PasswordMatches(account->password, rec.account.password, &legacy)) {
        req->SetResult(-24, nullptr, 0, nullptr, nullptr, 0);
        return;
    }
    // The typed password has just matched the clear field, so it can be hashed in its place; the
    // save below writes the new form.
    if (legacy) {
        DemoNetHashPassword(account->password, rec.account.password);
    }
    // Each successful login raises the level by 1 and the score by 3: a new account at level 1 and
    // score 3 becomes level 2 and score 6. changeTime is left alone, since the account's data did
    // not change.
    rec.level += 1;
    rec.score += 3;
    rec.Save(file);
    m_pMgr->SetCurUser(account->account);
    CScore score;
    score.Plain(rec);
    score.WithRecord("Login Level up", 3);
    req->SetResult(0, &rec.info, static_cast<int>(rec.vehicles.size()), rec.vehicles.empty() ? nullptr : rec.vehicles.data(),
        &score.status, rec.changeTime);
}

void CDemoNetWorkerUser::DoUpdatePW(IOLCBNAction* request)
{
    auto* req = static_cast<IOLCBNActionUserUpdatePW*>(request);
    char file[512];
    if (CurFile(file) != 0) {
        req->SetResult(-7);
        return;
    }
    // A record that does not load is kept for recovery, never replaced by one
    // holding only the new password.
    CDemoNetUserRecord rec;
    if (!rec.Load(file)) {
        req->SetResult(-1);
        return;
    }
    const char16_t* oldPW = req->GetOldPW();
    const char16_t* newPW = req->GetNewPW();
    bool legacy = false;
    // An empty new password is refused like a wrong old one, because PasswordMatches never accepts
    // an empty password and the account could not be logged into again.
    if (oldPW == nullptr || newPW == nullptr || newPW[0] == 0 || !PasswordMatches(oldPW, rec.account.password, &legacy)) {
        req->SetResult(-24);
        return;
    }
    if (DemoNetHashPassword(newPW, rec.account.password) != 0 || !rec.Save(file)) {
        req->SetResult(-1);
        return;
    }
    req->SetResult(0);
}

// Stores a new picture under a fresh name and gives back the path of the old one without deleting
// it; the caller does that after finishChange. An empty or null srcPath means removal: the stored
// name becomes all zeros. oldPath512 ends up empty when there was no usable old name.
int CDemoNetWorkerUser::ReplacePicture(char16_t* stored64, const char* srcPath, char* oldPath512)
{
    std::memset(oldPath512, 0, 512);
    if (stored64[0] != 0) {
        PicFile(stored64, oldPath512);
    }
    char16_t newName[64] = {};
    if (srcPath != nullptr && srcPath[0] != 0) {
        m_pMgr->NewPicName(newName);
        char newPath[512];
        // The copy comes before the stored name changes, so on failure the record still names the
        // old picture.
        if (PicFile(newName, newPath) != 0 || SysCopyFile(srcPath, newPath) != 0) {
            return -1;
        }
    }
    std::memcpy(stored64, newName, sizeof(newName));
    return 0;
}

// Handles the kinds that work on the current account's record. Each case tests cur before using
// rec, because rec holds nothing usable when no account is current or its file did not load.
void CDemoNetWorkerUser::DoChange(IOLCBNAction* request, int kind)
{
    char file[512];
    // -7 without a current account; -1 when its record does not load: a
    // damaged file is kept for recovery, never saved over with an empty record.
    int cur = CurFile(file) != 0 ? -7 : 0;
    CDemoNetUserRecord rec;
    if (cur == 0 && !rec.Load(file)) {
        cur = -1;
    }
    CScore score;
    // Answers through the opaque shapes carry their one value as a pointer.
    // (cast only for the kinds of those shapes)
    auto P1 = [request]() { return static_cast<IOLCBNActionOpaqueP1*>(request); };
    auto P2 = [request]() { return static_cast<IOLCBNActionOpaqueP2*>(request); };
    // Shared end of every change. The time is set before the save so that the file and the answer
    // carry the same value, and the status is taken from rec as it then stands. Any
    // RecomputeTotals must therefore come before this call.
    auto finishChange = [&]() {
        rec.changeTime = SysGetTime();
        rec.Save(file);
        score.Plain(rec);
    };
    switch (kind) {
    case kSecdaryInfo: {
        const auto* info = static_cast<const tagOLCBNUserInfo_t*>(P1()->GetParam1());
        if (cur != 0 || info == nullptr) {
            P1()->SetResult(cur != 0 ? cur : -4, nullptr);
            return;
        }
        rec.info = *info;
        finishChange();
        P1()->SetResult(0, &score.status);
        return;
    }
    case kUserPortrait: {
        auto* req = static_cast<IOLCBNActionUserUpdatePortrait*>(request);
        if (cur != 0) {
            req->SetResult(cur, nullptr, nullptr, 0);
            return;
        }
        char oldPath[512];
        if (ReplacePicture(rec.info.portraitName, req->GetPicFile(), oldPath) != 0) {
            req->SetResult(-1, nullptr, nullptr, 0);
            return;
        }
        finishChange();
        // Empty when the account had no picture before, and then there is nothing to delete.
        if (oldPath[0] != 0) {
            SysDeleteFile(oldPath);
        }
        req->SetResult(0, rec.info.portraitName, &score.status, rec.changeTime);
        return;
    }
    case kGetUserPortrait: {
        auto* req = static_cast<IOLCBNActionUserGetPortrait*>(request);
        if (cur != 0) {
            req->SetResult(cur);
            return;
        }
        char pic[512];
        if (PicFile(rec.info.portraitName, pic) != 0) {
            req->SetResult(-17);
            return;
        }
        req->SetResult(DemoNetCopyOut(pic, req->GetDstFile()));
        return;
    }
    case kGetVehiclePortrait: {
        auto* req = static_cast<IOLCBNActionOpaqueR9*>(request);
        if (cur != 0) {
            req->SetResult(cur, nullptr);
            return;
        }
        int i = rec.FindVehicle(static_cast<const _taguuid_t*>(req->GetParam1()));
        char pic[512];
        // Short-circuit order matters: the index is used only after the i < 0 test. An unknown
        // vehicle and one without a picture both give -17.
        if (i < 0 || PicFile(rec.vehicles[static_cast<size_t>(i)].base.portraitName, pic) != 0) {
            req->SetResult(-17, nullptr);
            return;
        }
        req->SetResult(DemoNetCopyOut(pic, static_cast<const char*>(req->GetParam2())), nullptr);
        return;
    }
    case kAddVehicle: {
        const auto* v = static_cast<const tagOLCBNVehicleInfo_t*>(P1()->GetParam1());
        if (cur != 0 || v == nullptr) {
            P1()->SetResult(cur != 0 ? cur : -4, nullptr);
            return;
        }
        // Vehicle ids stay unique in the record, since FindVehicle gives only one index per id.
        if (rec.FindVehicle(&v->base.vehicleId) >= 0) {
            P1()->SetResult(-17, nullptr);
            return;
        }
        rec.vehicles.push_back(*v);
        finishChange();
        P1()->SetResult(0, &rec.vehicles.back().device);
        return;
    }
    case kVehicleBase:
    case kDelVehicle: {
        const void* param = P1()->GetParam1();
        if (cur != 0 || param == nullptr) {
            P1()->SetResult(cur != 0 ? cur : -4, nullptr);
            return;
        }
        // The base part starts with the vehicle id.
        int i = rec.FindVehicle(static_cast<const _taguuid_t*>(param));
        if (i < 0) {
            P1()->SetResult(-17, nullptr);
            return;
        }
        // The same pointer served as the id, so the new base part carries the id it was found by
        // and an update cannot rename a vehicle. For a deletion only the id is read from it.
        if (kind == kVehicleBase) {
            rec.vehicles[static_cast<size_t>(i)].base = *static_cast<const tagOLCBNVehicleBaseInfo_t*>(param);
        } else {
            rec.vehicles.erase(rec.vehicles.begin() + i);
        }
        finishChange();
        if (kind == kVehicleBase) {
            P1()->SetResult(0, &score.status);
        } else {
            P1()->SetResult(0, &rec.changeTime);
        }
        return;
    }
    case kVehicleDyna: {
        auto* req = static_cast<IOLCBNActionUserUpdateVehicleDynaInfo*>(request);
        if (cur != 0) {
            req->SetResult(cur, nullptr, 0);
            return;
        }
        int i = rec.FindVehicle(req->GetVehicleID());
        if (i < 0 || req->GetDynaInfo() == nullptr) {
            req->SetResult(-17, nullptr, 0);
            return;
        }
        rec.vehicles[static_cast<size_t>(i)].dyna = *req->GetDynaInfo();
        // New driving data changes the record's totals, which the status in the answer reports.
        rec.RecomputeTotals();
        finishChange();
        req->SetResult(0, &score.status, rec.changeTime);
        return;
    }
    case kVehiclePortrait:
    case kVehicleMaintain:
    case kVehicleDevice: {
        if (cur != 0) {
            P2()->SetResult(cur, nullptr);
            return;
        }
        int i = rec.FindVehicle(static_cast<const _taguuid_t*>(P2()->GetParam1()));
        if (i < 0) {
            P2()->SetResult(-17, nullptr);
            return;
        }
        // This reference stays good through the case because nothing here adds or removes
        // vehicles.
        tagOLCBNVehicleInfo_t& v = rec.vehicles[static_cast<size_t>(i)];
        if (kind == kVehiclePortrait) {
            char oldPath[512];
            if (ReplacePicture(v.base.portraitName, static_cast<const char*>(P2()->GetParam2()), oldPath) != 0) {
                P2()->SetResult(-1, nullptr);
                return;
            }
            finishChange();
            if (oldPath[0] != 0) {
                SysDeleteFile(oldPath);
            }
            P2()->SetResult(0, rec.vehicles[static_cast<size_t>(i)].base.portraitName);
            return;
        }
        if (P2()->GetParam2() == nullptr) {
            P2()->SetResult(-4, nullptr);
            return;
        }
        if (kind == kVehicleMaintain) {
            v.maintain = *static_cast<const tagOLCBNVehicleMaintainInfo_t*>(P2()->GetParam2());
        } else {
            v.device = *static_cast<const tagOLCBNVehicleDeviceInfo_t*>(P2()->GetParam2());
        }
        finishChange();
        if (kind == kVehicleMaintain) {
            P2()->SetResult(0, &score.status);
        } else {
            P2()->SetResult(0, &rec.vehicles[static_cast<size_t>(i)].device);
        }
        return;
    }
    case kSyncUser: {
        auto* req = static_cast<IOLCBNActionUserSyncUserInfo*>(request);
        if (cur != 0) {
            req->SetResult(cur, nullptr, nullptr, 0);
            return;
        }
        if (req->GetUserInfo() != nullptr) {
            rec.info = *req->GetUserInfo();
        }
        // A sync replaces the whole vehicle list, so a request with no vehicles empties it. The
        // profile is different: without one in the request, the stored one is kept.
        rec.vehicles.clear();
        for (int i = 0; i < req->GetVehicleCount(); ++i) {
            if (req->GetVehicleByIdx(i) != nullptr) {
                rec.vehicles.push_back(*req->GetVehicleByIdx(i));
            }
        }
        rec.RecomputeTotals();
        finishChange();
        std::vector<tagOLCBNVehicleDeviceInfo_t> devices;
        for (const tagOLCBNVehicleInfo_t& v : rec.vehicles) {
            devices.push_back(v.device);
        }
        req->SetResult(0, devices.empty() ? nullptr : devices.data(), &score.status, rec.changeTime);
        return;
    }
    default:
        return;
    }
}

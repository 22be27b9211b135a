// The account requests through the network bridge: each row sends one kind with
// its parameters, checks what the entry received and what the getters answer.
#include <gtest/gtest.h>

#include <string>

#include "online/core/COLMgrCtrl.h"
#include "online/core/net/COLCBNActionUserGetPortrait.h"
#include "online/core/net/COLCBNActionUserLogin.h"
#include "online/core/net/COLCBNActionUserLogoff.h"
#include "online/core/net/COLCBNActionUserRegister.h"
#include "online/core/net/COLCBNActionUserSyncUserInfo.h"
#include "online/core/net/COLCBNActionUserUpdatePW.h"
#include "online/core/net/COLCBNActionUserUpdatePortrait.h"
#include "online/core/net/COLCBNActionUserUpdateVehicleDynaInfo.h"
#include "tests/online/core/net/CBNRequestFamilyKit.h"

namespace {

// One set of sample records shared by the rows: the same bytes are handed to the requests as
// parameters, scripted into the fake table as answers, and compared with what the getters return.
// A changed value here therefore moves both the input and the expectation.
struct tagAccountData_t {
    tagOLCBNUserAccount_t account;
    tagOLCBNUserInfo_t profile;
    tagOLCBNVehicleInfo_t vehicles[3];
    tagOLCBNVehicleDeviceInfo_t devices[3];
    tagOLUserScoreEncourageRecord_t records[2];
    tagOLUserEncourageStatusInfo_t score;
    _taguuid_t vehicleId;
    tagOLCBNVehicleDynaInfo_t dyna;
    std::u16string longPW;    // 40 characters
    std::u16string longName;  // 70 characters
};

// The static is filled by the lambda on the first call, and later calls return the same object.
// Its address is stable, so the rows can hold pointers and references into it long after the
// function that built them has returned.
const tagAccountData_t& Data()
{
    static const tagAccountData_t data = [] {
        tagAccountData_t d;
        // The records are compared byte for byte later on, so everything the text copies below
        // leave untouched has to hold a known value first.
        SysMemSet(&d.account, 0, sizeof(d.account));
        SysWcsCpy(d.account.account, 64, u"driver");
        SysWcsCpy(d.account.password, 32, u"secret");
        SysMemSet(&d.profile, 0, sizeof(d.profile));
        SysWcsCpy(d.profile.nickname, 64, u"Nick");
        d.profile.gender = 2;
        d.profile.birthday = 19800102;
        // Each index gets its own values, for example odometers 1000, 2000 and 3000, so a getter
        // that returns the neighbouring vehicle or device fails the byte comparison.
        for (int i = 0; i < 3; ++i) {
            SysMemSet(&d.vehicles[i], 0, sizeof(d.vehicles[i]));
            d.vehicles[i].base.vehicleId = TestUuid(static_cast<uint8_t>(0x10 + i));
            d.vehicles[i].dyna.odometer = 1000 * (i + 1);
            SysMemSet(&d.devices[i], 0, sizeof(d.devices[i]));
            d.devices[i].kind = 1;
            SysWcsCpy(d.devices[i].payload.bt.name, 32, i == 0 ? u"YARX" : (i == 1 ? u"9H-03" : u"Q-02"));
        }
        for (int i = 0; i < 2; ++i) {
            SysMemSet(&d.records[i], 0, sizeof(d.records[i]));
            SysWcsCpy(d.records[i].title, 64, i == 0 ? u"first tour" : u"long drive");
            d.records[i].score = 10 * (i + 1);
        }
        SysMemSet(&d.score, 0, sizeof(d.score));
        d.score.isUpLevel = 1;
        d.score.level = 3;
        d.score.score = 420;
        d.score.driveDist = 12345;
        d.score.driveTime = 678;
        // Has to match the length of records. ExpectScore also compares against a literal 2, so
        // adding a record means changing both places.
        d.score.recordCount = 2;
        d.score.records = d.records;
        d.vehicleId = TestUuid(0x42);
        d.dyna = {3600, 50000, 123456, 116400000, 39900000};
        // Both texts are longer than the fields they end up in: 40 characters meet a 32-unit
        // password buffer and leave 31, 70 characters meet a 64-unit name and leave 63, each time
        // with one unit kept for the terminator.
        d.longPW = std::u16string(40, u'p');
        d.longName = std::u16string(70, u'n');
        return d;
    }();
    return data;
}

// Not zero on purpose of the checks: a refused request must answer 0 from GetSyncTime, which could
// not be told apart from a scripted time of 0.
constexpr int kSyncTime = 1700000000;

// Checks a delivered score against the scripted one and that its record array was deep-copied. A
// failing ASSERT returns from this helper alone, so the calling row still runs its remaining
// checks.
void ExpectScore(const tagOLUserEncourageStatusInfo_t* got)
{
    const tagOLUserEncourageStatusInfo_t& want = Data().score;
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->level, want.level);
    EXPECT_EQ(got->score, want.score);
    EXPECT_EQ(got->driveDist, want.driveDist);
    // The count is asserted before the records are touched, because the byte comparison below
    // reads two whole records from the array.
    ASSERT_EQ(got->recordCount, 2);
    ASSERT_NE(got->records, nullptr);
    EXPECT_NE(got->records, want.records);  // a copy of its own
    EXPECT_TRUE(SameBytes(got->records, want.records, 2 * sizeof(tagOLUserScoreEncourageRecord_t)));
}

// Expects the status to exist but to be zero throughout. Comparing the whole struct covers the
// record count and the record pointer too, so a refused answer must not leave a pointer to records
// behind.
void ExpectNoScore(const tagOLUserEncourageStatusInfo_t* got)
{
    tagOLUserEncourageStatusInfo_t zero;
    SysMemSet(&zero, 0, sizeof(zero));
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(SameBytes(got, &zero, sizeof(zero)));
}

// Takes a raw pointer and a size instead of a record, so that it can also check part of a buffer,
// as UpdatePWRow does with the tail behind a short password. A size of 0 counts as zero.
bool IsZero(const void* p, size_t size)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < size; ++i) {
        if (b[i] != 0) {
            return false;
        }
    }
    return true;
}

// The caller's own vehicle array, overwritten and freed right after SetParam: the
// request must have copied it.
template <class TSet>
void WithCallerVehicles(int count, TSet set)
{
    // Three vehicles are allocated whatever the count is, since the copy and the overwrite below
    // both span the full sample array. The count decides only what set is told, and for 0 it also
    // gets a null array.
    auto* mine = new tagOLCBNVehicleInfo_t[3];
    SysMemCpy(mine, Data().vehicles, sizeof(Data().vehicles));
    set(count, count > 0 ? mine : nullptr);
    // Overwriting before the delete matters: freed memory often still holds its old content, and a
    // request that kept the pointer could then pass the byte comparison. With 0xEE in place it
    // reads wrong values.
    SysMemSet(mine, 0xEE, sizeof(Data().vehicles));
    delete[] mine;
}

// Builds one registration row. The lambdas stand in the order create, script the answer, check the
// sent arguments, check the results; the number 6 is both the entry in the row and the entry the
// answer is scripted for.
tagRequestRow_t RegisterRow(int vehicles, int code)
{
    // d is a reference to the static object, so the lambdas that capture it by reference stay
    // valid after this function has returned the row.
    const tagAccountData_t& d = Data();
    return {
        "register " + std::to_string(vehicles) + " vehicles, code " + std::to_string(code), 6, 0x10001,
        [vehicles] {
            auto* r = new COLCBNActionUserRegister;
            WithCallerVehicles(vehicles, [&](int n, const tagOLCBNVehicleInfo_t* v) {
                EXPECT_EQ(r->SetParam(&Data().account, &Data().profile, n, v), 0);
            });
            return r;
        },
        [vehicles, code, &d](CFakeNetTable& f) {
            // Devices and score are passed along with a failure code as well. That way the result
            // check shows that the request drops them, not merely that nothing arrived.
            f.Script<OLCBNNetRegisterDone_t>(6, code, vehicles, vehicles > 0 ? d.devices : nullptr, &d.score, kSyncTime);
        },
        [vehicles, &d](IOLCBNAction* a, const TNetArgs& args) {
            auto* r = As<IOLCBNActionUserRegister>(a);
            ASSERT_EQ(args.size(), 4u);
            // Equal pointers show that the entry was given the request's own stored copy, and the
            // byte comparison that follows shows that this copy holds what the caller passed in.
            EXPECT_EQ(NetArg<const tagOLCBNUserAccount_t*>(args, 0), r->GetAccount());
            EXPECT_TRUE(SameBytes(r->GetAccount(), &d.account, sizeof(d.account)));
            EXPECT_EQ(NetArg<const tagOLCBNUserInfo_t*>(args, 1), r->GetUserInfo());
            EXPECT_TRUE(SameBytes(r->GetUserInfo(), &d.profile, sizeof(d.profile)));
            EXPECT_EQ(NetArg<int>(args, 2), vehicles);
            const auto* sent = NetArg<const tagOLCBNVehicleInfo_t*>(args, 3);
            EXPECT_EQ(sent, r->GetVehicles());
            if (vehicles == 0) {
                EXPECT_EQ(sent, nullptr);
            } else {
                EXPECT_TRUE(SameBytes(sent, d.vehicles, vehicles * sizeof(tagOLCBNVehicleInfo_t)));
            }
            // The count itself is the first index past the end. With 2 vehicles index 2 is asked
            // for, with 0 vehicles index 0, and both must give null just like -1.
            EXPECT_EQ(r->GetVehicleByIdx(vehicles), nullptr);
            EXPECT_EQ(r->GetVehicleByIdx(-1), nullptr);
        },
        [vehicles, code, &d](IOLCBNAction* a) {
            auto* r = As<IOLCBNActionUserRegister>(a);
            EXPECT_EQ(r->GetRet(), code);
            // Devices are kept only on success: 2 vehicles with code 0 give 2, and the same 2
            // vehicles with code -25 give 0 although two devices were scripted.
            int expected = code == 0 ? vehicles : 0;
            EXPECT_EQ(r->GetDeviceCount(), expected);
            for (int i = 0; i < expected; ++i) {
                EXPECT_TRUE(SameBytes(r->GetDeviceByIdx(i), &d.devices[i], sizeof(d.devices[i])));
            }
            // For a refused registration this asks for index 0, so it also shows that the scripted
            // devices cannot be reached by going around the count.
            EXPECT_EQ(r->GetDeviceByIdx(expected), nullptr);
            EXPECT_EQ(r->GetSyncTime(), code == 0 ? kSyncTime : 0);
            if (code == 0) {
                ExpectScore(r->GetScoreStatus());
            } else {
                ExpectNoScore(r->GetScoreStatus());
            }
        },
    };
}

// Login sends just the account and gets the most back: profile, vehicles, score and sync time. The
// result check therefore has a full branch for success and an equally full one for refusal.
tagRequestRow_t LoginRow(int code)
{
    const tagAccountData_t& d = Data();
    return {
        "login, code " + std::to_string(code), 7, 0x10002,
        [] {
            auto* r = new COLCBNActionUserLogin;
            EXPECT_EQ(r->SetParam(&Data().account), 0);
            return r;
        },
        [code, &d](CFakeNetTable& f) {
            // The count says 2 while the array behind it holds three vehicles, so the request has
            // to go by the count and not by what happens to lie in memory.
            f.Script<OLCBNNetLogonDone_t>(7, code, &d.profile, 2, d.vehicles, &d.score, kSyncTime);
        },
        [&d](IOLCBNAction* a, const TNetArgs& args) {
            auto* r = As<IOLCBNActionUserLogin>(a);
            ASSERT_EQ(args.size(), 1u);
            EXPECT_EQ(NetArg<const tagOLCBNUserAccount_t*>(args, 0), r->GetAccount());
            EXPECT_TRUE(SameBytes(r->GetAccount(), &d.account, sizeof(d.account)));
        },
        [code, &d](IOLCBNAction* a) {
            auto* r = As<IOLCBNActionUserLogin>(a);
            EXPECT_EQ(r->GetRet(), code);
            if (code == 0) {
                EXPECT_TRUE(SameBytes(r->GetUserInfo(), &d.profile, sizeof(d.profile)));
                ASSERT_EQ(r->GetVehicleCount(), 2);
                EXPECT_TRUE(SameBytes(r->GetVehicleByIdx(1), &d.vehicles[1], sizeof(d.vehicles[1])));
                // The address must differ from the scripted vehicle, otherwise the request would
                // be pointing into the back end's memory instead of holding a copy.
                EXPECT_NE(r->GetVehicleByIdx(0), &d.vehicles[0]);
                ExpectScore(r->GetScoreStatus());
                EXPECT_EQ(r->GetSyncTime(), kSyncTime);
            } else {
                // Refused: nothing of what the back end passed along is kept.
                EXPECT_EQ(r->GetVehicleCount(), 0);
                EXPECT_EQ(r->GetVehicleByIdx(0), nullptr);
                EXPECT_TRUE(IsZero(r->GetUserInfo(), sizeof(tagOLCBNUserInfo_t)));
                ExpectNoScore(r->GetScoreStatus());
                EXPECT_EQ(r->GetSyncTime(), 0);
            }
        },
    };
}

// Logoff has no parameters and no result besides the code. The row needs the online query to
// report a login, since with s_online at 0 the request finishes without reaching any entry, as a
// test further down shows.
tagRequestRow_t LogoffRow(int code)
{
    return {
        "logoff online, code " + std::to_string(code), 8, 0x10003,
        [] { return new COLCBNActionUserLogoff; },
        [code](CFakeNetTable& f) { f.ScriptCode(8, code); },
        [](IOLCBNAction*, const TNetArgs& args) { EXPECT_TRUE(args.empty()); },
        [code](IOLCBNAction* a) { EXPECT_EQ(a->GetRet(), code); },
    };
}

// Covers two properties of the password buffers at once: the old password shows that a second
// SetParam clears the first one, and the new password shows the cut to the buffer size.
tagRequestRow_t UpdatePWRow(int code)
{
    return {
        "password change, code " + std::to_string(code), 9, 0x10004,
        [] {
            auto* r = new COLCBNActionUserUpdatePW;
            // Given twice: the second, shorter pair leaves nothing of the first.
            EXPECT_EQ(r->SetParam(Data().longPW.c_str(), Data().longPW.c_str()), 0);
            EXPECT_EQ(r->SetParam(u"old-pw", Data().longPW.c_str()), 0);
            return r;
        },
        [code](CFakeNetTable& f) { f.ScriptCode(9, code); },
        [](IOLCBNAction* a, const TNetArgs& args) {
            auto* r = As<IOLCBNActionUserUpdatePW>(a);
            ASSERT_EQ(args.size(), 2u);
            // Old first, then new.
            const char16_t* oldPW = NetArg<const char16_t*>(args, 0);
            const char16_t* newPW = NetArg<const char16_t*>(args, 1);
            EXPECT_EQ(oldPW, r->GetOldPW());
            EXPECT_EQ(newPW, r->GetNewPW());
            EXPECT_EQ(std::u16string(oldPW), u"old-pw");
            // The text "old-pw" fills 6 of 32 units, so the remaining 26 must be zero. Without
            // clearing, the letters of the first, longer password would still stand behind the
            // terminator.
            EXPECT_TRUE(IsZero(oldPW + 6, (32 - 6) * sizeof(char16_t)));
            EXPECT_EQ(std::u16string(newPW), Data().longPW.substr(0, 31));  // cut to 31
        },
        [code](IOLCBNAction* a) { EXPECT_EQ(a->GetRet(), code); },
    };
}

// The upload sends a local path and gets a picture name back, so here the text limit applies to
// the answer and not to a parameter.
tagRequestRow_t UpdatePortraitRow(int code)
{
    const tagAccountData_t& d = Data();
    return {
        "portrait upload, code " + std::to_string(code), 11, 0x10006,
        [] {
            auto* r = new COLCBNActionUserUpdatePortrait;
            EXPECT_EQ(r->SetParam("/work/pic/me.png"), 0);
            return r;
        },
        [code, &d](CFakeNetTable& f) {
            f.Script<OLCBNNetUpdateUserPortraitDone_t>(11, code, d.longName.c_str(), &d.score, kSyncTime);
        },
        [](IOLCBNAction* a, const TNetArgs& args) {
            auto* r = As<IOLCBNActionUserUpdatePortrait>(a);
            ASSERT_EQ(args.size(), 1u);
            EXPECT_EQ(NetArg<const char*>(args, 0), r->GetPicFile());
            EXPECT_STREQ(r->GetPicFile(), "/work/pic/me.png");
        },
        [code, &d](IOLCBNAction* a) {
            auto* r = As<IOLCBNActionUserUpdatePortrait>(a);
            EXPECT_EQ(r->GetRet(), code);
            if (code == 0) {
                // The scripted name has 70 characters and the getter returns the first 63, which
                // shows that the limit also holds for text coming from the back end.
                EXPECT_EQ(std::u16string(r->GetPicName()), d.longName.substr(0, 63));
                ExpectScore(r->GetScoreStatus());
                EXPECT_EQ(r->GetSyncTime(), kSyncTime);
            } else {
                // After a refusal the name is an empty string and not a null pointer, so callers
                // may read its first unit without asking for the code first.
                EXPECT_EQ(r->GetPicName()[0], 0);
                ExpectNoScore(r->GetScoreStatus());
                EXPECT_EQ(r->GetSyncTime(), 0);
            }
        },
    };
}

// The reverse of the upload: the name goes out together with a destination path. The name is cut
// to 63 characters before the entry sees it, and the answer carries nothing but a code.
tagRequestRow_t GetPortraitRow(int code)
{
    return {
        "portrait download, code " + std::to_string(code), 12, 0x10007,
        [] {
            auto* r = new COLCBNActionUserGetPortrait;
            EXPECT_EQ(r->SetParam(Data().longName.c_str(), "/work/pic/got.png"), 0);
            return r;
        },
        [code](CFakeNetTable& f) { f.ScriptCode(12, code); },
        [](IOLCBNAction* a, const TNetArgs& args) {
            auto* r = As<IOLCBNActionUserGetPortrait>(a);
            ASSERT_EQ(args.size(), 2u);
            EXPECT_EQ(NetArg<const char16_t*>(args, 0), r->GetPicName());
            EXPECT_EQ(NetArg<const char*>(args, 1), r->GetDstFile());
            EXPECT_EQ(std::u16string(r->GetPicName()), Data().longName.substr(0, 63));
            EXPECT_STREQ(r->GetDstFile(), "/work/pic/got.png");
        },
        [code](IOLCBNAction* a) { EXPECT_EQ(a->GetRet(), code); },
    };
}

// Sends a vehicle id and one record of changing values. Both are stored by value in the request,
// so the entry must get pointers to these copies, and the answer brings only score and sync time.
tagRequestRow_t DynaInfoRow(int code)
{
    const tagAccountData_t& d = Data();
    return {
        "vehicle values, code " + std::to_string(code), 19, 0x1000e,
        [] {
            auto* r = new COLCBNActionUserUpdateVehicleDynaInfo;
            EXPECT_EQ(r->SetParam(&Data().vehicleId, &Data().dyna), 0);
            return r;
        },
        [code, &d](CFakeNetTable& f) { f.Script<OLCBNNetUpdateVehicleDynaInfoDone_t>(19, code, &d.score, kSyncTime); },
        [&d](IOLCBNAction* a, const TNetArgs& args) {
            auto* r = As<IOLCBNActionUserUpdateVehicleDynaInfo>(a);
            ASSERT_EQ(args.size(), 2u);
            EXPECT_EQ(NetArg<const _taguuid_t*>(args, 0), r->GetVehicleID());
            EXPECT_EQ(NetArg<const tagOLCBNVehicleDynaInfo_t*>(args, 1), r->GetDynaInfo());
            EXPECT_TRUE(SameBytes(r->GetVehicleID(), &d.vehicleId, sizeof(d.vehicleId)));
            EXPECT_TRUE(SameBytes(r->GetDynaInfo(), &d.dyna, sizeof(d.dyna)));
        },
        [code](IOLCBNAction* a) {
            auto* r = As<IOLCBNActionUserUpdateVehicleDynaInfo>(a);
            EXPECT_EQ(r->GetRet(), code);
            EXPECT_EQ(r->GetSyncTime(), code == 0 ? kSyncTime : 0);
            if (code == 0) {
                ExpectScore(r->GetScoreStatus());
            } else {
                ExpectNoScore(r->GetScoreStatus());
            }
        },
    };
}

// Unlike registration, the answer carries no device count. The request has to derive it from the
// number of vehicles it sent, which is why the row is run with 3, 1 and 0 vehicles.
tagRequestRow_t SyncRow(int vehicles, int code)
{
    const tagAccountData_t& d = Data();
    return {
        "user sync " + std::to_string(vehicles) + " vehicles, code " + std::to_string(code), 21, 0x10010,
        [vehicles] {
            auto* r = new COLCBNActionUserSyncUserInfo;
            WithCallerVehicles(vehicles, [&](int n, const tagOLCBNVehicleInfo_t* v) {
                EXPECT_EQ(r->SetParam(&Data().profile, n, v), 0);
            });
            return r;
        },
        // The back end passes the three records it has; the request takes one per vehicle sent.
        [code, &d](CFakeNetTable& f) { f.Script<OLCBNNetSyncUserDone_t>(21, code, d.devices, &d.score, kSyncTime); },
        [vehicles, &d](IOLCBNAction* a, const TNetArgs& args) {
            auto* r = As<IOLCBNActionUserSyncUserInfo>(a);
            ASSERT_EQ(args.size(), 3u);
            EXPECT_EQ(NetArg<const tagOLCBNUserInfo_t*>(args, 0), r->GetUserInfo());
            EXPECT_TRUE(SameBytes(r->GetUserInfo(), &d.profile, sizeof(d.profile)));
            EXPECT_EQ(NetArg<int>(args, 1), vehicles);
            EXPECT_EQ(NetArg<const tagOLCBNVehicleInfo_t*>(args, 2), r->GetVehicles());
            // With no vehicles there are no bytes to compare, and the check above only asks that
            // the entry and the getter agree on the pointer.
            if (vehicles > 0) {
                EXPECT_TRUE(SameBytes(r->GetVehicles(), d.vehicles, vehicles * sizeof(tagOLCBNVehicleInfo_t)));
            }
        },
        [vehicles, code, &d](IOLCBNAction* a) {
            auto* r = As<IOLCBNActionUserSyncUserInfo>(a);
            EXPECT_EQ(r->GetRet(), code);
            // With 1 vehicle and code 0 one device is expected, and index 1 must be null although
            // the back end passed three. With 3 vehicles and code -1 even index 0 must be null.
            int expected = code == 0 ? vehicles : 0;
            for (int i = 0; i < expected; ++i) {
                const tagOLCBNVehicleDeviceInfo_t* dev = r->GetDeviceByIdx(i);
                EXPECT_TRUE(SameBytes(dev, &d.devices[i], sizeof(d.devices[i])));
                EXPECT_NE(dev, &d.devices[i]);
            }
            EXPECT_EQ(r->GetDeviceByIdx(expected), nullptr);
            EXPECT_EQ(r->GetDeviceByIdx(-1), nullptr);
            EXPECT_EQ(r->GetSyncTime(), code == 0 ? kSyncTime : 0);
            if (code == 0) {
                ExpectScore(r->GetScoreStatus());
            } else {
                ExpectNoScore(r->GetScoreStatus());
            }
        },
    };
}

// Runs the rows one after another on the same fixture, pairing successful codes with refused ones,
// so that both result branches of a request are read.
TEST_F(CBNRequestFamilyTest, AccountRequestsRoundTrip)
{
    const tagRequestRow_t rows[] = {
        RegisterRow(2, 0),
        RegisterRow(0, 0),     // no vehicles: count 0, no array, no adapter records
        RegisterRow(2, -25),   // name taken
        LoginRow(0),
        LoginRow(-24),         // wrong password: count 0, zero profile
        LoginRow(-21),
        LogoffRow(0),
        LogoffRow(-21),
        UpdatePWRow(0),
        UpdatePWRow(-24),
        UpdatePortraitRow(0),
        UpdatePortraitRow(-1),
        GetPortraitRow(0),
        GetPortraitRow(-1),
        DynaInfoRow(0),
        DynaInfoRow(-21),
        SyncRow(3, 0),         // three vehicles: three adapter records, index 3 null
        SyncRow(1, 0),         // only as many records as vehicles were sent
        SyncRow(0, 0),
        SyncRow(3, -1),
    };
    for (const tagRequestRow_t& row : rows) {
        RunRow(row);
    }
}

TEST_F(CBNRequestFamilyTest, LogoffWithoutOnlineLoginFinishesByItself)
{
    // With the flag at 0 the logoff has nothing to tell the back end. It must still call back
    // once, with code 0 and on the logic thread, while no request entry is called.
    s_online.store(0);
    tagDelivery_t d;
    IOLCBNAction* logoff = new COLCBNActionUserLogoff;
    logoff->SetCallback(&d, &Delivered);
    AddOnLogic(logoff);
    EXPECT_EQ(d.callbacks.load(), 0);  // not within the turn that added it
    Drain();
    EXPECT_EQ(d.callbacks.load(), 1);
    EXPECT_EQ(d.ret, 0);
    EXPECT_EQ(d.thread, m_logic.GetId());
    EXPECT_EQ(RequestEntryCalls(), 0);
}

TEST_F(CBNRequestFamilyTest, LogoffAsksTheControllerByDefault)
{
    // Without a running controller nobody is logged in online.
    OLSetOnlineLoginedQuery(nullptr);
    // A precondition of this test: with a controller present the default query could give another
    // answer, and the checks below would no longer test the default.
    ASSERT_EQ(OLPeekCtrl(), nullptr);
    EXPECT_EQ(OLIsOnlineLogined(), 0);
    tagDelivery_t d;
    IOLCBNAction* logoff = new COLCBNActionUserLogoff;
    logoff->SetCallback(&d, &Delivered);
    AddOnLogic(logoff);
    Drain();
    EXPECT_EQ(d.callbacks.load(), 1);
    EXPECT_EQ(d.ret, 0);
    EXPECT_EQ(RequestEntryCalls(), 0);
}

TEST_F(CBNRequestFamilyTest, AccountResultsAreFreedWithTheRequest)
{
    // Answered but never delivered: Stop releases the requests with everything
    // they copied (LeakSanitizer checks the score records and lists).
    const tagAccountData_t& dt = Data();
    m_fake.Script<OLCBNNetLogonDone_t>(7, 0, &dt.profile, 3, dt.vehicles, &dt.score, kSyncTime);
    m_fake.Script<OLCBNNetSyncUserDone_t>(21, 0, dt.devices, &dt.score, kSyncTime);
    tagDelivery_t d;
    auto* login = new COLCBNActionUserLogin;
    login->SetParam(&dt.account);
    login->SetCallback(&d, &Delivered);
    auto* sync = new COLCBNActionUserSyncUserInfo;
    sync->SetParam(&dt.profile, 3, dt.vehicles);
    sync->SetCallback(&d, &Delivered);
    AddOnLogic(login);
    AddOnLogic(sync);
    // Stop runs on the logic thread before anything has dispatched the finished requests. Both are
    // then answered but undelivered, and the callback count below must stay 0.
    m_logic.Run([this] { m_mgr->Stop(); });
    EXPECT_EQ(d.callbacks.load(), 0);
    m_logic.Run([this] { m_mgr->Start(); });
}

}  // namespace

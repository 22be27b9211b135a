// The account's own data in "user/mgr.db": file form, save modes, pictures,
// the protected password, failed writes and damaged files.
#include <filesystem>
#include <memory>

#include "StoUserTestKit.h"
#include "online/storage/CStoCtrlUser.h"
#include "online/storage/CStoCtrlUserMyself.h"
#include "platform/keystore/CKeyStore.h"
#include "tests/systemlib/system/SafeFileDamage.h"

using namespace StoTest;

namespace {

// The fixture gives each test an account folder and a key store; what a test saves through one
// controller is read back through a later one on the same folder. The controllers hold a pointer
// to keys, so they must be gone before the fixture is.
class UserMyselfTest : public StoFixture {
protected:
    void SetUp() override
    {
        StoFixture::SetUp();
        user = UserPath();
        file = user + "user/mgr.db";
        // The key store lives under the work folder, outside the account folder, and must be open
        // before a controller is given its address.
        ASSERT_EQ(keys.Open((work + "keystore/keystore.db").c_str()), 0);
    }
    // Each call builds a new controller on the same folder, which stands for a restart. In "me =
    // Open()" the new controller is constructed before the old one is destroyed, so it can miss
    // changes still pending there; save them or reset the pointer first.
    std::unique_ptr<CStoCtrlUserMyself> Open()
    {
        return std::make_unique<CStoCtrlUserMyself>(user.c_str(), &keys);
    }
    std::string user;
    std::string file;
    CKeyStore keys;
};

} // namespace

// The file is a 16-byte head, a 1168-byte block, a 4-byte count and 1016 bytes per vehicle: 1188
// bytes with no vehicle, 2204 with one, 4236 with three.
TEST_F(UserMyselfTest, FileIsHeadBlockAndVehicles)
{
    tagOLCBNVehicleInfo_t list[3] = {Vehicle(1, "a"), Vehicle(2, "b"), Vehicle(3, "c")};
    // Each round replaces the list the round before left on disk; the last one leaves the three
    // vehicles that the reopened controller is checked against.
    for (int n : {0, 1, 3}) {
        auto me = Open();
        me->SetVehicles(n, list);
        // The size is read while the controller still exists, so SetVehicles itself must have
        // written the file and not the destructor.
        EXPECT_EQ(FileSize(file), 1188 + 1016 * n) << n;
    }
    auto me = Open();
    ASSERT_EQ(me->GetVehicleCnt(), 3);
    for (int i = 0; i < 3; ++i) {
        // The comparison covers the whole structure, so a vehicle has to come back byte for byte.
        EXPECT_EQ(std::memcmp(&me->GetVehicleAt(i)->vehicle, &list[i], sizeof(list[i])), 0);
    }
    EXPECT_NE(me->GetVehicleById(&list[1].base.vehicleId), nullptr);
    _taguuid_t unknown = Id(99);
    EXPECT_EQ(me->GetVehicleById(&unknown), nullptr);
    // Index 3 is the count itself, the first index out of range.
    EXPECT_EQ(me->GetVehicleAt(3), nullptr);
    // An unknown id gives group id 0, the same answer as for a vehicle that has no group.
    EXPECT_EQ(me->GetVehicleGroupId(&unknown), 0u);
}

// A change of the running counters is kept in memory and marks the record modified. The file is
// written only if the controller has not saved yet or if more than 240,000 ms have passed since
// its last save; the test steps the clock to both sides of that limit.
TEST_F(UserMyselfTest, DeferredChangeWaitsForTheNextSave)
{
    tagOLCBNVehicleInfo_t v = Vehicle(1);
    {
        // First save of a fresh controller: a deferred change is written at once.
        auto me = Open();
        me->AddVehicle(&v);
    }
    std::string before = ReadFile(file);
    tagOLCBNVehicleDynaInfo_t dyna{1, 2, 3, 4, 5};
    auto me = Open();
    // A part is named by its byte offset and size inside the vehicle record, so the two must
    // describe the same member.
    me->SetVehiclePartAt(0, offsetof(tagOLCBNVehicleInfo_t, dyna), &dyna, sizeof(dyna));
    EXPECT_NE(ReadFile(file), before) << "first deferred change of the controller";
    std::string first = ReadFile(file);

    dyna.odometer = 77;
    // Exactly 240,000 ms is still too early, as the limit itself counts as within the interval.
    SysTestClockAdvance(240000);
    me->SetVehiclePartAt(0, offsetof(tagOLCBNVehicleInfo_t, dyna), &dyna, sizeof(dyna));
    EXPECT_EQ(ReadFile(file), first) << "within 240,000 ms of the last save";
    EXPECT_EQ(me->IsModified(), 1);
    // One more millisecond makes 240,001, but time alone writes nothing: the save happens inside
    // the next SetVehiclePartAt.
    SysTestClockAdvance(1);
    dyna.odometer = 78;
    me->SetVehiclePartAt(0, offsetof(tagOLCBNVehicleInfo_t, dyna), &dyna, sizeof(dyna));
    EXPECT_NE(ReadFile(file), first) << "240,001 ms after the last save";

    // Pending deferred changes go out with a forced change, Pause and destruction.
    for (int way = 0; way < 3; ++way) {
        std::string saved = ReadFile(file);
        // The values 100, 101 and 102 differ from what is on disk, so each round really has
        // something pending.
        dyna.odometer = 100 + way;
        me->SetVehiclePartAt(0, offsetof(tagOLCBNVehicleInfo_t, dyna), &dyna, sizeof(dyna));
        // This makes sure the change is still waiting; if it had gone out already, the check at
        // the end of the round would prove nothing about the way under test.
        ASSERT_EQ(ReadFile(file), saved);
        if (way == 0) {
            // A forced change writes the whole record, so the waiting counters go out together
            // with the new version.
            me->SetUserDataVersion(5);
        } else if (way == 1) {
            me->Pause();
        } else {
            // Destruction has to be the last way, because the pointer is null afterwards.
            me.reset();
        }
        EXPECT_NE(ReadFile(file), saved) << way;
    }
    me = Open();
    // 102 is the value written by the destructor, and version 5 from the first round has survived
    // the two saves after it.
    EXPECT_EQ(me->GetVehicleAt(0)->vehicle.dyna.odometer, 102);
    EXPECT_EQ(me->GetUserDataVersion(), 5);
}

// A driving vehicle's counters change every second and each change marks the
// account data modified: the mark already set must not force out the file.
TEST_F(UserMyselfTest, AModifiedMarkAlreadySetForcesNoSave)
{
    tagOLCBNVehicleInfo_t v = Vehicle(1);
    auto me = Open();
    me->AddVehicle(&v);
    // Going from 0 to 1 is a real change and is written at once, so the snapshot is taken only
    // after it.
    me->SetUserInfoModified(1);
    const std::string marked = ReadFile(file);
    tagOLCBNVehicleDynaInfo_t dyna{1, 2, 3, 4, 5};
    for (int i = 0; i < 3; ++i) {
        dyna.travelTime = 10 + i;
        me->SetVehiclePartAt(0, offsetof(tagOLCBNVehicleInfo_t, dyna), &dyna, sizeof(dyna));
        me->SetUserInfoModified(1);
        // The clock is not advanced, so the counters stay deferred, and setting the mark to the
        // value it already has must not write them either.
        EXPECT_EQ(ReadFile(file), marked) << i;
    }
    EXPECT_EQ(me->IsModified(), 1);
    // Clearing the mark is a change: saved at once, with the pending counters.
    me->SetUserInfoModified(0);
    EXPECT_EQ(me->IsModified(), 0);
    me = Open();
    EXPECT_EQ(me->GetUserInfoModified(), 0);
    // The last round set 10 + 2 = 12; it reached the file only because clearing the mark saved the
    // whole record.
    EXPECT_EQ(me->GetVehicleAt(0)->vehicle.dyna.travelTime, 12);
}

// A picture survives SetVehicles only if a vehicle with the same id also has the same picture
// name. Vehicle 1 keeps "red" although it moves from index 0 to 1, vehicle 2 loses its picture by
// changing from "blue" to "green", and vehicle 3 inherits nothing by being called "red" too.
TEST_F(UserMyselfTest, ReplacingVehiclesKeepsPicturesOnlyWhereTheNameStays)
{
    auto me = Open();
    tagOLCBNVehicleInfo_t list[2] = {Vehicle(1, "red"), Vehicle(2, "blue")};
    me->SetVehicles(2, list);
    // One source serves both vehicles, so storing a picture has to leave the source file in place.
    std::string src = Source("pic.png", "PNG");
    EXPECT_EQ(me->SetVehiclePicAt(0, src.c_str()), 0);
    EXPECT_EQ(me->SetVehiclePicAt(1, src.c_str()), 0);
    // Group id and picture mark get values other than 0 here, so that the reset checked after the
    // replacement is visible.
    me->SetVehicleGroupId(&list[0].base.vehicleId, 7);
    me->SetVehiclePicModifiedById(&list[0].base.vehicleId, 1);
    ASSERT_EQ(std::string(me->GetVehicleAt(0)->picPath), user + "user/red.png");
    ASSERT_TRUE(Exists(user + "user/blue.png"));

    tagOLCBNVehicleInfo_t next[3] = {Vehicle(2, "green"), Vehicle(1, "red"), Vehicle(3, "red")};
    me->SetVehicles(3, next);
    EXPECT_EQ(std::string(me->GetVehicleAt(1)->picPath), user + "user/red.png");
    EXPECT_TRUE(Exists(user + "user/red.png"));
    EXPECT_EQ(me->GetVehicleAt(0)->picPath[0], 0);
    EXPECT_FALSE(Exists(user + "user/blue.png"));
    EXPECT_EQ(me->GetVehicleAt(2)->picPath[0], 0) << "another vehicle with the same picture name";
    for (int i = 0; i < 3; ++i) {
        // Both are reset for the vehicle that stays as well, not just for new ones.
        EXPECT_EQ(me->GetVehicleAt(i)->groupId, 0u);
        EXPECT_EQ(me->GetVehicleAt(i)->picModified, 0);
    }
    // Removal deletes the vehicle's picture.
    me->RemoveVehicleById(&next[1].base.vehicleId);
    EXPECT_FALSE(Exists(user + "user/red.png"));
    EXPECT_EQ(me->GetVehicleCnt(), 2);
}

// The portrait is stored under one fixed name, whatever the source is called. The test follows
// when that file is kept, when it is dropped and when a call must change nothing.
TEST_F(UserMyselfTest, PortraitRules)
{
    auto me = Open();
    std::string src = Source("face.png", "FACE");
    EXPECT_EQ(me->SetPortraitFile(src.c_str()), 0);
    std::string stored = user + "user/UserPicPortait.png";
    ASSERT_EQ(std::string(me->GetPortraitFile()), stored);
    EXPECT_EQ(ReadFile(stored), "FACE");
    // The modification time reveals a rewrite even if the bytes come out the same.
    long fileTime = MTimeNs(file);
    // Source and target are the same file here. Removing the target before copying would destroy
    // the portrait, so this call must do nothing at all.
    me->SetPortraitFile(stored.c_str());  // the path it already has
    EXPECT_EQ(MTimeNs(file), fileTime);
    EXPECT_EQ(me->IsModified(), 0);
    EXPECT_EQ(ReadFile(stored), "FACE");

    // Reopened: the portrait is expected in the account folder.
    me = Open();
    EXPECT_EQ(std::string(me->GetPortraitFile()), stored);

    // A new portrait name on the service drops the stored portrait; the same name keeps it.
    tagOLCBNUserInfo_t info;
    std::memset(&info, 0, sizeof(info));
    SetName(info.portraitName, 64, "p1");
    // Going from no name to "p1" is not a replacement, so the stored file stays; only the later
    // step from "p1" to "p2" drops it.
    me->SetUserInfo(&info);
    EXPECT_TRUE(Exists(stored)) << "no name before";
    me->SetUserInfo(&info);
    EXPECT_TRUE(Exists(stored));
    SetName(info.portraitName, 64, "p2");
    me->SetUserInfo(&info);
    EXPECT_FALSE(Exists(stored));
    // Without a portrait the getter returns an empty path, not null.
    EXPECT_EQ(me->GetPortraitFile()[0], 0);

    me->SetPortraitFile(src.c_str());
    ASSERT_TRUE(Exists(stored));
    me->SetPortraitFile("");
    EXPECT_FALSE(Exists(stored));
}

// For a short and a long password the test searches each file that could hold the text, then
// checks that the right account can still read it and another account cannot.
TEST_F(UserMyselfTest, PasswordIsNeverStoredInClear)
{
    const char16_t* shortPw = u"s3cr3t";
    // The 28 characters still fit the 32-character password field with their terminator.
    const char16_t* longPw = u"a-much-longer-password-28chr";
    for (const char16_t* pw : {shortPw, longPw}) {
        {
            auto me = Open();
            me->SetPassword(pw);
        }
        // The backup and the key store are searched along with the main file, as a leak into one
        // of them would count just as much.
        std::string bytes = ReadFile(file) + ReadFile(file + ".sto") + ReadFile(work + "keystore/keystore.db");
        std::u16string text(pw);
        // The password is UTF-16, so the search runs over its raw bytes, two per character: 12
        // bytes for the short one.
        std::string raw(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        EXPECT_EQ(bytes.find(raw), std::string::npos);
        // The first 8 bytes are four characters, "s3cr" for the short password, which also catches
        // text that is only partly covered.
        EXPECT_EQ(bytes.find(raw.substr(0, 8)), std::string::npos);
        auto me = Open();
        EXPECT_EQ(std::u16string(me->GetPassword()), text);
    }
    // Another account's folder cannot open this one's field.
    std::string other = UserPath("bob");
    // The data file, its .crc and its .sto backup are copied together, so that the other folder
    // gets a matching set.
    ASSERT_EQ(std::system(("mkdir -p '" + other + "user' && cp '" + file + "' '" + file + ".crc' '" + file +
                           ".sto' '" + other + "user/'")
                              .c_str()),
              0);
    {
        auto me = Open();
        me->SetPassword(shortPw);
    }
    ASSERT_EQ(std::system(("cp '" + file + "' '" + file + ".crc' '" + file + ".sto' '" + other + "user/'").c_str()),
              0);
    // Bob's controller gets the same open key store, so the folder is the only thing that differs.
    CStoCtrlUserMyself bob(other.c_str(), &keys);
    EXPECT_EQ(bob.GetPassword()[0], 0);
}

// Encode puts a plain password into the block, as a record without protection would hold it.
// Opening must accept it, keep the other fields and replace it on disk without a call to
// SetPassword.
TEST_F(UserMyselfTest, LegacyPlainPasswordIsRewrittenProtected)
{
    CStoCtrlUserMyself::CInfo info;
    std::memset(&info.block, 0, sizeof(info.block));
    SetName(info.block.password, 32, "plainpw");
    info.block.dataVersion = 3;
    std::vector<uint8_t> block;
    CStoCtrlUserMyself::Encode(info, block);
    ASSERT_EQ(StoWriteBlobFile(file.c_str(), block), 0);
    auto me = Open();
    EXPECT_EQ(std::u16string(me->GetPassword()), u"plainpw");
    EXPECT_EQ(me->GetUserDataVersion(), 3);
    std::u16string text(u"plainpw");
    std::string raw(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    EXPECT_EQ(ReadFile(file).find(raw), std::string::npos);
    // The backup has to be replaced too, or the plain text would remain on disk in the older copy.
    EXPECT_EQ(ReadFile(file + ".sto").find(raw), std::string::npos);
}

// While the file cannot be written, changes stay in memory with the modified mark set. ForceSave
// reports the failure as -1, and the next save that succeeds carries all of them.
TEST_F(UserMyselfTest, FailedWriteKeepsTheChangeAndIsRetried)
{
    auto me = Open();
    me->SetUserDataVersion(1);
    ASSERT_EQ(FileSize(file), 1188);
    BlockFile(file);
    me->SetUserDataVersion(2);
    tagOLCBNVehicleInfo_t v = Vehicle(4, "x");
    me->AddVehicle(&v);
    EXPECT_EQ(me->IsModified(), 1);
    EXPECT_EQ(me->ForceSave(), -1);
    UnblockFile(file);
    // Pause saves both changes made during the block, the version 2 and the added vehicle, as the
    // reopened controller shows.
    me->Pause();
    EXPECT_EQ(me->IsModified(), 0);
    me = Open();
    EXPECT_EQ(me->GetUserDataVersion(), 2);
    EXPECT_EQ(me->GetVehicleCnt(), 1);

    // A failed first save leaves "no save yet": the next deferred change writes at once.
    me.reset();
    BlockFile(file);
    me = Open();
    me->AddVehicle(&v);
    EXPECT_EQ(me->IsModified(), 1);
    tagOLCBNVehicleDynaInfo_t dyna{9, 9, 9, 9, 9};
    UnblockFile(file);
    // Only 5 ms pass, far below 240,000, so the save that follows can only come from the rule for
    // a controller that has not saved yet.
    SysTestClockAdvance(5);
    me->SetVehiclePartAt(0, offsetof(tagOLCBNVehicleInfo_t, dyna), &dyna, sizeof(dyna));
    EXPECT_EQ(me->IsModified(), 0);
}

// A picture name becomes part of a path, so a name with a separator, with ".." or with a control
// character is refused with -1 and leaves no path in the record.
TEST_F(UserMyselfTest, UnsafeVehiclePictureNamesHaveNoFile)
{
    auto me = Open();
    tagOLCBNVehicleInfo_t list[5] = {Vehicle(1, "../up"), Vehicle(2, "a/b"), Vehicle(3, "a\\b"),
                                     Vehicle(4, ".."), Vehicle(6, "ok")};
    // The name "ok" is replaced by a single character, which then becomes the control character,
    // so nothing valid is left in it.
    SetName(list[4].base.portraitName, 64, "x");
    list[4].base.portraitName[0] = 0x01;  // a control character
    me->SetVehicles(5, list);
    std::string src = Source("pic.png", "PNG");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(me->SetVehiclePicAt(i, src.c_str()), -1) << i;
        EXPECT_EQ(me->GetVehicleAt(i)->picPath[0], 0) << i;
    }
    // "../up" taken from the user folder would land here, one level higher.
    EXPECT_FALSE(Exists(UserPath() + "up.png"));
    EXPECT_FALSE(Exists(user + "user/a"));
    // A return of 0 therefore does not prove that a picture was stored; only a refused name or a
    // failure gives -1.
    EXPECT_EQ(me->SetVehiclePicAt(9, src.c_str()), 0) << "bad index changes nothing";
}

// A picture chosen on the phone has no cloud name until it is uploaded; it is
// kept under a name made of the vehicle id, one file per vehicle.
TEST_F(UserMyselfTest, PicturesOfVehiclesWithoutACloudNameAreKeptPerVehicle)
{
    auto me = Open();
    tagOLCBNVehicleInfo_t list[2] = {Vehicle(1), Vehicle(2)};
    me->SetVehicles(2, list);
    std::string red = Source("red.png", "RED");
    std::string blue = Source("blue.png", "BLUE");
    ASSERT_EQ(me->SetVehiclePicAt(0, red.c_str()), 0);
    ASSERT_EQ(me->SetVehiclePicAt(1, blue.c_str()), 0);
    std::string first = me->GetVehicleAt(0)->picPath;
    std::string second = me->GetVehicleAt(1)->picPath;
    // The buffer has room for 32 characters and the terminator.
    char id[33];
    SysUuidToStr(&list[0].base.vehicleId, id);
    EXPECT_EQ(first, user + "user/vehicle_local_" + id + ".png");
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadFile(first), "RED");
    EXPECT_EQ(ReadFile(second), "BLUE");
    // The first controller is gone before the next one opens, so the path has to be found again
    // from what is on disk.
    me.reset();
    me = Open();
    EXPECT_EQ(std::string(me->GetVehicleAt(0)->picPath), first);
    EXPECT_EQ(ReadFile(first), "RED");
}

// Decode is all or nothing: on damaged bytes it returns -20 and leaves neither vehicles nor block
// fields behind, even where the front part was readable.
TEST_F(UserMyselfTest, DamagedFilesLeaveTheRecordEmpty)
{
    CStoCtrlUserMyself::CInfo info;
    std::memset(&info.block, 0, sizeof(info.block));
    info.block.dataVersion = 9;
    tagOLCBNVehicleInfo_t v = Vehicle(1, "a");
    CStoCtrlUserMyself::CInfo::tagVehicleInfo_t rec;
    std::memset(&rec, 0, sizeof(rec));
    rec.vehicle = v;
    info.vehicles.InsertItem(0, rec);
    std::vector<uint8_t> good;
    CStoCtrlUserMyself::Encode(info, good);
    // The encoded bytes have no file head: 1168 bytes of block and 4 of count make 1172, followed
    // by one vehicle.
    ASSERT_EQ(good.size(), 1172u + 1016u);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The count sits right behind the block, at offset 1168. A count of 2 would need 1172 + 2032 =
    // 3204 bytes, but only 2188 are there.
    auto withCount = [&](uint32_t n) {
        std::vector<uint8_t> b = good;
        std::memcpy(b.data() + 1168, &n, 4);
        return b;
    };
    std::vector<Case> cases = {
        {"count past the end", withCount(2)},
        {"huge count", withCount(0xFFFFFFFFu)},
        {"truncated block", std::vector<uint8_t>(good.begin(), good.begin() + 1000)},
        {"no count", std::vector<uint8_t>(good.begin(), good.begin() + 1168)},
    };
    for (const Case& c : cases) {
        CStoCtrlUserMyself::CInfo out;
        EXPECT_EQ(CStoCtrlUserMyself::Decode(c.bytes.data(), c.bytes.size(), out), -20) << c.what;
        EXPECT_EQ(out.vehicles.GetCount(), 0) << c.what;
        EXPECT_EQ(out.block.dataVersion, 0) << c.what;
    }
    // Through the file: version 2 refused, a damaged file without backup gives
    // the empty record.
    ASSERT_EQ(StoWriteBlobFile(file.c_str(), withCount(5)), 0);
    // The file itself was written properly with a wrong count inside, so the refusal has to come
    // from Decode.
    EXPECT_EQ(Open()->GetVehicleCnt(), 0);
    ASSERT_EQ(StoWriteBlobFile(file.c_str(), good), 0);
    std::string bytes = ReadFile(file);
    bytes[0] = 2;
    WriteFile(file, bytes);
    // Without this the record could be read from the backup, and the refusal of the main file
    // would not show.
    std::remove((file + ".sto").c_str());
    auto me = Open();
    EXPECT_EQ(me->GetVehicleCnt(), 0);
    EXPECT_EQ(me->GetUserDataVersion(), 0);
}

// A damaged account record (bytes 4-15 flipped, both copies, a folder in its
// place) is read from its backup where there is one; without a readable copy
// the record says so (not "no vehicles"), and nothing is saved over it until
// the whole vehicle list is given again.
TEST_F(UserMyselfTest, DamagedRecordIsNeverTakenForAnEmptyAccount)
{
    tagOLCBNVehicleInfo_t list[2] = {Vehicle(1, "a"), Vehicle(2, "b")};
    // The temporary controller is destroyed at the end of this statement, so the three files
    // copied below are final.
    Open()->SetVehicles(2, list);
    const std::string good = ReadFile(file);
    const std::string goodBackup = ReadFile(file + ".sto");
    const std::string goodCrc = ReadFile(file + ".crc");
    for (kvtest::Damage d : kvtest::AllDamage()) {
        SCOPED_TRACE(kvtest::DamageName(d));
        std::error_code ec;
        // The damage of the round before may have left a folder at this path, which has to go
        // before a file can be written there.
        std::filesystem::remove_all(file, ec);
        WriteFile(file, good);
        WriteFile(file + ".sto", goodBackup);
        WriteFile(file + ".crc", goodCrc);
        kvtest::DamageFile(file, d);
        // In these two cases the backup can still be read; in the others no copy is left, so the
        // record must report damage.
        const bool readable = d == kvtest::Damage::HeadFlip || d == kvtest::Damage::Folder;
        {
            auto me = Open();
            EXPECT_EQ(me->IsDamaged(), readable ? 0 : 1);
            EXPECT_EQ(me->GetVehicleCnt(), readable ? 2 : 0);
            // With a damaged record this change must not reach the disk, neither now nor when the
            // controller is destroyed at the end of the block.
            me->SetUserDataVersion(77);  // a change that would be saved
        }
        if (!readable) {
            // Not saved over: a later start still finds the damage, not an
            // empty account.
            auto me = Open();
            EXPECT_EQ(me->IsDamaged(), 1);
            // The cloud's whole list makes the record whole again.
            me->SetVehicles(2, list);
            EXPECT_EQ(me->IsDamaged(), 0);
        }
    }
}

// Seeds of the user-storage fuzz targets, written by the product's own
// writers: every seed is a real file that its reader accepts. With
// KV_WRITE_FUZZ_SEEDS set to the repository root they are also saved under
// fuzz/corpus/.
#include <filesystem>
#include <fstream>

#include "StoUserTestKit.h"
#include "online/storage/CStoCtrlUser.h"
#include "online/storage/StoBlobFile.h"

using namespace StoTest;

namespace {

// Takes one CStoCtrlUser through vehicles, notifications, a group and its bulletins, and after
// each stage reads the file on disk, has StoParseBlob accept it and passes it to Save. The stages
// share a controller and an account folder, so their order matters: user/mgr.db is captured once
// before and once after the vehicles are set. Save does nothing while the environment variable is
// unset or empty.
void Save(const std::string& target, const std::string& name, const std::string& bytes)
{
    const char* root = std::getenv("KV_WRITE_FUZZ_SEEDS");
    if (root == nullptr || root[0] == 0) {
        return;
    }
    std::string dir = std::string(root) + "/fuzz/corpus/" + target;
    std::filesystem::create_directories(dir);
    std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file must be accepted; saved with the selector byte in front (if any).
void Seed(const std::string& target, const std::string& name, const std::string& file, int selector = -1)
{
    std::string bytes = ReadFile(file);
    ASSERT_FALSE(bytes.empty()) << file;
    std::vector<uint8_t> block;
    ASSERT_EQ(StoParseBlob(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), block), 0);
    // Zero is a real selector, so the default of -1 stands for a file saved without a prefix. The
    // parser above has already seen the bytes without it.
    Save(target, name, selector >= 0 ? std::string(1, static_cast<char>(selector)) + bytes : bytes);
}

class StoUserFuzzSeedTest : public StoFixture {};

} // namespace

TEST_F(StoUserFuzzSeedTest, UserDataNotifyAndGroupSeeds)
{
    const std::string user = UserPath();
    CStoCtrlUser ctrl(user.c_str(), nullptr);
    ctrl.SetUserDataVersion(1);
    Seed("fuzz_sto_user_data", "no_vehicles", user + "user/mgr.db");
    tagOLCBNVehicleInfo_t list[2] = {Vehicle(1, "red"), Vehicle(2, "blue")};
    ctrl.SetVehicles(2, list);
    std::string src = Source("p.png", "P");
    ctrl.SetVehiclePicAt(0, src.c_str());
    ctrl.SetPortraitFile(src.c_str());
    ctrl.EnterBGRun();
    Seed("fuzz_sto_user_data", "two_vehicles", user + "user/mgr.db");

    tagOLNotify_t n[2];
    std::memset(n, 0, sizeof(n));
    char16_t pics[2][64] = {u"one", u"two"};
    n[0].id = 1;
    n[0].picCount = 2;
    // The record points into the local array, which must outlive AddNotifies. The second
    // notification keeps the null pointer and zero count from the memset.
    n[0].pictures = pics;
    n[1].id = 2;
    n[1].readed = 1;
    SetName(n[1].title, 32, "hello");
    ctrl.AddNotifies(2, n);
    // The id and name must match a notification added above: id 1 lists the picture "one".
    ctrl.SetNotifyPic(1, u"one", src.c_str());
    Seed("fuzz_sto_notify", "index", user + "user/notify/notify.db", 0);
    Seed("fuzz_sto_notify", "section", user + "user/notify/section1/mgr.db", 1);

    tagOLCBNSPGroup_t g;
    std::memset(&g, 0, sizeof(g));
    g.providerId = 3;
    SetName(g.logoName, 64, "logo");
    tagOLCBNSPHotline_t hot[1] = {};
    tagOLCBNSPMember_t mem[2] = {};
    SetName(mem[0].portraitName, 64, "ann");
    g.hotlineCount = 1;
    g.hotlines = hot;
    g.memberCount = 2;
    g.members = mem;
    _taguuid_t v = Id(1);
    ctrl.SetGroup(&v, &g);
    // Index 0 is the member whose portrait name was set to "ann"; the other has an empty name.
    ctrl.SetMemberPic(&v, 0, src.c_str());
    std::string groupDir = user + "user/vehicle_group_" + IdText(v) + "/";
    Seed("fuzz_sto_group", "group", groupDir + "mgr.db", 0);
    tagOLCBNSPBulletin_t b[1];
    std::memset(b, 0, sizeof(b));
    char16_t name[64] = u"shot";
    char16_t* names[1] = {name};
    b[0].pictureCount = 1;
    b[0].pictures = names;
    const char* paths0[1] = {src.c_str()};
    // The outer index is the bulletin and the inner one its picture, so paths[0][0] belongs to
    // "shot".
    const char* const* paths[1] = {paths0};
    ctrl.SetBulletinSearchRet(&v, 1, 2, 3, 1, b, paths);
    Seed("fuzz_sto_group", "bulletins", groupDir + "bulletins/bulletins.db", 1);
}

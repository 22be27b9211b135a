// The group loader over the real user storage, the cloud played turn by turn:
// a provider stored with its logo and staff photos, bounded retries of logos,
// photos and failing vehicles, a vehicle the cloud knows no provider for,
// offline logins and accounts without vehicles, a vehicle added after the
// opening through the account information, hostile picture ids.
#include "tests/online/accounts/GroupTestKit.h"

#include "core/dashboard/Obd2CoreCtrl.h"
#include "online/accounts/COLAccountDataStoreSto.h"
#include "online/accounts/IOLAccountDataStore.h"
#include "tests/core/dashboard/DashboardTestKit.h"

namespace {

using namespace GroupTest;

class GroupLoaderTest : public Fixture {
protected:
    COLWorkerUserGroupLoader* Loader() { return Group()->GetLoader(); }
    uint32_t ProviderOf(const _taguuid_t& v)
    {
        uint32_t id = 0xFFFF;
        EXPECT_EQ(GroupIF()->HasSPByVehicle(&v, &id), 0);
        return id;
    }
};

TEST_F(GroupLoaderTest, AProviderIsStoredWithItsLogoAndStaffPhotosThenTheNextVehicleIsAsked)
{
    CGroup a(501, u"logo-1", {u"photo-0", u"", u"photo-2"});
    m_fake.Script<OLCBNNetSearchMyGroupsDone_t>(kSearchGroups, 0, &a.group);
    Stage(u"logo-1", "LOGO");
    Stage(u"photo-0", "P0");
    Stage(u"photo-2", "P2");
    Open(1);
    Turn();  // group of A asked and answered
    EXPECT_EQ(NewCalls(kSearchGroups), 1);
    Turn();  // group stored; logo asked
    EXPECT_EQ(NewCalls(kLogo), 1);
    Turn(2);  // photos of members 0 and 2 (member 1 has none)
    EXPECT_EQ(NewCalls(kPhoto), 2);
    m_fake.ScriptCode(kSearchGroups, -17);
    Turn(3);
    EXPECT_EQ(NewCalls(kSearchGroups), 1) << "vehicle B asked once";
    EXPECT_EQ(Loader()->GetState(), COLWorkerUserGroupLoader::kDone);

    EXPECT_EQ(ProviderOf(m_a), 501u);
    tagOLSPGroup_t sp{};
    ASSERT_EQ(GroupIF()->GetSPByVehicle(&m_a, &sp), 0);
    EXPECT_EQ(sp.providerId, 501u);
    EXPECT_EQ(std::u16string(sp.name), u"Workshop");
    ASSERT_EQ(sp.hotlineCount, 1);
    EXPECT_EQ(std::u16string(sp.hotlines[0].phone), u"110");
    ASSERT_EQ(sp.memberCount, 3);
    EXPECT_NE(std::string(sp.logoPath), "");
    EXPECT_NE(std::string(sp.members[0].photoPath), "");
    EXPECT_EQ(std::string(sp.members[1].photoPath), "");
    EXPECT_NE(std::string(sp.members[2].photoPath), "");
    std::ifstream logo(sp.logoPath);
    std::string bytes((std::istreambuf_iterator<char>(logo)), {});
    EXPECT_EQ(bytes, "LOGO") << "the stored logo is the downloaded file";
    EXPECT_EQ(std::string(sp.logoPath).find("logic_net"), std::string::npos) << "kept in the account, not the staging";
    OLFreeSPGroup(&sp);
    EXPECT_EQ(ProviderOf(m_b), 0u);
    EXPECT_EQ(GroupIF()->GetSPByVehicle(&m_b, &sp), -17);
}

TEST_F(GroupLoaderTest, ALogoIsAskedAtMostSixTimesAndAPhotoSeven)
{
    CGroup a(501, u"logo-1", {u"photo-0"});
    m_fake.Script<OLCBNNetSearchMyGroupsDone_t>(kSearchGroups, 0, &a.group);
    m_fake.ScriptCode(kLogo, -5);
    m_fake.ScriptCode(kPhoto, -5);
    tagOLCBNVehicleInfo_t only{};
    only.base.vehicleId = m_a;
    m_user->SetVehicles(1, &only);
    Open(1);
    Turn(40);
    EXPECT_EQ(Calls(kLogo), 6);
    EXPECT_EQ(Calls(kPhoto), 7);
    EXPECT_EQ(Calls(kSearchGroups), 1);
    EXPECT_EQ(Loader()->GetState(), COLWorkerUserGroupLoader::kDone);
    tagOLSPGroup_t sp{};
    ASSERT_EQ(GroupIF()->GetSPByVehicle(&m_a, &sp), 0);
    EXPECT_EQ(std::string(sp.logoPath), "") << "a skipped logo leaves no path";
    OLFreeSPGroup(&sp);
}

TEST_F(GroupLoaderTest, AFailingVehicleIsAskedSixTimesThenTheNextOneIsReached)
{
    m_fake.ScriptCode(kSearchGroups, -5);
    Open(1);
    Turn(6);
    EXPECT_EQ(Calls(kSearchGroups), 6);
    EXPECT_EQ(Loader()->GetVehicleIndex(), 0);
    CGroup b(777, u"", {});
    m_fake.Script<OLCBNNetSearchMyGroupsDone_t>(kSearchGroups, 0, &b.group);
    Turn(3);
    EXPECT_EQ(Loader()->GetVehicleIndex(), 1) << "the sixth failure moved on to vehicle B";
    EXPECT_EQ(ProviderOf(m_b), 777u);
    EXPECT_EQ(Loader()->GetState(), COLWorkerUserGroupLoader::kDone);
    Turn(10);
    EXPECT_EQ(Calls(kSearchGroups), 7) << "done means done";
}

TEST_F(GroupLoaderTest, NoProviderOnTheCloudDropsTheStoredGroup)
{
    StoreGroup(m_a, 42);
    ASSERT_EQ(m_user->HasVehicleGroup(&m_a), 1);
    m_fake.ScriptCode(kSearchGroups, -17);
    Open(1);
    Turn(4);
    EXPECT_EQ(ProviderOf(m_a), 0u);
    tagOLSPGroup_t sp{};
    EXPECT_EQ(GroupIF()->GetSPByVehicle(&m_a, &sp), -17);
}

TEST_F(GroupLoaderTest, OfflineOrWithoutVehiclesNothingIsAskedAndStoredGroupsStillRead)
{
    StoreGroup(m_a, 42);
    Open(0);
    Turn(10);
    EXPECT_EQ(Calls(kSearchGroups), 0);
    EXPECT_EQ(ProviderOf(m_a), 42u);
    tagOLSPGroup_t sp{};
    ASSERT_EQ(GroupIF()->GetSPByVehicle(&m_a, &sp), 0);
    EXPECT_EQ(sp.providerId, 42u);
    OLFreeSPGroup(&sp);

    // Going online starts the loader.
    m_fake.ScriptCode(kSearchGroups, -17);
    GoOnline();
    Turn(4);
    EXPECT_EQ(Calls(kSearchGroups), 2);

    Close();
    m_user->SetVehicles(0, nullptr);
    Open(1);
    Turn(10);
    EXPECT_EQ(Calls(kSearchGroups), 2) << "an account without vehicles asks nothing";
    EXPECT_EQ(Loader()->GetState(), COLWorkerUserGroupLoader::kDone);
}

// The account information opened beside the group manager, over the same
// user storage and a vehicle core of its own, so that a vehicle joins the
// account as the vehicle list adds one: through the account information,
// whose core makes the vehicle's id.
class GroupLoaderWithAccountInfo : public GroupLoaderTest {
protected:
    void SetUp() override
    {
        GroupLoaderTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_store = std::make_unique<COLAccountDataStoreSto>(m_user);
        s_store = m_store.get();
        OLSetAccountDataStoreSource([] { return s_store; });
        const std::string cfg = DashTest::WriteCoreConfig(m_dir + "/");
        std::filesystem::create_directories(m_dir + "/core/alice/");
        m_core = Obd2Core::CreateObd2CoreCtrl(cfg.c_str(), 0, (m_dir + "/core/alice/").c_str());
        ASSERT_NE(m_core, nullptr);
        m_logic.Run([this] { m_mgrUser->GetInfo()->SetCoreCtrl(m_core); });
    }
    void TearDown() override
    {
        m_logic.Run([this] { m_mgrUser.reset(); });
        OLSetAccountDataStoreSource(nullptr);
        s_store = nullptr;
        m_store.reset();
        if (m_core != nullptr) {
            Obd2Core::ReleaseObd2CoreCtrl(m_core);
        }
        GroupLoaderTest::TearDown();
    }
    // A vehicle added on the caller's thread, as the facade adds one; its id.
    _taguuid_t AddVehicle()
    {
        tagOLVehicleInfo_t vehicle{};
        EXPECT_EQ(m_mgrUser->GetUserInfoMgr()->AddVehicle(&vehicle), 0);
        EXPECT_NE(m_user->GetVehicleById(&vehicle.id), nullptr) << "the added vehicle is not the account's";
        return vehicle.id;
    }

    static inline IOLAccountDataStore* s_store = nullptr;
    std::unique_ptr<COLAccountDataStoreSto> m_store;
    Obd2Core::CControl* m_core = nullptr;
};

// A vehicle added after the login has opened the managers (from the vehicle
// list) is not in the list the loader copied then, and must be looked up all
// the same: whether the loader had finished, was still waiting on another
// vehicle's answer, or was offline then.
TEST_F(GroupLoaderWithAccountInfo, AVehicleAddedAfterTheOpeningHasItsProviderLookedUp)
{
    CGroup provider(888, u"", {});
    m_fake.Script<OLCBNNetSearchMyGroupsDone_t>(kSearchGroups, 0, &provider.group);

    // Finished: the account had no vehicles when it opened online.
    m_user->SetVehicles(0, nullptr);
    Open(1);
    Turn(3);
    ASSERT_EQ(Loader()->GetState(), COLWorkerUserGroupLoader::kDone);
    ASSERT_EQ(Calls(kSearchGroups), 0);
    const _taguuid_t first = AddVehicle();
    Turn(3);
    EXPECT_EQ(Calls(kSearchGroups), 1);
    EXPECT_EQ(ProviderOf(first), 888u) << "the vehicle added after the opening has no provider";
    m_logic.Run([&] { m_mgrUser->OnVehicleAdded(&first); });
    Turn(3);
    EXPECT_EQ(Calls(kSearchGroups), 1) << "a vehicle the loader has met is not asked again";

    // Waiting: the answer for B is held while another vehicle joins; it is
    // asked after B.
    Close();
    tagOLCBNVehicleInfo_t onlyB{};
    onlyB.base.vehicleId = m_b;
    m_user->SetVehicles(1, &onlyB);
    m_fake.SetMode(kSearchGroups, EFakeNetMode::kLater);
    Open(1);
    Turn();
    ASSERT_EQ(Calls(kSearchGroups), 2);
    const _taguuid_t joined = AddVehicle();
    m_fake.SetMode(kSearchGroups, EFakeNetMode::kNow);
    m_fake.CompleteHeld();
    Turn(4);
    EXPECT_EQ(Calls(kSearchGroups), 3);
    EXPECT_EQ(ProviderOf(m_b), 888u);
    EXPECT_EQ(ProviderOf(joined), 888u) << "the vehicle added while another was asked has no provider";

    // Offline: the vehicle waits for the manager to go online.
    Close();
    m_user->SetVehicles(0, nullptr);
    Open(0);
    const _taguuid_t offline = AddVehicle();
    Turn(3);
    EXPECT_EQ(Calls(kSearchGroups), 3) << "nothing is asked offline";
    GoOnline();
    Turn(3);
    EXPECT_EQ(Calls(kSearchGroups), 4) << "going online did not take the added vehicle along";
    EXPECT_EQ(ProviderOf(offline), 888u);
}

TEST_F(GroupLoaderTest, VehiclesOutsideTheAccountAndMissingPointersAreRefused)
{
    Open(0);
    _taguuid_t stranger = Uuid(0x77);
    uint32_t id = 5;
    tagOLSPGroup_t sp{};
    EXPECT_EQ(GroupIF()->HasSPByVehicle(&stranger, &id), -17);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(GroupIF()->GetSPByVehicle(&stranger, &sp), -17);
    EXPECT_EQ(GroupIF()->HasSPByVehicle(nullptr, &id), -4);
    EXPECT_EQ(GroupIF()->HasSPByVehicle(&m_a, nullptr), -4);
    EXPECT_EQ(GroupIF()->GetSPByVehicle(&m_a, nullptr), -4);
    Close();
    EXPECT_EQ(GroupIF()->HasSPByVehicle(&m_a, &id), -1);
}

TEST_F(GroupLoaderTest, PictureIdsFromTheCloudNeverLeaveTheStagingFolder)
{
    CGroup a(501, u"../../../../escape", {u"..", u"a/b"});
    m_fake.Script<OLCBNNetSearchMyGroupsDone_t>(kSearchGroups, 0, &a.group);
    // Held downloads keep their requests (and the path they carry) alive
    // until the path has been looked at.
    m_fake.SetMode(kLogo, EFakeNetMode::kLater);
    m_fake.SetMode(kPhoto, EFakeNetMode::kLater);
    Open(1);
    char root[512];
    ASSERT_EQ(OLNetGetUserPicPath(root), 0);
    int pictures = 0;
    size_t seen = 0;
    for (int turn = 0; turn < 10; ++turn) {
        Turn();
        std::vector<tagFakeNetCall_t> calls = m_fake.Calls();
        for (; seen < calls.size(); ++seen) {
            const tagFakeNetCall_t& call = calls[seen];
            if (call.entry == kLogo || call.entry == kPhoto) {
                std::string path = std::any_cast<const char*>(call.args[1]);
                EXPECT_EQ(path.rfind(root, 0), 0u) << path;
                EXPECT_EQ(path.find('/', std::string(root).size()), std::string::npos) << path;
                EXPECT_EQ(path.find(".."), std::string::npos) << path;
                ++pictures;
            }
        }
        m_fake.CompleteHeld();
    }
    EXPECT_GE(pictures, 3) << "a logo and two photos per vehicle";
}

}  // namespace

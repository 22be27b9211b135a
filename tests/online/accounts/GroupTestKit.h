#pragma once
// The account's notification and service-provider managers inside a real user
// manager, over the real user storage of an open account "alice" with two
// vehicles, the cloud played by the scripted network table (entries 54-64 are
// the group kinds 0x70001-0x7000b) and the settable clock. Turn() is one turn
// of the logic thread: deliver finished requests, then step the managers.
#include <fstream>
#include <string>
#include <vector>

#include "online/accounts/COLMgrUser.h"
#include "online/accounts/OLSafeFileName.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/core/IOLIFSink.h"
#include "online/core/net/OLCBNRecordHelpers.h"
#include "tests/online/accounts/SessionTestKit.h"

namespace GroupTest {

enum {
    kSearchGroups = 54, kLogo = 55, kPhoto = 56, kBulletins = 57, kBulletinPic = 58,
    kCommitMaintain = 59, kCommitRepair = 60, kCommitSuccor = 61,
    kQueryMaintain = 62, kQueryRepair = 63, kQuerySuccor = 64,
};

inline _taguuid_t Uuid(uint8_t tag)
{
    _taguuid_t id{};
    SysMemSet(&id, tag, sizeof(id));
    return id;
}

// Records every callback of a search.
class CSearchSink final : public IOLIFSearchSink {
public:
    void OnFinished(int result) override { finished.push_back(result); }
    void OnPicUpdate(int index, int allFinished) override { pictures.push_back({index, allFinished}); }
    std::vector<int> finished;
    std::vector<std::pair<int, int>> pictures;
};

class CSink final : public IOLIFSink {
public:
    void OnFinished(int result) override { finished.push_back(result); }
    void OnStep(int, int) override {}
    std::vector<int> finished;
};

// A cloud group with texts; its arrays live in the object.
struct CGroup {
    tagOLCBNSPGroup_t group{};
    std::vector<tagOLCBNSPHotline_t> hotlines;
    std::vector<tagOLCBNSPMember_t> members;
    CGroup(int providerId, const char16_t* logo, std::vector<const char16_t*> photos)
    {
        group.providerId = providerId;
        group.providerType = 3;
        group.longitude = 11600000;
        group.latitude = 3990000;
        OLCopyName(group.name, 64, u"Workshop");
        OLCopyName(group.logoName, 64, logo);
        hotlines.resize(1);
        OLCopyName(hotlines[0].name, 32, u"desk");
        OLCopyName(hotlines[0].phone, 32, u"110");
        for (const char16_t* photo : photos) {
            tagOLCBNSPMember_t m{};
            OLCopyName(m.name, 64, u"staff");
            OLCopyName(m.portraitName, 64, photo);
            members.push_back(m);
        }
        group.hotlineCount = 1;
        group.hotlines = hotlines.data();
        group.memberCount = static_cast<int32_t>(members.size());
        group.members = members.data();
    }
};

class Fixture : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        ASSERT_EQ(m_sto->OpenUser(u"alice"), 0);
        m_user = m_sto->GetStoCtrlUser();
        ASSERT_NE(m_user, nullptr);
        m_a = Uuid(0xA1);
        m_b = Uuid(0xB2);
        tagOLCBNVehicleInfo_t vehicles[2]{};
        vehicles[0].base.vehicleId = m_a;
        vehicles[1].base.vehicleId = m_b;
        m_user->SetVehicles(2, vehicles);
        m_logic.Run([this] {
            m_mgrUser = std::make_unique<COLMgrUser>();
            m_mgrUser->GetNotify()->SetUserStorage(m_user, u"alice");
            m_mgrUser->GetGroup()->SetUserStorage(m_user, u"alice");
        });
    }
    void TearDown() override
    {
        m_logic.Run([this] { m_mgrUser.reset(); });
        m_sto->CloseUser();
        SessionTest::TearDown();
    }
    void Open(int online)
    {
        m_logic.Run([&] { ASSERT_EQ(m_mgrUser->Open(online, nullptr), 0); });
    }
    void Close()
    {
        m_logic.Run([&] { m_mgrUser->Close(); });
    }
    void GoOnline()
    {
        m_logic.Run([&] { ASSERT_EQ(m_mgrUser->SetOnline(nullptr), 0); });
    }
    void Turn(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            m_logic.Run([this] {
                m_mgr->DispatchFinished();
                m_mgrUser->Run();
            });
        }
    }
    COLMgrUserGroup* Group() { return m_mgrUser->GetGroup(); }
    IOLIFUserGroupMgr* GroupIF() { return m_mgrUser->GetUserGroupMgr(); }
    IOLIFUserNotifyMgr* NotifyIF() { return m_mgrUser->GetUserNotifyMgr(); }

    // The staging file a download of this picture id writes, with some bytes
    // in it, as the cloud client leaves it.
    std::string Stage(const char16_t* id, const std::string& bytes = "PNG")
    {
        char path[512];
        EXPECT_EQ(OLUserPortraitStagingFile(id, path), 0);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Stores a group for a vehicle as the loader would.
    void StoreGroup(const _taguuid_t& vehicle, int providerId)
    {
        CGroup g(providerId, u"", {});
        m_user->SetGroup(&vehicle, &g.group);
    }
    // Calls of one entry made since the last call of this function.
    int NewCalls(int entry)
    {
        int now = Calls(entry);
        int fresh = now - m_seen[entry];
        m_seen[entry] = now;
        return fresh;
    }
    // The recorded arguments of the last call of an entry.
    std::vector<uintptr_t> LastWords(int entry)
    {
        std::vector<uintptr_t> words;
        for (const tagFakeNetCall_t& call : m_fake.Calls()) {
            if (call.entry == entry) {
                words = call.words;
            }
        }
        return words;
    }

    IOLCBSMgrSinkUser* m_user = nullptr;
    std::unique_ptr<COLMgrUser> m_mgrUser;
    _taguuid_t m_a{};
    _taguuid_t m_b{};
    int m_seen[80] = {};
};

}  // namespace GroupTest

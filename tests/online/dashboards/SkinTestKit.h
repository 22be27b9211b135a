/*
 * Drives the skin managers step by step, so that a test decides when anything moves. A test seeds
 * the store if it needs shared skins, then calls OpenSkins, which builds both managers on alice's
 * core. Work then advances in turns: SkinTurn hands over finished network actions and runs the
 * skin manager once, and SearchAll and Download repeat it until the state or the sink shows the
 * end. Both leave their search or download open, so ending it is up to the test.
 */
#pragma once
// The skin managers of "alice" on a real core and account storage, with the
// demo back end's skin store seeded by the test: skins made by a scratch core
// ("bob"), packed into the store's unit files, listed as shared with their
// pictures.
#include "core/dashboard/IVISkin.h"
#include "core/dashboard/IVISkinCtrl.h"
#include "online/core/demo/TDemoNetUnitDataMgr.h"
#include "online/dashboards/COLMgrVISkin.h"
#include "online/dashboards/COLMgrVIVehicleSkin.h"
#include "tests/online/dashboards/VIUnitTestKit.h"
#include "tests/WaitKit.h"

namespace SkinTest {

using namespace VITest;

inline bool Same(const _taguuid_t& a, const _taguuid_t& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

class SkinFixture : public VIUnitTest {
protected:
    // The managers were given alice's core and the storage, so they must go before the base class
    // takes those down. Resetting is harmless in a test that never opened them.
    void TearDown() override
    {
        m_logic.Run([this] {
            m_skins.reset();
            m_lists.reset();
        });
        VIUnitTest::TearDown();
    }
    static Obd2Core::IVISkinCtrl* SkinCtrl(CAccountCore& account)
    {
        Obd2Core::IVISkinCtrl* ctrl = nullptr;
        account.core->GetVISkinCtrl(&ctrl);
        return ctrl;
    }
    // A new listed skin of the account at position 0; its id.
    static _taguuid_t AddSkin(Obd2Core::IVISkinCtrl* ctrl, const std::u16string& title)
    {
        Obd2Core::IUnitBase* base = nullptr;
        EXPECT_EQ(ctrl->CreateUnit(1, &base), 0);
        base->SetTitle(title.c_str());
        // Position 0 puts the newest skin first: adding A and then B lists B, A.
        EXPECT_EQ(ctrl->AddUnit(0, base), 0);
        _taguuid_t id{};
        base->GetUuid(&id);
        base->Release();
        return id;
    }
    // Seeds the demo's shared skins (titles in list order, a picture where
    // the flag is set); their ids.
    std::vector<_taguuid_t> SeedDemoSkins(const std::vector<std::string>& titles, const std::vector<bool>& pics)
    {
        // Opened on first use, so a test without shared skins never starts the second core, and
        // repeated seeding shares one.
        if (m_bob.core == nullptr) m_bob.Open(m_root, "bob");
        Obd2Core::IVISkinCtrl* bob = SkinCtrl(m_bob);
        char listFile[512] = {};
        EXPECT_EQ(m_demo->GetUnitListFile(0, listFile), 0);
        TDemoNetUnitDataMgr<tagOLCBNUnitIdxWithPic_t> list;
        // Loaded before adding, so that records already in the list survive the save below.
        list.Load(listFile);
        std::vector<_taguuid_t> ids;
        for (size_t i = 0; i < titles.size(); ++i) {
            const _taguuid_t id = AddSkin(bob, U(titles[i].c_str()));
            ids.push_back(id);
            char unitFile[512] = {};
            EXPECT_EQ(m_demo->GetUnitFile(0, &id, unitFile), 0);
            // The folder has to exist before the core packs the skin into a file there.
            std::filesystem::create_directories(std::filesystem::path(unitFile).parent_path());
            Obd2Core::IUnitBase* skin = nullptr;
            EXPECT_EQ(bob->GetUnitByUuid(id, &skin), 0);
            Obd2Core::tagDataPack_t pack{};
            pack.isFile = 1;
            SysStrCpy(pack.path, sizeof(pack.path), unitFile);
            EXPECT_EQ(bob->PackUnit(&pack, skin), 0);
            skin->Release();
            tagOLCBNUnitIdxWithPic_t rec{};
            rec.unitId = id;
            const std::u16string t = U(titles[i].c_str());
            // The record was zeroed, so a title shorter than the field stays terminated. The copy
            // itself checks no length; keep titles short.
            std::copy(t.begin(), t.end(), rec.title);
            rec.version = 1;
            // Flags may be fewer than titles; a skin without one gets an empty picture name and so
            // no picture.
            if (i < pics.size() && pics[i]) {
                const std::u16string name = U(("skinpic" + std::to_string(i)).c_str());
                std::copy(name.begin(), name.end(), rec.picName);
                char picFile[512] = {};
                EXPECT_EQ(m_demo->GetUnitPicFile(0, rec.picName, picFile), 0);
                WriteBytes(picFile, "png-" + titles[i]);
            }
            EXPECT_EQ(list.AddUnit(rec), 1);
            // The record just added is the last one; the flag is set on the stored record, not on
            // the local copy.
            list.At(list.GetCount() - 1).shared = 1;
        }
        std::filesystem::create_directories(std::filesystem::path(listFile).parent_path());
        EXPECT_EQ(list.Save(listFile), 1) << "1: written";
        return ids;
    }
    // Takes every shared skin out of the demo's store.
    void UnshareDemoSkins()
    {
        char listFile[512] = {};
        m_demo->GetUnitListFile(0, listFile);
        TDemoNetUnitDataMgr<tagOLCBNUnitIdxWithPic_t> list;
        list.Load(listFile);
        for (int i = 0; i < list.GetCount(); ++i) list.At(i).shared = 0;
        EXPECT_EQ(list.Save(listFile), 1) << "1: written";
    }
    void OpenSkins()
    {
        m_logic.Run([&] {
            m_skins = std::make_unique<COLMgrVISkin>();
            // The core and the storage are set before Open.
            m_skins->SetCoreCtrl(m_alice.core);
            m_skins->SetStorage(m_sto.get());
            ASSERT_EQ(m_skins->Open(1, nullptr), 0);
            m_lists = std::make_unique<COLMgrVIVehicleSkin>();
            m_lists->SetCoreCtrl(m_alice.core);
            ASSERT_EQ(m_lists->Open(1, nullptr), 0);
        });
    }
    int SkinTurn()
    {
        int r = 0;
        m_logic.Run([&] {
            // Finished actions are handed over first, so the manager's Run in the same turn
            // already sees their results.
            m_net->DispatchFinished();
            r = m_skins->Run();
        });
        return r;
    }
    kvtest::Outcome SkinTurnUntil(const std::function<bool()>& pred)
    {
        return kvtest::PollUntil("the skins' awaited state", pred, [&] { SkinTurn(); });
    }
    int SearchState()
    {
        int s = -1;
        m_logic.Run([&] { s = m_skins->Family().Search()->GetState(); });
        return s;
    }
    // State 3 means a page is in and more can be asked for, 4 that the search is complete. Five
    // skins at page size 2 take two calls of Next; the guard gives up after 20 rounds instead of
    // looping forever.
    void SearchAll(CSinkLog* sink, int sortKind, int pageSize)
    {
        ASSERT_EQ(m_skins->BeginSearchSkins(sortKind, pageSize, sink), 0);
        for (int guard = 0; guard < 20; ++guard) {
            ASSERT_TRUE(SkinTurnUntil([&] { return SearchState() >= 3; }));
            if (SearchState() == 4) return;
            ASSERT_EQ(m_skins->NextSearchSkins(), 0);
        }
        FAIL() << "the search never completed";
    }
    // A download to its end; the sink's result.
    int Download(const _taguuid_t& id)
    {
        CSinkLog sink;
        EXPECT_EQ(m_skins->BeginDownloadSkin(&id, &sink), 0);
        // The sink dies with this function while the download stays open, so the result must be in
        // before returning.
        EXPECT_TRUE(SkinTurnUntil([&] { return !sink.Finished().empty(); }));
        // 12345 stands for no result at all, so it cannot be taken for the success code 0.
        return sink.Finished().empty() ? 12345 : sink.Finished().front();
    }
    int Count()
    {
        // Starts at -1, so a call that writes nothing is not mistaken for an empty list.
        int n = -1;
        EXPECT_EQ(m_skins->GetSkinCnt(&n), 0);
        return n;
    }

    std::unique_ptr<COLMgrVISkin> m_skins;
    std::unique_ptr<COLMgrVIVehicleSkin> m_lists;
};

}  // namespace SkinTest

/*
 * Gives the warning tests an opened COLMgrWarn over a real core, and two owners for rule contents.
 * A CBoard builds content that a test passes in, while a CReadBoard receives what a getter
 * allocated and frees it. The fixture makes the core, adds one vehicle and gives the core to the
 * manager before Open; TearDown drops the manager first, because it works on that core.
 */
#pragma once
// The warning manager over a real vehicle core in a temporary folder, with
// small builders of interface rule contents.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/dashboard/DashboardTestKit.h"
#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/diagnosis/CWarningUnitCtrl.h"
#include "core/diagnosis/IWarningUnit.h"
#include "core/diagnosis/IWarningUnitCtrl.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "online/accounts/COLMgrWarn.h"
#include "online/accounts/OLWarnRuleConvert.h"
#include "systemlib/system/systemapi.h"

namespace WarnOL {

inline bool Same(const _taguuid_t& a, const _taguuid_t& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// An interface rule content the test owns.
class CBoard {
public:
    explicit CBoard(int checkSecond = 5, int warnSecondSpan = 60)
    {
        // Zeroing gives null actions and a count of 0, so a board without any Add is a valid empty
        // rule list.
        std::memset(&board, 0, sizeof(board));
        board.checkSecond = checkSecond;
        board.warnSecondSpan = warnSecondSpan;
    }
    ~CBoard()
    {
        // Each leaf array comes from new[] in Add. A rule without leaves has a null pointer here,
        // which delete[] accepts.
        for (auto& a : m_actions) delete[] a.cond.leafConds;
    }
    // A copy would hold the same leaf pointers and delete them a second time.
    CBoard(const CBoard&) = delete;
    CBoard& operator=(const CBoard&) = delete;

    // Appends a rule with the relation and int leaves (item, relation, value).
    void Add(int kind, const std::u16string& text, int rel, const std::vector<std::array<int, 3>>& leaves)
    {
        tagOLWarnAction_t a;
        std::memset(&a, 0, sizeof(a));
        a.tixingKind = kind;
        // At most 511 units are copied, so the last of the 512 stays 0 and ends the text.
        for (size_t i = 0; i < text.size() && i < 511; ++i) a.tixingContent[i] = text[i];
        a.cond.rel = rel;
        if (!leaves.empty()) {
            a.cond.leafConds = new tagOLWarnLeafCond_t[leaves.size()];
            std::memset(a.cond.leafConds, 0, sizeof(tagOLWarnLeafCond_t) * leaves.size());
            for (size_t i = 0; i < leaves.size(); ++i) {
                a.cond.leafConds[i].unitId = static_cast<uint32_t>(leaves[i][0]);
                a.cond.leafConds[i].rel = leaves[i][1];
                a.cond.leafConds[i].satisfyValue.nValue = leaves[i][2];
            }
            a.cond.leafCount = static_cast<int32_t>(leaves.size());
        }
        // The copy is shallow: the leaf array now belongs to the element in m_actions, and the
        // local a must not free it.
        m_actions.push_back(a);
        // push_back may move the array, so the pointer is taken afresh after each rule.
        board.actions = m_actions.data();
        board.actionCount = static_cast<int32_t>(m_actions.size());
    }

    tagOLWarnDashBoard_t board;

private:
    std::vector<tagOLWarnAction_t> m_actions;
};

// A rule content a getter filled; freed with the interface's free function.
struct CReadBoard {
    // If the getter fails and writes nothing, the destructor still finds null pointers and zero
    // counts.
    CReadBoard() { std::memset(&board, 0, sizeof(board)); }
    ~CReadBoard() { OLFreeWarnDashBoard(&board); }
    tagOLWarnDashBoard_t board;
};

// A temporary core folder with a vehicle core and one vehicle; the warning
// manager over that core, opened offline.
class WarnMgrFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kv_olwarn_XXXXXX";
        // mkdtemp writes the final name into its argument, so tmpl has to be a writable array.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        std::filesystem::create_directories(m_root + "core/");
        const std::string cfg = DashTest::WriteCoreConfig(m_root);
        SysTestClockInstall(100000, 1700000000);
        m_core = Obd2Core::CreateObd2CoreCtrl(cfg.c_str(), 0, (m_root + "core/").c_str());
        ASSERT_NE(m_core, nullptr);
        ASSERT_EQ(m_core->GetWarningUnitCtrl(&m_ctrl), 0);
        Obd2Core::IVehicleCtrl* vehicles = nullptr;
        m_core->GetVehicleCtrl(&vehicles);
        Obd2Core::IKestrovane* vehicle = nullptr;
        ASSERT_EQ(vehicles->Add(0, &vehicle), 0);
        vehicle->GetUuid(&m_vid);
        m_mgr = std::make_unique<COLMgrWarn>();
        // The core must be set before Open; without one Open still answers 0, but the sub-managers
        // stay closed.
        m_mgr->SetCoreCtrl(m_core);
        ASSERT_EQ(m_mgr->Open(0, nullptr), 0);
        m_units = m_mgr->Units();
        m_lists = m_mgr->VehicleUnits();
    }
    void TearDown() override
    {
        m_mgr.reset();
        Obd2Core::ReleaseObd2CoreCtrl(m_core);
        SysTestClockRemove();
        // The error_code form reports a failed removal without throwing, so cleanup cannot fail
        // the test.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    // Creates a unit through the manager; its id (found at position 0).
    _taguuid_t Create(const char16_t* title = u"Unit", uint32_t type = 0)
    {
        CBoard b;
        b.Add(1, u"Rule", 1, {{1052, 1, 100}});
        EXPECT_EQ(m_units->CreateUnitWithDashBoard(&b.board, title, nullptr, type), 0);
        tagOLWarnUnitIdxInfo_t info{};
        // A new unit is listed first, so position 0 is the one just made and older units move down
        // by one.
        EXPECT_EQ(m_units->GetUnitIdxInfoAtIdx(0, &info), 0);
        return info.uuid;
    }

    std::string m_root;
    Obd2Core::CControl* m_core = nullptr;
    Obd2Core::IWarningUnitCtrl* m_ctrl = nullptr;
    _taguuid_t m_vid{};
    std::unique_ptr<COLMgrWarn> m_mgr;
    // m_units and m_lists belong to the manager. They stay usable after Close, as the
    // closed-manager test relies on, but not after m_mgr.reset().
    COLMgrWarnUnit* m_units = nullptr;
    COLMgrWarnVehicleUnit* m_lists = nullptr;
};

} // namespace WarnOL

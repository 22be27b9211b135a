/*
 * Builds warning rules in memory and runs a real warning-unit controller on files in a temporary
 * folder. The leaf builders make single conditions, SetNode copies them into a tree node, and
 * CRules gathers the trees into a list that a unit takes over through SetActions. The arrays come
 * from SysMalloc and belong to the CRules object, which frees them at its end, so a list has to
 * live until it has been handed to the unit. Test fixtures derive from WarnFixture and call its
 * SetUp first and its TearDown last.
 */
#pragma once
// A temporary core folder with a configuration, its language texts and a
// warning-unit controller over it, the test clock, and small builders of
// warning rules, for the warning engine's tests.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/dashboard/DashboardTestKit.h"
#include "core/diagnosis/CWarningUnit.h"
#include "core/diagnosis/CWarningUnitCtrl.h"
#include "core/diagnosis/WarningAction.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CToolBox.h"
#include "systemlib/system/systemapi.h"

namespace WarnTest {

using namespace Obd2Core;

// Item titles are looked up by item number. Only three items have one here; the other items used
// in the rules have no text in this table.
const char16_t kStrings[] =
    u"[UnitRel]\r\n"
    u"Speed_kmH=km/h\r\n"
    u"Time_Second=s\r\n"
    u"AccSpeed_MS2=m/s2\r\n"
    u"[WarningRel]\r\n"
    u"Title_1052=Vehicle speed\r\n"
    u"Title_4096=Idle without a break\r\n"
    u"Title_4109=Acceleration\r\n";

inline tagWarningCondLeaf_t IntLeaf(int id, int relation, int32_t value, uint32_t attr = 0)
{
    tagWarningCondLeaf_t leaf;
    // Cleared as a whole first, so whatever a builder does not set reads as zero.
    std::memset(&leaf, 0, sizeof(leaf));
    leaf.iItemId = id;
    leaf.iRelation = relation;
    leaf.iValue = value;
    leaf.uiAttr = attr;
    return leaf;
}

inline tagWarningCondLeaf_t RealLeaf(int id, int relation, double value)
{
    tagWarningCondLeaf_t leaf;
    std::memset(&leaf, 0, sizeof(leaf));
    leaf.iItemId = id;
    leaf.iRelation = relation;
    leaf.dValue = value;
    return leaf;
}

// The centre is in 1/100,000 degree and the radius in whole metres, as the evaluation tests use
// them.
inline tagWarningCondLeaf_t CircleLeaf(int id, int relation, int32_t x, int32_t y, int32_t radius)
{
    tagWarningCondLeaf_t leaf;
    std::memset(&leaf, 0, sizeof(leaf));
    leaf.iItemId = id;
    leaf.iRelation = relation;
    leaf.circle.x = x;
    leaf.circle.y = y;
    leaf.circle.radius = radius;
    return leaf;
}

inline tagWarningCondLeaf_t RectLeaf(int id, int relation, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    tagWarningCondLeaf_t leaf;
    std::memset(&leaf, 0, sizeof(leaf));
    leaf.iItemId = id;
    leaf.iRelation = relation;
    // The order is left, top, right, bottom with y growing upwards, so top is the larger number:
    // 0, 10, 10, 0 spans 0 to 10 both ways.
    leaf.rect[0] = left;
    leaf.rect[1] = top;
    leaf.rect[2] = right;
    leaf.rect[3] = bottom;
    return leaf;
}

// Fills a zeroed node: relation, a copy of the leaves, room for children
// (zeroed nodes the caller fills).
inline void SetNode(tagWarningCond_t* node, int relation, const std::vector<tagWarningCondLeaf_t>& leaves,
                    int children = 0)
{
    // The node must not own arrays yet: they would be lost when the pointers are overwritten, and
    // with no leaves or children the old pointers and counts would stay.
    node->iRelation = relation;
    if (!leaves.empty()) {
        node->pLeaves = SysMalloc(sizeof(tagWarningCondLeaf_t) * leaves.size());
        std::memcpy(node->pLeaves, leaves.data(), sizeof(tagWarningCondLeaf_t) * leaves.size());
        node->iLeafCount = static_cast<int32_t>(leaves.size());
    }
    if (children > 0) {
        node->pChildren = static_cast<tagWarningCond_t*>(SysMalloc(sizeof(tagWarningCond_t) * children));
        node->iChildCount = children;
    }
}

// A rule list the test owns.
class CRules {
public:
    CRules(int checkSecond = 0, int warnSecondSpan = 0)
    {
        // Zeroing gives a count of 0 and a null array, the state that the first Add and the
        // destructor of an unused list start from.
        std::memset(&list, 0, sizeof(list));
        list.checkSecond = checkSecond;
        list.warnSecondSpan = warnSecondSpan;
    }
    ~CRules() { DestroyWarningCondList(&list); }
    // A copy would share the arrays, and both destructors would free them.
    CRules(const CRules&) = delete;
    CRules& operator=(const CRules&) = delete;

    // Appends a rule whose root has the relation and the leaves.
    tagWarningAction_t& Add(int remindKind, const char16_t* text, int relation,
                            const std::vector<tagWarningCondLeaf_t>& leaves = {}, int children = 0)
    {
        // The array grows by one for each rule. The entries are copied flat, so the condition
        // trees keep their addresses and change hands; just the old array is freed. A reference
        // returned by an earlier Add is invalid from then on, so a rule's children have to be
        // filled before the next one is added.
        auto* rules =
            static_cast<tagWarningAction_t*>(SysMalloc(sizeof(tagWarningAction_t) * (list.iCount + 1)));
        if (list.iCount > 0) std::memcpy(rules, list.pActions, sizeof(tagWarningAction_t) * list.iCount);
        SysFree(list.pActions);
        list.pActions = rules;
        tagWarningAction_t& a = rules[list.iCount++];
        // The new entry is raw memory past the copied ones, so it is initialised before any field
        // is set.
        InitWarningAction(&a);
        a.iRemindKind = remindKind;
        SysWcsCpy(a.szText, kWarningTextUnits, text);
        SetNode(&a.stCond, relation, leaves, children);
        return a;
    }

    tagWarningCondList_t list;
};

inline std::string Narrow(const char16_t* s)
{
    std::string out;
    // Each UTF-16 unit beyond ASCII becomes one '?', so a character made of two units gives two.
    // The text must be zero-terminated and not null.
    for (; *s != 0; ++s) out += static_cast<char>(*s < 0x80 ? *s : '?');
    return out;
}

inline bool SameUuid(const _taguuid_t& a, const _taguuid_t& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// A fresh temporary core folder per test with a configuration controller and
// an initialised warning-unit controller; the test clock is installed.
class WarnFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kv_warn_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        m_dir = m_root + "core/";
        std::filesystem::create_directories(m_root + "cfg");
        std::filesystem::create_directories(m_dir);
        std::ofstream(m_root + "cfg/core.ini", std::ios::binary) << "[LanguageFile]\r\nString_CN=strings.ini\r\n";
        DashTest::WriteUtf16Ini(m_root + "cfg/strings.ini", kStrings);
        // Installed before the controllers start, so the times they take while starting come from
        // the test clock as well.
        SysTestClockInstall(100000, 1700000000);
        m_tb.SetConfigFilePath((m_root + "cfg/core.ini").c_str());
        m_tb.SetDataDir(m_dir.c_str());
        ASSERT_EQ(m_cfg.Init(&m_tb), 0);
        // The order matters: the configuration is initialised from its path and put into the
        // toolbox before the warning controller starts, because that one is given nothing but the
        // toolbox.
        m_tb.SetConfigCtrl(&m_cfg);
        m_tb.SetWarningUnitCtrl(&m_ctrl);
        ASSERT_EQ(m_ctrl.Init(&m_tb), 0);
    }
    void TearDown() override
    {
        m_ctrl.Uninit();
        m_cfg.Uninit();
        SysTestClockRemove();
        std::error_code ec;
        // The folder goes last, after both controllers have closed what they keep in it. With the
        // error code a failed removal does not throw.
        std::filesystem::remove_all(m_root, ec);
    }

    // A new unit, not listed, owned by the caller.
    IWarningUnit* NewUnit()
    {
        // If the creation fails, the check reports it and the result is null.
        IUnitBase* base = nullptr;
        EXPECT_EQ(m_ctrl.CreateUnit(1, &base), 0);
        return dynamic_cast<IWarningUnit*>(base);
    }

    // A listed unit with the rules; its uuid.
    _taguuid_t ListedUnit(const tagWarningCondList_t& rules)
    {
        IWarningUnit* unit = NewUnit();
        EXPECT_EQ(unit->SetActions(&rules), 0);
        int n = 0;
        m_ctrl.GetUnitCount(&n);
        // Added at the current count, so at the end. The controller keeps the unit, which is why
        // the own reference can be released and the uuid alone is enough to find it again.
        EXPECT_EQ(m_ctrl.AddUnit(n, unit), 0);
        _taguuid_t id{};
        unit->GetUuid(&id);
        unit->Release();
        return id;
    }

    std::string m_root;
    std::string m_dir;
    CToolBox m_tb;
    CConfigCtrl m_cfg;
    CWarningUnitCtrl m_ctrl;
};

} // namespace WarnTest

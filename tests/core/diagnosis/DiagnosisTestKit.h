#pragma once
// A temporary core folder with a configuration whose string file carries the
// diagnosis texts, a tool box over it and the test clock, for the diagnosis
// unit, controller and report-list tests.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/dashboard/DashboardTestKit.h"
#include "core/diagnosis/DiagnoseTraceLeafCond.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CToolBox.h"
#include "core/foundation/CommonTools.h"
#include "core/foundation/DiagnoseTraceCond.h"
#include "systemlib/system/systemapi.h"

namespace DiagTest {

using DashTest::ReadBytes;
using DashTest::UuidText;
using DashTest::WriteBytes;

const char16_t kDiagStrings[] =
    u"[UnitRel]\r\n"
    u"RPM=rpm\r\n"
    u"Speed_kmH=km/h\r\n"
    u"Percent=%\r\n"
    u"[ValueRel]\r\n"
    u"Pos_1=no fix\r\n"
    u"Pos_2=fix\r\n"
    u"Mil_0=MIL off\r\n"
    u"Mil_1=MIL on\r\n"
    u"[DiagnoseModeRel]\r\n"
    u"Title_1=Sensor values\r\n"
    u"Title_7=Vehicle information\r\n"
    u"Item1_SubTitle_1100=PID 4E\r\n"
    u"Item1_SubTitle_4096=Fuel used\r\n"
    u"[DiagnoseTraceRel]\r\n"
    u"Title_1051=Engine speed\r\n"
    u"Title_4112=Last derived\r\n";

// The configuration folder "cfg/" under root with the diagnosis strings.
inline std::string WriteDiagConfig(const std::string& root)
{
    std::filesystem::create_directories(root + "cfg");
    std::ofstream(root + "cfg/core.ini", std::ios::binary) << "[LanguageFile]\r\nString_CN=strings.ini\r\n";
    DashTest::WriteUtf16Ini(root + "cfg/strings.ini", kDiagStrings);
    return root + "cfg/core.ini";
}

// A fresh temporary folder per test: the data folder "core/" with a tool box
// and an initialised configuration; the test clock is installed.
class DiagFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kv_diag_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        m_dir = m_root + "core/";
        std::filesystem::create_directories(m_dir);
        SysTestClockInstall(100000, 1700000000);
        m_tb.SetConfigFilePath(WriteDiagConfig(m_root).c_str());
        m_tb.SetDataDir(m_dir.c_str());
        ASSERT_EQ(m_cfg.Init(&m_tb), 0);
        m_tb.SetConfigCtrl(&m_cfg);
        m_kindFolder = m_dir + "diag_units/";
    }
    void TearDown() override
    {
        m_cfg.Uninit();
        SysTestClockRemove();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    std::string m_root;
    std::string m_dir;
    std::string m_kindFolder;
    Obd2Core::CToolBox m_tb;
    Obd2Core::CConfigCtrl m_cfg;
};

// Counts the changes a unit reports.
using DashTest::CCountListen;

// A leaf, zero-filled first.
inline Obd2Core::tagDiagnoseTraceLeafCond_t Leaf(int32_t item, int32_t relation, int32_t attr = 0)
{
    Obd2Core::tagDiagnoseTraceLeafCond_t leaf;
    std::memset(&leaf, 0, sizeof(leaf));
    leaf.iItemId = item;
    leaf.iRelation = relation;
    leaf.iAttr = attr;
    return leaf;
}

// Builds trees in memory; frees them with DestroyDiagnoseTraceCond.
inline void SetLeaves(Obd2Core::tagDiagnoseTraceCond_t& node,
                      const std::vector<Obd2Core::tagDiagnoseTraceLeafCond_t>& leaves)
{
    SysFree(node.pLeaves);
    node.pLeaves = nullptr;
    node.iLeafCount = static_cast<int32_t>(leaves.size());
    if (!leaves.empty()) {
        node.pLeaves = SysMalloc(leaves.size() * sizeof(leaves[0]));
        std::memcpy(node.pLeaves, leaves.data(), leaves.size() * sizeof(leaves[0]));
    }
}

inline void SetChildren(Obd2Core::tagDiagnoseTraceCond_t& node, int count, int32_t relation)
{
    node.iChildCount = count;
    node.pChildren = static_cast<Obd2Core::tagDiagnoseTraceCond_t*>(
        SysMalloc(static_cast<size_t>(count) * sizeof(Obd2Core::tagDiagnoseTraceCond_t)));
    for (int i = 0; i < count; ++i) {
        node.pChildren[i].iRelation = relation;
    }
}

inline Obd2Core::tagDiagnoseTraceCond_t Root(int32_t relation)
{
    Obd2Core::tagDiagnoseTraceCond_t node;
    std::memset(&node, 0, sizeof(node));
    node.iRelation = relation;
    return node;
}

// A chain of `depth` nested single children below the root.
inline Obd2Core::tagDiagnoseTraceCond_t Chain(int depth)
{
    Obd2Core::tagDiagnoseTraceCond_t root = Root(1);
    Obd2Core::tagDiagnoseTraceCond_t* node = &root;
    for (int i = 0; i < depth; ++i) {
        SetChildren(*node, 1, 2);
        node = &node->pChildren[0];
    }
    return root;
}

inline void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) { SysBufWriteU32(Obd2Core::GetByteOrderFlag(1u), v, &b[at]); }
inline uint32_t GetU32(const std::vector<uint8_t>& b, size_t at) { return SysBufReadU32(&b[at], Obd2Core::GetByteOrderFlag(1u)); }

// Little-endian words as bytes.
inline std::vector<uint8_t> Words(const std::vector<uint32_t>& words)
{
    std::vector<uint8_t> b(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i) {
        PutU32(b, 4 * i, words[i]);
    }
    return b;
}

} // namespace DiagTest

#pragma once
// A temporary core folder with a configuration and a small language string
// file, a tool box over it and the test clock, for the dashboard's tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/dashboard/DataItemOps.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CToolBox.h"
#include "core/foundation/IUnitListen.h"
#include "systemlib/system/systemapi.h"

namespace DashTest {

inline void WriteUtf16Ini(const std::string& path, const std::u16string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.put(static_cast<char>(0xFF));
    out.put(static_cast<char>(0xFE));
    for (char16_t c : text) {
        out.put(static_cast<char>(c & 0xFF));
        out.put(static_cast<char>(c >> 8));
    }
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::u16string U16(const char16_t* s) { return std::u16string(s); }

inline std::string UuidText(const _taguuid_t& uuid)
{
    char text[33] = {};
    SysUuidToStr(&uuid, text);
    return text;
}

inline uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return SysBufReadU32(b.data() + at, 0);
}

const char16_t kStrings[] =
    u"[UnitRel]\r\n"
    u"RPM=rpm\r\n"
    u"Speed_kmH=km/h\r\n"
    u"Percent=%\r\n"
    u"Time_Second=s\r\n"
    u"[ValueRel]\r\n"
    u"Pos_1=no fix\r\n"
    u"Pos_2=fix\r\n"
    u"[VIRel]\r\n"
    u"Title_1051=Engine speed\r\n"
    u"Title_1052=Vehicle speed\r\n"
    u"Title_1037=Fuel system\r\n";

// The configuration folder "cfg/" under root (ending in '/'): a core.ini that
// names the language file, and that file with kStrings. Returns the path of
// core.ini.
inline std::string WriteCoreConfig(const std::string& root)
{
    std::filesystem::create_directories(root + "cfg");
    std::ofstream(root + "cfg/core.ini", std::ios::binary) << "[LanguageFile]\r\nString_CN=strings.ini\r\n";
    WriteUtf16Ini(root + "cfg/strings.ini", kStrings);
    return root + "cfg/core.ini";
}

// The first of the monitored items whose value is of the given kind, or -1.
inline int FirstItemOfKind(int kind)
{
    for (int idx = 0; idx < 141; ++idx) {
        if (Obd2Core::GetItemValueKind(Obd2Core::MonitorItemIdxToId(idx)) == kind) {
            return Obd2Core::MonitorItemIdxToId(idx);
        }
    }
    return -1;
}

// Counts the changes a unit reports.
class CCountListen : public Obd2Core::IUnitListen {
public:
    void OnUnitChanged(const _taguuid_t&) override { ++count; }
    int count = 0;
};

// One core: a data folder (ending in '/') with its configuration controller.
class CTestCore {
public:
    explicit CTestCore(const std::string& root)
    {
        m_dir = root;
        WriteCoreConfig(m_dir);
        m_tb.SetConfigFilePath((m_dir + "cfg/core.ini").c_str());
        m_tb.SetDataDir(m_dir.c_str());
        EXPECT_EQ(m_cfg.Init(&m_tb), 0);
        m_tb.SetConfigCtrl(&m_cfg);
    }
    ~CTestCore() { m_cfg.Uninit(); }

    std::string m_dir;
    Obd2Core::CToolBox m_tb;
    Obd2Core::CConfigCtrl m_cfg;
};

// A fresh temporary folder per test with one core in "core1/"; the test clock
// is installed.
class DashFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kv_dash_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        SysTestClockInstall(100000, 1700000000);
        m_core = new CTestCore(m_root + "core1/");
    }
    void TearDown() override
    {
        delete m_core;
        SysTestClockRemove();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    std::string m_root;
    CTestCore* m_core = nullptr;
};

} // namespace DashTest

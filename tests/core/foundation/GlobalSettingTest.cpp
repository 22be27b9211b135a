// The global setting "setting.db": default, file layout, deferred saves on the
// test clock, refused files, and the keep-days bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FoundationTestDir.h"
#include "core/foundation/CGlobalSetting.h"
#include "core/foundation/CToolBox.h"

using namespace Obd2Core;

namespace {

class GlobalSetting : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_dir.File("setting.db");
        SysTestClockInstall(0, 1700000000);
    }
    void TearDown() override { SysTestClockRemove(); }

    uint32_t StoredDays() { return LeU32(ReadBytes(m_path), 16); }

    CFoundationTestDir m_dir;
    std::string m_path;
};

} // namespace

TEST_F(GlobalSetting, DefaultAndTwentyByteFile)
{
    {
        CGlobalSetting gs(m_path.c_str());
        EXPECT_EQ(gs.GetKeepDays(), 240);
        EXPECT_EQ(gs.GetMaxKeepDays(), 360);
        EXPECT_FALSE(Exists(m_path)); // loading writes nothing
    }
    // Destruction writes unconditionally.
    std::vector<uint8_t> bytes = ReadBytes(m_path);
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(LeU32(bytes, 0), 1u);
    EXPECT_EQ(LeU32(bytes, 4), 1u);
    EXPECT_EQ(LeU32(bytes, 8), 16u);
    EXPECT_EQ(LeU32(bytes, 12), 4u);
    EXPECT_EQ(LeU32(bytes, 16), 240u);
    EXPECT_TRUE(Exists(m_path + ".crc"));
    EXPECT_TRUE(Exists(m_path + ".sto"));

    CGlobalSetting again(m_path.c_str());
    EXPECT_EQ(again.GetKeepDays(), 240);
}

TEST_F(GlobalSetting, NonForcedSavesWaitMoreThanSixtySeconds)
{
    CGlobalSetting gs(m_path.c_str());
    SysTestClockSetTick(60000);
    EXPECT_EQ(gs.SetKeepDays(100), 0);
    EXPECT_EQ(gs.GetKeepDays(), 100);
    EXPECT_FALSE(Exists(m_path)); // 60,000 ms since the start: not yet

    SysTestClockSetTick(60001);
    gs.SetKeepDays(101);
    EXPECT_EQ(StoredDays(), 101u);

    SysTestClockAdvance(60000);
    gs.SetKeepDays(102);
    EXPECT_EQ(StoredDays(), 101u); // within 60,000 ms of the last write
    SysTestClockAdvance(1);
    EXPECT_EQ(gs.ResetKeepDays(), 240);
    EXPECT_EQ(StoredDays(), 240u);

    // The tick wraps between two saves: the unsigned difference still counts.
    SysTestClockSetTick(0xFFFFFFF0u);
    gs.Save(1);
    SysTestClockSetTick(59000);
    gs.SetKeepDays(50);
    EXPECT_EQ(StoredDays(), 240u); // 59,016 ms
    SysTestClockSetTick(60000);
    gs.SetKeepDays(51);
    EXPECT_EQ(StoredDays(), 51u); // 60,016 ms

    SysTestClockAdvance(10);
    gs.SetKeepDays(52);
    EXPECT_EQ(StoredDays(), 51u);
    gs.Save(1); // forced saves write at once
    EXPECT_EQ(StoredDays(), 52u);
}

TEST_F(GlobalSetting, KeepDaysBounds)
{
    CGlobalSetting gs(m_path.c_str());
    EXPECT_EQ(gs.SetKeepDays(500), 0); // above the 360 offered: stored as given
    EXPECT_EQ(gs.GetKeepDays(), 500);
    // Below one day every owner would prune all its dated records: refused.
    EXPECT_EQ(gs.SetKeepDays(0), -4);
    EXPECT_EQ(gs.SetKeepDays(-3), -4);
    EXPECT_EQ(gs.GetKeepDays(), 500);
    EXPECT_EQ(gs.SetKeepDays(1), 0);
    EXPECT_EQ(gs.GetKeepDays(), 1);
}

TEST_F(GlobalSetting, RefusedOrDamagedFilesGiveTheDefault)
{
    { CGlobalSetting gs(m_path.c_str()); gs.SetKeepDays(30); }
    std::vector<uint8_t> good = ReadBytes(m_path);
    ASSERT_EQ(LeU32(good, 16), 30u);

    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {{"version 2", 0, 2}, {"zero keep days", 16, 0}, {"negative keep days", 16, 0xFFFFFFFBu},
                 {"size past the end", 12, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        PutLeU32(bad, c.at, c.value);
        WriteBytes(m_path, bad);
        ASSERT_EQ(SysSafeFileCommit(m_path.c_str()), 1); // consistent companions
        {
            CGlobalSetting gs(m_path.c_str());
            EXPECT_EQ(gs.GetKeepDays(), 240);
        }
        // The next write replaced the file with a sound version 1 record.
        std::vector<uint8_t> now = ReadBytes(m_path);
        EXPECT_EQ(LeU32(now, 0), 1u);
        EXPECT_EQ(LeU32(now, 16), 240u);
    }

    // A short file is restored from its backup copy.
    { CGlobalSetting gs(m_path.c_str()); gs.SetKeepDays(45); }
    std::vector<uint8_t> kept = ReadBytes(m_path);
    WriteBytes(m_path, std::vector<uint8_t>(kept.begin(), kept.begin() + 12));
    CGlobalSetting restored(m_path.c_str());
    EXPECT_EQ(restored.GetKeepDays(), 45);
}

TEST(ToolBox, StartsEmptyAndCutsLongPaths)
{
    CToolBox tb;
    EXPECT_EQ(tb.GetConfigCtrl(), nullptr);
    EXPECT_EQ(tb.GetGlobalSetting(), nullptr);
    EXPECT_EQ(tb.GetVehicleCtrl(), nullptr);
    EXPECT_STREQ(tb.GetDataDir(), "");
    EXPECT_STREQ(tb.GetConfigFilePath(), "");
    EXPECT_EQ(tb.GetLanguage(), 0);
    tb.SetDataDir("/data/core/");
    EXPECT_STREQ(tb.GetDataDir(), "/data/core/");
    std::string longPath(600, 'x');
    tb.SetConfigFilePath(longPath.c_str());
    EXPECT_EQ(std::string(tb.GetConfigFilePath()), std::string(511, 'x'));
    tb.SetDataDir(nullptr);
    EXPECT_STREQ(tb.GetDataDir(), "");
}

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/foundation/FoundationTestDir.h"
#include "online/core/OLSafeName.h"
#include "online/core/OLWorkPaths.h"

namespace {

class WorkPathsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(OLSetWorkPath(kWork), 0); }
    void TearDown() override { OLSetWorkPath(""); }

    static constexpr const char* kWork = "/data/work/";
    char out[SYS_MAX_PATH];
};

_taguuid_t CountingId()
{
    _taguuid_t id;
    uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) {
        bytes[i] = static_cast<uint8_t>(i);
    }
    std::memcpy(&id, bytes, sizeof(id));  // little-endian host: Data1 = 0x03020100
    return id;
}

TEST_F(WorkPathsTest, FolderAndFixedFileBuildersAppendTheirPartsToTheWorkPath)
{
    struct Case {
        int (*build)(char*);
        const char* tail;
    };
    const Case cases[] = {
        {OLGetPackPath, "pack/"},
        {OLGetPackDataFile, "pack/ol_pack_data.db"},
        {OLGetVehicleTypePath, "pack/vehicle_type/"},
        {OLNetGetRootPath, "logic_net/"},
        {OLNetGetDeviceSoftwareFile, "logic_net/devicesoftware.db"},
        {OLNetGetVISkinDownloadPath, "logic_net/viskin/unit_dwonload/"},
        {OLNetGetVIUnitDownloadPath, "logic_net/vi/unit_download/"},
        {OLNetGetVISyncPath, "logic_net/vi/sync/"},
        {OLNetGetDiagUnitDownloadPath, "logic_net/diag/unit_download/"},
        {OLNetGetDiagSyncPath, "logic_net/diag/sync/"},
        {OLNetGetDiagReportPath, "logic_net/diag/report/"},
        {OLNetGetWarnUnitDownloadPath, "logic_net/warn/unit_dwonload/"},
        {OLNetGetWarnSyncPath, "logic_net/warn/sync/"},
        {OLNetGetDRPath, "logic_net/dr/"},
        {OLNetGetDRTourPath, "logic_net/dr/tour/"},
        {OLNetGetDRSampleDownloadFile, "logic_net/dr/download.sample"},
        {OLNetGetFuelPath, "logic_net/fuel/"},
        {OLNetGetFuelSampleDownloadFile, "logic_net/fuel/download.sample"},
        {OLNetGetUserPicPath, "logic_net/user/pic/"},
    };
    for (const Case& c : cases) {
        std::memset(out, 'x', sizeof(out));
        EXPECT_EQ(c.build(out), 0) << c.tail;
        EXPECT_EQ(std::string(out), std::string(kWork) + c.tail);
    }
}

TEST_F(WorkPathsTest, IdFileBuildersNameTheFileAfterTheIdsText)
{
    const _taguuid_t id = CountingId();
    const std::string name = "030201000504070608090A0B0C0D0E0F";
    struct Case {
        int (*build)(const _taguuid_t*, char*);
        const char* tail;
    };
    const Case cases[] = {
        {OLNetGetVISkinDownloadFile, "logic_net/viskin/unit_dwonload/%.unit"},
        {OLNetGetVISkinPicDownloadFile, "logic_net/viskin/unit_dwonload/%.png"},
        {OLNetGetVIUnitDownloadFile, "logic_net/vi/unit_download/%.unit"},
        {OLNetGetVIUnitPicDownloadFile, "logic_net/vi/unit_download/%.png"},
        {OLNetGetDiagUnitDownloadFile, "logic_net/diag/unit_download/%.unit"},
        {OLNetGetDiagUnitPicDownloadFile, "logic_net/diag/unit_download/%.png"},
        {OLNetGetDiagReportFile, "logic_net/diag/report/%.report"},
        {OLNetGetWarnUnitDownloadFile, "logic_net/warn/unit_dwonload/%.unit"},
        {OLNetGetDRTourFile, "logic_net/dr/tour/%.tour"},
    };
    for (const Case& c : cases) {
        std::string tail = c.tail;
        tail.replace(tail.find('%'), 1, name);
        EXPECT_EQ(c.build(&id, out), 0) << c.tail;
        EXPECT_EQ(std::string(out), std::string(kWork) + tail);
        EXPECT_EQ(c.build(nullptr, out), -4);
        EXPECT_STREQ(out, "");
    }
}

TEST_F(WorkPathsTest, AccountFolderHoldsTheNameInGbk)
{
    EXPECT_EQ(OLGetCoreAccountPath(u"abc", out), 0);
    EXPECT_EQ(std::string(out), "/data/work/core/abc/");

    EXPECT_EQ(OLGetCoreAccountPath(u"\u5f20\u4e09", out), 0);  // two Chinese characters
    EXPECT_EQ(std::string(out), "/data/work/core/\xD5\xC5\xC8\xFD/");

    // A name that fills its 64 units has no terminator; only those 64 units are
    // read, and their 64 bytes do not fit the 63 of a folder name: refused, not cut.
    char16_t full[65];
    for (int i = 0; i < 64; ++i) {
        full[i] = u'a';
    }
    full[64] = u'/';
    EXPECT_EQ(OLGetCoreAccountPath(full, out), -4);
    full[63] = 0;
    EXPECT_EQ(OLGetCoreAccountPath(full, out), 0);
    EXPECT_EQ(std::string(out), "/data/work/core/" + std::string(63, 'a') + "/");
}

// Two names must never share a folder, nor one name's folder lie inside
// another's: a name becomes a folder only when it converts to GBK whole and
// none of its bytes is a separator.
TEST_F(WorkPathsTest, NamesThatWouldShareOrNestFoldersAreRefused)
{
    char16_t chinese32[33];
    for (int i = 0; i < 32; ++i) {
        chinese32[i] = u'\u5f20';
    }
    chinese32[32] = 0;
    const char16_t* refused[] = {
        u"alice\U0001F600",  // would be "alice"
        u"b\u00F6b",         // would be "bb"
        u"\u4E57",           // 0x81 0x5C: its folder would end in a separator
        u"\u4E57x",          // would lie inside the folder of the one above
        u"Jean\u2010Luc",    // the hyphen ends in 0x5C as well
        u"\u4E57vehicle_000102030405060708090A0B0C0D0E0F",  // a vehicle folder of that account
        chinese32,           // 64 bytes: would be cut
    };
    for (size_t i = 0; i < sizeof(refused) / sizeof(refused[0]); ++i) {
        SCOPED_TRACE(i);
        std::memset(out, 'x', sizeof(out));
        EXPECT_EQ(OLGetCoreAccountPath(refused[i], out), -4);
        EXPECT_STREQ(out, "");
    }
    chinese32[31] = 0;  // 62 bytes fit
    EXPECT_EQ(OLGetCoreAccountPath(chinese32, out), 0);
    EXPECT_EQ(OLGetCoreAccountPath(u"alice", out), 0);
    EXPECT_EQ(OLGetCoreAccountPath(u"bb", out), 0);
}

TEST_F(WorkPathsTest, UnsafeAccountAndPictureNamesAreRefusedWithAnEmptyBuffer)
{
    const char16_t* accounts[] = {u"", u"..", u"../x", u"a/..", u"a/b", u"a\\b", u".", u"a\u0001b", u"a\u0085b",
                                  u"\U0001F600"};  // the last has no GBK form: empty in GBK
    for (const char16_t* name : accounts) {
        std::memset(out, 'x', sizeof(out));
        EXPECT_EQ(OLGetCoreAccountPath(name, out), -4);
        EXPECT_STREQ(out, "");
    }
    // A character without a GBK form is dropped by the conversion; it must not join two dots.
    EXPECT_EQ(OLGetCoreAccountPath(u".\U0001F600.", out), -4);
    EXPECT_EQ(OLGetCoreAccountPath(nullptr, out), -4);

    const char* pictures[] = {"", "..", "../../x", "a/b", "a\\b", ".", "a\nb", "a\x7f"};
    for (const char* name : pictures) {
        std::memset(out, 'x', sizeof(out));
        EXPECT_EQ(OLNetGetUserPicFile(name, out), -4) << name;
        EXPECT_STREQ(out, "");
    }
    EXPECT_EQ(OLNetGetUserPicFile("logo_17", out), 0);
    EXPECT_EQ(std::string(out), "/data/work/logic_net/user/pic/logo_17.png");
    EXPECT_EQ(OLNetGetUserPicFile("a.b", out), 0);
}

// The file layer reads every 0x5C byte as a separator, also the second byte
// of a GBK character; dots never are second bytes.
TEST(SafeNameTest, EverySeparatorByteCountsAlsoInsideAGbkCharacter)
{
    struct Case {
        const char* name;
        int safe;
    };
    const Case cases[] = {
        {"\x81\x5C", 0},       // U+4E57: its second byte is '\'
        {"\xA9\x5C" "a", 0},   // U+2010 likewise
        {"\xD5\xC5\xC8\xFD", 1},
        {"\x81/", 0},
        {"\x81.\x81.", 1},
        {"a.\x81\x40.", 1},
        {"a..", 0},
        {"...", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OLIsSafeName(c.name, 64), c.safe) << c.name;
    }
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(OLIsSafeName(unterminated, 4), 0);
}

TEST_F(WorkPathsTest, APathThatWouldReach512BytesFailsAndLeavesTheBufferEmpty)
{
    // 511 bytes in all still fit: the work path then takes all of them but "pack/".
    std::string work(511 - 5, 'w');
    work.back() = '/';
    ASSERT_EQ(OLSetWorkPath(work.c_str()), 0);
    EXPECT_EQ(OLGetPackPath(out), 0);
    EXPECT_EQ(std::strlen(out), 511u);
    // One more byte and every builder refuses, leaving nothing a caller could delete.
    EXPECT_EQ(OLGetPackDataFile(out), -1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(OLNetGetRootPath(out), -1);
    EXPECT_STREQ(out, "");
    const _taguuid_t id = CountingId();
    EXPECT_EQ(OLNetGetVIUnitDownloadFile(&id, out), -1);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(OLGetCoreAccountPath(u"abc", out), -1);
    EXPECT_STREQ(out, "");

    EXPECT_EQ(OLSetWorkPath(std::string(512, 'w').c_str()), -4);
    ASSERT_EQ(OLSetWorkPath(""), 0);
    EXPECT_EQ(OLGetPackPath(out), -1);  // no work path: no path relative to wherever we run
    EXPECT_STREQ(out, "");
}

} // namespace

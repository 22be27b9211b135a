// Cloud names as file names: plain ones kept, everything else in hex.
#include <gtest/gtest.h>

#include <string>

#include "online/accounts/OLSafeFileName.h"
#include "online/core/OLWorkPaths.h"

namespace {

// Runs the conversion over a table of names, then over its limits: empty and null names, a buffer
// one byte short, and 64 units with no terminator. One character outside the plain set, or a
// leading dot, turns the whole name into "x" plus four hex digits per UTF-16 unit. The second test
// checks the same rule inside a full portrait path.
TEST(SafeFileName, PlainNamesStayAndOthersBecomeHex)
{
    struct tagRow_t {
        const char16_t* name;
        const char* expected;
    };
    const tagRow_t rows[] = {
        {u"face_01.png", "face_01.png"},
        {u"A-b.c", "A-b.c"},
        {u"..", "x002e002e"},
        {u".hidden", "x002e00680069006400640065006e"},
        {u"../x", "x002e002e002f0078"},
        {u"a\\b", "x0061005c0062"},
        {u"a b", "x006100200062"},
        {u"\u4e2d", "x4e2d"},
        {u"nl\n", "x006e006c000a"},
    };
    for (const tagRow_t& row : rows) {
        char out[300];
        ASSERT_EQ(OLSafeFileName(row.name, out, sizeof(out)), 0);
        EXPECT_EQ(std::string(out), row.expected);
    }
    // Prefilled so that the empty first byte checked below can only come from the failing call.
    char out[8] = "junk";
    EXPECT_EQ(OLSafeFileName(u"", out, sizeof(out)), -4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(OLSafeFileName(nullptr, out, sizeof(out)), -4);
    EXPECT_EQ(OLSafeFileName(u"abcdefgh", out, sizeof(out)), -4);  // does not fit
    // Seven characters plus the terminator fill the 8 bytes exactly; the eight above needed 9.
    EXPECT_EQ(OLSafeFileName(u"abcdefg", out, sizeof(out)), 0);

    // 64 units without a terminator: hex of exactly 64 units.
    char16_t full[64];
    for (char16_t& c : full) {
        c = u'a';
    }
    char big[300];
    ASSERT_EQ(OLSafeFileName(full, big, sizeof(big)), 0);
    EXPECT_EQ(std::string(big).size(), 1u + 4 * 64);
}

TEST(SafeFileName, PortraitStagingFileStaysInItsFolder)
{
    OLSetWorkPath("/tmp/kv_w/");
    char out[512];
    ASSERT_EQ(OLUserPortraitStagingFile(u"../../etc/passwd", out), 0);
    EXPECT_EQ(std::string(out), "/tmp/kv_w/logic_net/user/pic/x002e002e002f002e002e002f006500740063002f007000610073007300770064.png");
    ASSERT_EQ(OLUserPortraitStagingFile(u"me", out), 0);
    EXPECT_EQ(std::string(out), "/tmp/kv_w/logic_net/user/pic/me.png");
    OLSetWorkPath("");
}

}  // namespace

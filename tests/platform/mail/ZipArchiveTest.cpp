/*
 * Checks that an archive written by CZipArchive reads back with the same names and bytes, and that
 * one failed step spoils the whole archive. The fixture gives each test its own folder, source
 * files go into its logs subfolder, and ReadZip() does the reading back. Steps run in the order
 * create, add, close, and the result of closing tells whether the archive stands.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ZipReader.h"
#include "platform/mail/CZipArchive.h"

namespace fs = std::filesystem;

namespace {

// The process id and test name in the folder's name keep tests that run at the same time apart.
struct ZipFixture : testing::Test {
    fs::path dir;
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("kv_zip_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "logs");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& data)
    {
        const fs::path p = dir / "logs" / name;
        // The temporary stream is closed at the end of this statement, so the data is written out
        // before the path is returned.
        std::ofstream(p, std::ios::binary) << data;
        return p.string();
    }
};

TEST_F(ZipFixture, EntriesHoldTheFilesBytesUnderTheirNames)
{
    std::string big(300000, '\0');
    // i / 13 shifts the pattern, which would otherwise repeat every 256 bytes.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 13);
    const std::string a = write("a.log", "first file");
    const std::string b = write("b.log", big);
    const std::string empty = write("c.log", "");
    const std::string zip = (dir / "out.zip").string();
    std::ofstream(zip) << "an older archive";

    CZipArchive z;
    ASSERT_TRUE(z.createZipFileAtPath(zip));
    EXPECT_TRUE(z.addFileToZip(a, "a.log"));
    EXPECT_TRUE(z.addFileToZip(b, "b.log"));
    EXPECT_TRUE(z.addFileToZip(empty, "c.log"));
    ASSERT_TRUE(z.closeZipFile());
    EXPECT_FALSE(z.isOpen());

    const auto entries = ReadZip(zip);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], std::make_pair(std::string("a.log"), std::string("first file")));
    EXPECT_EQ(entries[1].first, "b.log");
    EXPECT_TRUE(entries[1].second == big);
    EXPECT_EQ(entries[2].second, "");
}

TEST_F(ZipFixture, AFailedStepLeavesNoArchiveBehind)
{
    const std::string a = write("a.log", "x");
    const std::string zip = (dir / "out.zip").string();
    struct Case {
        std::string file, entry;
    } cases[] = {
        {(dir / "logs" / "missing.log").string(), "missing.log"},
        {a, "../escape.log"},
        {a, "/abs.log"},
        {a, "dir\\a.log"},
        {a, ""},
    };
    for (const auto& c : cases) {
        // Each round starts with an older archive in place; after a failure nothing may be left at
        // the path, so the old file must not survive either.
        std::ofstream(zip) << "an older archive";
        CZipArchive z;
        ASSERT_TRUE(z.createZipFileAtPath(zip));
        EXPECT_TRUE(z.addFileToZip(a, "a.log"));
        EXPECT_FALSE(z.addFileToZip(c.file, c.entry)) << c.entry;
        // Later steps refuse too, and closing reports the failure.
        EXPECT_FALSE(z.addFileToZip(a, "b.log"));
        EXPECT_FALSE(z.closeZipFile());
        EXPECT_FALSE(fs::exists(zip)) << c.entry;
    }
    // No folder to write into.
    CZipArchive z;
    EXPECT_FALSE(z.createZipFileAtPath((dir / "no" / "such" / "x.zip").string()));
    EXPECT_FALSE(z.addFileToZip(a, "a.log"));
    EXPECT_FALSE(z.closeZipFile());
}

TEST(ZipEntryNames, OnlyBareRelativeNamesPass)
{
    // A forward slash within a relative name is allowed; a .. part, a leading slash or a backslash
    // is not.
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"device_log_1.dat", true}, {"sub/a.log", true}, {"..", false},
                 {"a/../../b", false},       {"/etc/x", false},    {"a\\b", false}};
    for (const auto& c : cases) EXPECT_EQ(CZipArchive::isSafeEntryName(c.name), c.ok) << c.name;
}

}  // namespace

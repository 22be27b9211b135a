/*
 * Tests the string table and format, which looks its first argument up in that table. A missing
 * key answers itself, and this is why a literal such as "%d.%02d" works as its own format. The
 * tests use the one shared table, so the fixture clears it before and after, and no text leaks
 * from one test to the next. The Format alias gives the same fixture a second suite name.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/StringFormat.h"
#include "platform/ui/Strings.h"

using namespace ui;

namespace {
struct StringTable : ::testing::Test {
    void SetUp() override { Strings::shared().clear(); }
    void TearDown() override { Strings::shared().clear(); }
};
using Format = StringTable;
}  // namespace

TEST_F(StringTable, MissingKeyAnswersTheKey) {
    EXPECT_EQ(Strings::shared().text("DEZUV_Ret_failed"), "DEZUV_Ret_failed");
    Strings::shared().set("btn_sure", "OK");
    EXPECT_EQ(Strings::shared().text("btn_sure"), "OK");
}

TEST_F(StringTable, ParsesEntriesEscapesAndComments) {
    const std::string text =
        "# comment\n"
        "\n"
        "btn_sure = OK\n"
        "multi=first\\nsecond\n"
        "with\\=equals=a\\=b\\\\c\n"
        "empty=\r\n"
        "spaced =  two spaces kept\n";
    ASSERT_TRUE(Strings::shared().parse(text));
    // Spaces around the key are dropped, but the value keeps everything after the equals sign,
    // here a leading space.
    EXPECT_EQ(Strings::shared().text("btn_sure"), " OK");
    EXPECT_EQ(Strings::shared().text("multi"), "first\nsecond");
    EXPECT_EQ(Strings::shared().text("with=equals"), "a=b\\c");
    EXPECT_TRUE(Strings::shared().has("empty"));
    // The carriage return of a CRLF line end is not part of the value.
    EXPECT_EQ(Strings::shared().text("empty"), "");
    EXPECT_EQ(Strings::shared().text("spaced"), "  two spaces kept");
    // What serialize writes, parse reads back.
    const auto table = Strings::shared().table();
    // A separate table, so the comparison cannot pass on entries already in the shared one.
    Strings copy;
    ASSERT_TRUE(copy.parse(Strings::serialize(table)));
    EXPECT_EQ(copy.table(), table);
}

TEST_F(StringTable, BadLineRefusesTheFileAndKeepsTheTable) {
    Strings::shared().set("kept", "yes");
    // Lines count from 1. Two cases put a good line before the bad one, so the error is met after
    // parsing has begun; the last ends in a backslash with nothing to escape.
    struct Case {
        const char* text;
        int line;
    } cases[] = {{"a=1\nno equals sign\n", 2}, {"=no key\n", 1}, {"bad=escape\\q\n", 1}, {"a=1\nb=2\\", 2}};
    for (const auto& k : cases) {
        int bad = 0;
        EXPECT_FALSE(Strings::shared().parse(k.text, &bad)) << k.text;
        EXPECT_EQ(bad, k.line) << k.text;
        EXPECT_EQ(Strings::shared().text("kept"), "yes");
    }
    EXPECT_FALSE(Strings::shared().load(::testing::TempDir() + "/no_such_table.txt"));
    const std::string path = ::testing::TempDir() + "/kv_strings.txt";
    std::ofstream(path) << "hello=Hello\n";
    ASSERT_TRUE(Strings::shared().load(path));
    EXPECT_EQ(Strings::shared().text("hello"), "Hello");
    // A successful load replaces the table and does not merge into it.
    EXPECT_FALSE(Strings::shared().has("kept"));
}

TEST_F(Format, RendersTheScreensConversions) {
    EXPECT_EQ(format("%d.%02d", 12, 5), "12.05");
    EXPECT_EQ(format("%d.%02d", -3, 7), "-3.07");
    EXPECT_EQ(format("%@ ~ %@", "2024-01-01", std::string("2024-02-01")), "2024-01-01 ~ 2024-02-01");
    EXPECT_EQ(format("%0.3f%@", 1.5, "km"), "1.500km");
    // The nearest double to 2.345 lies slightly above it, so it rounds up.
    EXPECT_EQ(format("%.02f", 2.345), "2.35");
    EXPECT_EQ(format("%04d-%02d-%02d", 2024, 3, 9), "2024-03-09");
    EXPECT_EQ(format("100%% %@", "done"), "100% done");
    // Numbered conversions pick arguments by position: %2$@ takes "b" first.
    EXPECT_EQ(format("%2$@ %1$@", "a", "b"), "b a");
    EXPECT_EQ(format("%ld %lu", 5L, 6UL), "5 6");
    // Through the string table.
    Strings::shared().set("KSDRTourCount", "%d tours, %@");
    EXPECT_EQ(format("KSDRTourCount", 3, "today"), "3 tours, today");
}

TEST_F(Format, WrongArgumentsGiveTheKey) {
    Strings::shared().set("KSDRTourCount", "%d tours, %@");
    // Any mismatch in type, count or conversion gives back the whole first argument, with no
    // partly filled text. For a literal format that is the format itself, even when a table entry
    // would have been looked up.
    struct Case {
        std::string got;
        std::string key;
    } cases[] = {
        {format("KSDRTourCount", "three", "today"), "KSDRTourCount"},  // text for %d
        {format("KSDRTourCount", 3), "KSDRTourCount"},                 // missing
        {format("KSDRTourCount", 3, "a", "b"), "KSDRTourCount"},       // left over
        {format("%d.%02d", 1.5, 2), "%d.%02d"},                        // real for %d
        {format("%0.3f%@", 1, "km"), "%0.3f%@"},                       // whole for %f
        {format("%@", 7), "%@"},                                       // number for text
        {format("%*d", 3, 4), "%*d"},                                  // width from an argument
        {format("%n", 1), "%n"},                                       // never written through
        {format("tail %", 1), "tail %"},
        {format("%9999d", 1), "%9999d"},
    };
    for (const auto& k : cases) EXPECT_EQ(k.got, k.key);
}

// The trouble-code text database and the text form of trouble codes.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/link/driver/Obd2Lib.h"
#include "tests/WaitKit.h"

namespace {

// A null field becomes the visible word "<null>", because building a u16string from a null pointer
// is undefined. A missing text thus fails a comparison and is told apart from an empty one. The
// returned copy stays valid after the record is freed.
std::u16string Text(const tagObd2CodeText_t& r, char16_t* tagObd2CodeText_t::*field)
{
    return r.*field == nullptr ? u"<null>" : std::u16string(r.*field);
}

// Counts match strings by position, and a string past the end of counts gets its real size. With
// counts {4, 300} and five strings, the last three are still written with their own lengths.
struct Entry {
    std::vector<std::u16string> strings;  // five, in file order
    std::vector<int> counts;              // overrides the written counts when given
};

// Writes a database: 8-byte header, the index at B, entries behind it.
std::string WriteDb(const std::filesystem::path& path, const std::map<uint16_t, Entry>& entries, uint16_t longest,
                    uint32_t indexOffset = 16, size_t cutAt = 0)
{
    // Bytes 0 and 1 stay zero. The longest allowed text goes into bytes 2 and 3 and the index
    // offset into bytes 4 to 7, both low byte first.
    std::string file(8, '\0');
    file[2] = static_cast<char>(longest & 0xFF);
    file[3] = static_cast<char>(longest >> 8);
    for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<char>(indexOffset >> (8 * i));
    // The map is sorted, so its last key is the highest code and the index needs that many slots
    // plus one. For 0x0420 this is 1057 slots of 4 bytes, so with the index at 16 the first entry
    // starts at 4244.
    const uint16_t maxCode = entries.empty() ? 0 : entries.rbegin()->first;
    file.resize(indexOffset + 4u * (maxCode + 1u), '\0');
    for (const auto& [code, entry] : entries) {
        // Offsets count from the start of the index, not of the file. An entry lies behind the
        // whole index, so its offset is at least 4 and cannot be mistaken for the zero that marks
        // a code without entry.
        const uint32_t rel = static_cast<uint32_t>(file.size()) - indexOffset;
        for (int i = 0; i < 4; ++i) file[indexOffset + 4u * code + i] = static_cast<char>(rel >> (8 * i));
        for (size_t s = 0; s < entry.strings.size(); ++s) {
            const std::u16string& text = entry.strings[s];
            // The count is in UTF-16 units, not bytes: "Misfire" is written as 7, followed by 14
            // bytes.
            const int n = s < entry.counts.size() ? entry.counts[s] : static_cast<int>(text.size());
            file.push_back(static_cast<char>(n & 0xFF));
            file.push_back(static_cast<char>(n >> 8));
            for (char16_t u : text) {
                file.push_back(static_cast<char>(u & 0xFF));
                file.push_back(static_cast<char>(u >> 8));
            }
        }
    }
    // A cutAt of zero keeps the whole file, so this helper cannot produce an empty one through it.
    if (cutAt > 0) file.resize(cutAt);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    return path.string();
}

// The database is reached through free functions without a handle, so it is shared by all tests of
// the process. Closing it before and after each test keeps one test's file from answering
// another's look-ups.
class CodeTextDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("maker_tcdb_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        Obd2LibCloseCodeTextDb();
    }
    void TearDown() override
    {
        Obd2LibCloseCodeTextDb();
        std::filesystem::remove_all(dir);
    }
    std::string Standard()
    {
        std::map<uint16_t, Entry> entries;
        entries[0x0301] = {{u"Misfire", u"Cylinder 1 misfire", u"Rough idle", u"Spark plug", u"Replace plug"}, {}};
        entries[0x0100] = {{u"", u"", u"", u"", u""}, {}};
        // The length 9 is spelled out because the constructor without it would stop at the zero
        // unit and store only "Cat". The file must carry all nine units for the look-up to have
        // something to cut.
        entries[0x0420] = {{std::u16string(u"Cat\0alyst", 9), u"d", u"p", u"r", u"s"}, {}};
        // The limit of 20 lies above the longest text here, "Cylinder 1 misfire" with 18 units, so
        // no entry is refused for its length.
        return WriteDb(dir / "tc.db", entries, 20);
    }
    std::filesystem::path dir;
};

TEST(TroubleCodeFormat, LettersDigitsAndHex)
{
    // The top two bits choose the letter, 0 to 3 for P, C, B and U, and the other 14 bits are
    // printed as four hex digits. 0x9ABC has top bits 10, giving B, and 0x1ABC remains, giving
    // B1ABC. The first digit therefore never passes 3.
    const std::vector<std::pair<uint16_t, std::u16string>> cases = {
        {0x0301, u"P0301"}, {0x4123, u"C0123"}, {0xC100, u"U0100"}, {0x9ABC, u"B1ABC"},
        {0x0000, u"P0000"}, {0xFFFF, u"U3FFF"}, {0x3FFF, u"P3FFF"}, {0x8001, u"B0001"}};
    for (const auto& [code, text] : cases) {
        char16_t out[8];
        // The filler shows how far the function writes: five characters and the terminator take
        // out[0] to out[5], so out[6] must still hold '#'.
        std::fill(std::begin(out), std::end(out), u'#');
        Obd2LibFormatCode(code, out);
        EXPECT_EQ(text, std::u16string(out)) << code;
        EXPECT_EQ(u'#', out[6]);  // exactly six units written
    }
    Obd2LibFormatCode(0x0301, nullptr);  // no crash
}

TEST_F(CodeTextDb, LookUpFindsTheFiveTexts)
{
    ASSERT_EQ(0, Obd2LibOpenCodeTextDb(Standard().c_str()));
    tagObd2CodeText_t r;
    ASSERT_EQ(0, Obd2LibGetCodeText(0x0301, &r));
    EXPECT_EQ(0x0301, r.usCode);
    EXPECT_EQ(u"P0301", std::u16string(r.szCodeText));
    EXPECT_EQ(u"Misfire", Text(r, &tagObd2CodeText_t::pName));
    EXPECT_EQ(u"Cylinder 1 misfire", Text(r, &tagObd2CodeText_t::pDesc));
    EXPECT_EQ(u"Rough idle", Text(r, &tagObd2CodeText_t::pPhenomena));
    EXPECT_EQ(u"Spark plug", Text(r, &tagObd2CodeText_t::pReason));
    EXPECT_EQ(u"Replace plug", Text(r, &tagObd2CodeText_t::pResolution));
    // Freeing clears the record as well as releasing the texts, so the texts have to be compared
    // before this call. The record can then be used for the next look-up.
    EXPECT_EQ(&r, Obd2LibFreeCodeText(&r));
    EXPECT_EQ(nullptr, r.pName);
    EXPECT_EQ(0, r.usCode);

    // Five empty strings are five non-null empty texts.
    ASSERT_EQ(0, Obd2LibGetCodeText(0x0100, &r));
    EXPECT_EQ(u"", Text(r, &tagObd2CodeText_t::pName));
    EXPECT_EQ(u"", Text(r, &tagObd2CodeText_t::pResolution));
    Obd2LibFreeCodeText(&r);

    // A zero unit inside a string ends it.
    ASSERT_EQ(0, Obd2LibGetCodeText(0x0420, &r));
    EXPECT_EQ(u"Cat", Text(r, &tagObd2CodeText_t::pName));
    EXPECT_EQ(u"s", Text(r, &tagObd2CodeText_t::pResolution));
    Obd2LibFreeCodeText(&r);
    EXPECT_EQ(nullptr, Obd2LibFreeCodeText(nullptr));
}

TEST_F(CodeTextDb, CodesWithoutEntryKeepCodeAndText)
{
    ASSERT_EQ(0, Obd2LibOpenCodeTextDb(Standard().c_str()));
    tagObd2CodeText_t r;
    // Slot 0 inside the index, and a slot beyond the end of the file.
    for (uint16_t code : {uint16_t{0x0302}, uint16_t{0xC100}}) {
        EXPECT_EQ(-17, Obd2LibGetCodeText(code, &r));
        EXPECT_EQ(code, r.usCode);
        EXPECT_EQ(nullptr, r.pName);
        EXPECT_EQ(nullptr, r.pResolution);
        // A record from a failed look-up with -17 may be freed too, its text pointers being null.
        Obd2LibFreeCodeText(&r);
    }
    EXPECT_EQ(-4, Obd2LibGetCodeText(0x0301, nullptr));
}

TEST_F(CodeTextDb, ClosedDatabaseLeavesTheRecordUntouched)
{
    tagObd2CodeText_t r;
    // The pattern makes any write to the record visible. It also fills the pointers with garbage,
    // so after a -1 result this record must not be given to Obd2LibFreeCodeText.
    std::memset(&r, 0x5A, sizeof(r));
    const tagObd2CodeText_t before = r;
    EXPECT_EQ(-1, Obd2LibGetCodeText(0x0301, &r));
    EXPECT_EQ(0, std::memcmp(&before, &r, sizeof(r)));
    EXPECT_EQ(-9, Obd2LibOpenCodeTextDb((dir / "missing.db").c_str()));
    EXPECT_EQ(-1, Obd2LibGetCodeText(0x0301, &r));

    ASSERT_EQ(0, Obd2LibOpenCodeTextDb(Standard().c_str()));
    EXPECT_EQ(0, Obd2LibCloseCodeTextDb());
    EXPECT_EQ(-1, Obd2LibGetCodeText(0x0301, &r));
    EXPECT_EQ(0, std::memcmp(&before, &r, sizeof(r)));
}

TEST_F(CodeTextDb, OpeningReplacesAndAFailedOpenLeavesItClosed)
{
    ASSERT_EQ(0, Obd2LibOpenCodeTextDb(Standard().c_str()));
    std::map<uint16_t, Entry> other;
    // The same code with another name shows which of the two files answered.
    other[0x0301] = {{u"Other", u"", u"", u"", u""}, {}};
    const std::string second = WriteDb(dir / "other.db", other, 8);
    // An empty or null path changes nothing.
    EXPECT_EQ(0, Obd2LibOpenCodeTextDb(""));
    EXPECT_EQ(0, Obd2LibOpenCodeTextDb(nullptr));
    tagObd2CodeText_t r;
    ASSERT_EQ(0, Obd2LibGetCodeText(0x0301, &r));
    EXPECT_EQ(u"Misfire", Text(r, &tagObd2CodeText_t::pName));
    Obd2LibFreeCodeText(&r);

    // No close is needed before this open; the new file takes the place of the old one.
    ASSERT_EQ(0, Obd2LibOpenCodeTextDb(second.c_str()));
    ASSERT_EQ(0, Obd2LibGetCodeText(0x0301, &r));
    EXPECT_EQ(u"Other", Text(r, &tagObd2CodeText_t::pName));
    Obd2LibFreeCodeText(&r);

    // Unlike an empty path, a path that cannot be opened costs the database that was open: the
    // next look-up gives -1, not "Other".
    EXPECT_EQ(-9, Obd2LibOpenCodeTextDb((dir / "missing.db").c_str()));
    EXPECT_EQ(-1, Obd2LibGetCodeText(0x0301, &r));
}

TEST_F(CodeTextDb, EntriesLongerThanTheHeaderAllowsAreRefused)
{
    std::map<uint16_t, Entry> entries;
    // The second string claims 300 units while the header's longest is 10.
    entries[0x0301] = {{u"Name", std::u16string(300, u'x'), u"", u"", u""}, {4, 300}};
    entries[0x0302] = {{u"Fine", u"", u"", u"", u""}, {}};
    ASSERT_EQ(0, Obd2LibOpenCodeTextDb(WriteDb(dir / "big.db", entries, 10).c_str()));
    tagObd2CodeText_t r;
    // The first string fits the limit, so the refusal comes only at the second, after "Name" could
    // already have been read. The result is the same -17 as for a code without entry.
    EXPECT_EQ(-17, Obd2LibGetCodeText(0x0301, &r));
    EXPECT_EQ(0x0301, r.usCode);
    EXPECT_EQ(u"P0301", std::u16string(r.szCodeText));
    EXPECT_EQ(nullptr, r.pName);  // nothing of a refused entry is handed out
    // A refused entry does not affect the others in the file.
    ASSERT_EQ(0, Obd2LibGetCodeText(0x0302, &r));
    EXPECT_EQ(u"Fine", Text(r, &tagObd2CodeText_t::pName));
    Obd2LibFreeCodeText(&r);
}

TEST_F(CodeTextDb, TruncatedFilesGiveShortTextsNeverOldOnes)
{
    std::map<uint16_t, Entry> entries;
    entries[0x0001] = {{u"ABCDEFGHIJ", u"KLMNOPQRST", u"x", u"y", u"z"}, {}};
    entries[0x0002] = {{u"abcdefghij", u"klmnopqrst", u"x", u"y", u"z"}, {}};
    const std::string full = WriteDb(dir / "full.db", entries, 10);
    const auto size = std::filesystem::file_size(full);
    // Cut the file inside the second entry's first string.
    ASSERT_EQ(0, Obd2LibOpenCodeTextDb(WriteDb(dir / "cut.db", entries, 10, 16, size - 44).c_str()));
    tagObd2CodeText_t r;
    // Reading the intact entry first matters: if a buffer were reused, the cut name would show old
    // letters, as in "abcdeFGHIJ".
    ASSERT_EQ(0, Obd2LibGetCodeText(0x0001, &r));
    Obd2LibFreeCodeText(&r);
    ASSERT_EQ(0, Obd2LibGetCodeText(0x0002, &r));
    EXPECT_EQ(u"abcde", Text(r, &tagObd2CodeText_t::pName));
    // The second string's count is already behind the cut, and the text comes back empty, not
    // null.
    EXPECT_EQ(u"", Text(r, &tagObd2CodeText_t::pDesc));
    Obd2LibFreeCodeText(&r);

    // A file shorter than its header is refused.
    FILE* f = std::fopen((dir / "tiny.db").c_str(), "wb");
    std::fwrite("\0\0\5", 1, 3, f);
    std::fclose(f);
    EXPECT_EQ(-9, Obd2LibOpenCodeTextDb((dir / "tiny.db").c_str()));
}

TEST_F(CodeTextDb, LookUpsAndClosesFromManyThreadsAreSafe)
{
    const std::string path = Standard();
    ASSERT_EQ(0, Obd2LibOpenCodeTextDb(path.c_str()));
    constexpr int kReaders = 3;
    std::atomic<bool> stop{false};
    std::array<std::atomic<int>, kReaders> found{};   // look-ups that gave the text
    std::array<std::atomic<int>, kReaders> closed{};  // look-ups that met a closed database
    std::vector<std::thread> readers;
    for (int t = 0; t < kReaders; ++t) {
        // The index t is captured by value because the loop variable changes while the threads
        // run. Each reader has its own record and counters, so only the database is contended.
        readers.emplace_back([&, t] {
            while (!stop) {
                tagObd2CodeText_t r;
                const int result = Obd2LibGetCodeText(0x0301, &r);
                if (result == 0) {
                    EXPECT_EQ(u"Misfire", Text(r, &tagObd2CodeText_t::pName));
                    Obd2LibFreeCodeText(&r);
                    ++found[t];
                } else {
                    // A look-up during a close or open may see the database open or closed,
                    // nothing between, so any code other than 0 and -1 fails.
                    EXPECT_EQ(-1, result);
                    ++closed[t];
                }
            }
        });
    }
    // The comparison is strict: against zeros it asks for at least one look-up per reader, against
    // a snapshot for at least one more.
    auto every = [&](std::array<std::atomic<int>, kReaders>& count, const std::array<int, kReaders>& past) {
        for (int t = 0; t < kReaders; ++t) {
            if (count[t].load() <= past[t]) return false;
        }
        return true;
    };
    auto snapshot = [](const std::array<std::atomic<int>, kReaders>& count) {
        std::array<int, kReaders> now{};
        for (int t = 0; t < kReaders; ++t) now[t] = count[t].load();
        return now;
    };
    // The readers may not be scheduled at all while the main thread runs (one
    // core, a loaded machine), so each step waits for every reader itself:
    // each has read the text before the closes begin, the closes go on until
    // each has met a closed database, and each reads again once it is reopened.
    const std::array<int, kReaders> none{};
    kvtest::Outcome step = kvtest::PollUntil("every reader's first look-up", [&] { return every(found, none); });
    // Steps are skipped with if rather than left through ASSERT, because returning with joinable
    // threads would end the process.
    if (step) {
        for (int i = 0; i < 200; ++i) {  // closes and opens racing the readers
            Obd2LibCloseCodeTextDb();
            Obd2LibOpenCodeTextDb(path.c_str());
        }
        Obd2LibCloseCodeTextDb();  // the last close stays until every reader has met one
        step = kvtest::PollUntil("every reader's look-up in a closed database", [&] { return every(closed, none); });
    }
    if (step) {
        const std::array<int, kReaders> before = snapshot(found);
        EXPECT_EQ(0, Obd2LibOpenCodeTextDb(path.c_str()));
        step = kvtest::PollUntil("every reader's look-up in the reopened database", [&] { return every(found, before); });
    }
    // Reached whether or not a step timed out, so the readers end and are joined before the
    // captured locals go away.
    stop = true;
    for (std::thread& t : readers) t.join();
    EXPECT_TRUE(step);
}

}  // namespace

// The data-channel log manager over the real link data log in a temporary
// work folder: the switch around a listing, which names are listed, paths
// that lead back to the listed files, deleting, and the new file and session
// after a background pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/link/CLinkDataLog.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/device/COLWorkerDataChunnelLogMgr.h"

namespace fs = std::filesystem;

namespace {

const char kId[] = "0123456789ABCDEF0123456789ABCDEF";

class DataChunnelLogMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kv_oldl_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        m_folder = m_root + "device_log/";
        OLSetWorkPath(m_root.c_str());
        LinkDataLogEnable(0, nullptr);  // process-wide: whatever ran before
        SysTestClockInstall(100000, 1700000000);
    }
    void TearDown() override
    {
        LinkDataLogEnable(0, nullptr);
        SysTestClockRemove();
        OLSetWorkPath("");
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    void Put(const std::string& name, const std::string& bytes = "abc")
    {
        fs::create_directories(m_folder);
        std::ofstream(m_folder + name, std::ios::binary) << bytes;
    }
    std::vector<std::string> Files()
    {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(m_folder, ec)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static void Log(const char* bytes) { Obd2Core::CLinkDataLog::Global().AddData(bytes, static_cast<int32_t>(std::strlen(bytes))); }

    std::string m_root;
    std::string m_folder;
};

} // namespace

TEST_F(DataChunnelLogMgrTest, TheLogStaysOffWhileAListingIsOpen)
{
    COLWorkerDataChunnelLogMgr log;
    EXPECT_EQ(log.IsEnabled(), 0) << "off until the screens switch it on";
    EXPECT_EQ(log.BeginIter(), 0);
    log.Enable(1);
    EXPECT_EQ(LinkDataLogIsEnabled(), 0);
    EXPECT_EQ(log.IsEnabled(), 1) << "the remembered switch";
    EXPECT_EQ(log.EndIter(), 0);
    EXPECT_EQ(LinkDataLogIsEnabled(), 1);

    // On before the listing, switched off during it: off afterwards.
    log.BeginIter();
    EXPECT_EQ(LinkDataLogIsEnabled(), 0);
    EXPECT_EQ(log.IsEnabled(), 1);
    log.Enable(0);
    log.EndIter();
    EXPECT_EQ(LinkDataLogIsEnabled(), 0);
    EXPECT_EQ(log.EndIter(), 0) << "no listing: nothing";
    EXPECT_EQ(LinkDataLogIsEnabled(), 0);
}

TEST_F(DataChunnelLogMgrTest, OnlyTheLogsOwnNamesAreListedAndTheirPathsLeadBack)
{
    const std::string good = std::string(kId) + "_1700000123.txt";
    Put(good, "12345");
    Put(std::string(kId) + "_-5.txt", "x");  // as "%d" prints a negative time
    for (const std::string& bad :
         {std::string(kId).substr(0, 31) + "_1.txt",                  // 31 digits
          std::string(kId) + "_1700000123.dat",                       // no ".txt"
          std::string(kId) + "_1700000123.txt.bak",                   // would rebuild another name
          std::string(kId) + "_01.txt",                               // leading zero
          std::string("0123456789abcdef0123456789ABCDEF") + "_1.txt", // lower-case digits
          std::string(kId) + "_.txt", std::string(kId) + "1.txt", std::string(kId) + "_99999999999.txt",
          std::string("G123456789ABCDEF0123456789ABCDEF") + "_1.txt"}) {
        Put(bad);
    }
    fs::create_directories(m_folder + std::string(kId) + "_7.txt");  // a folder

    COLWorkerDataChunnelLogMgr log;
    ASSERT_EQ(log.BeginIter(), 0);
    ASSERT_EQ(log.GetRecordCount(), 2);
    std::set<std::string> paths;
    for (int i = 0; i < 2; ++i) {
        tagOLDataChunnelLogRecord_t rec;
        ASSERT_EQ(log.GetRecordByIdx(i, &rec), 0);
        char path[512];
        ASSERT_EQ(log.GetRecordFilePathByIdx(i, path), 0);
        char again[512];
        ASSERT_EQ(log.GetRecordFilePathByRecord(&rec, again), 0);
        EXPECT_STREQ(path, again);
        ASSERT_TRUE(fs::exists(path)) << path;
        EXPECT_EQ(static_cast<uintmax_t>(rec.size), fs::file_size(path));
        char id[33] = {};
        SysUuidToStr(&rec.session, id);
        EXPECT_STREQ(id, kId);
        paths.insert(path);
        if (rec.time == 1700000123) {
            EXPECT_EQ(rec.size, 5);
        }
    }
    EXPECT_EQ(paths, (std::set<std::string>{m_folder + good, m_folder + kId + "_-5.txt"}));
    tagOLDataChunnelLogRecord_t rec;
    char path[512];
    EXPECT_EQ(log.GetRecordByIdx(2, &rec), -1);
    EXPECT_EQ(log.GetRecordByIdx(0, nullptr), -1);
    EXPECT_EQ(log.GetRecordFilePathByIdx(-1, path), -1);
    EXPECT_EQ(log.GetRecordFilePathByIdx(0, nullptr), -1);

    // A second BeginIter keeps the first list.
    Put(std::string(kId) + "_5.txt");
    EXPECT_EQ(log.BeginIter(), 0);
    EXPECT_EQ(log.GetRecordCount(), 2);
    log.EndIter();
    EXPECT_EQ(log.GetRecordCount(), 0);
    log.BeginIter();
    EXPECT_EQ(log.GetRecordCount(), 3);
}

TEST_F(DataChunnelLogMgrTest, DeletingWorksOnlyInsideAListing)
{
    const std::string a = std::string(kId) + "_1.txt";
    const std::string b = std::string(kId) + "_2.txt";
    Put(a);
    Put(b);
    Put("notes.md");
    COLWorkerDataChunnelLogMgr log;
    tagOLDataChunnelLogRecord_t rec = {};
    SysStrToUuid(kId, &rec.session);
    rec.time = 1;
    rec.size = 3;
    EXPECT_EQ(log.DelRecord(&rec), -1);
    EXPECT_EQ(log.DelAllRecord(), -1);
    EXPECT_EQ(Files().size(), 3u) << "outside a listing nothing is deleted, and the caller hears so";

    log.BeginIter();
    ASSERT_EQ(log.GetRecordCount(), 2);
    EXPECT_EQ(log.DelRecordByIdx(2), -1);
    ASSERT_EQ(log.DelRecord(&rec), 0);
    EXPECT_EQ(log.GetRecordCount(), 1);
    EXPECT_EQ(Files(), (std::vector<std::string>{b, "notes.md"}));
    ASSERT_EQ(log.DelRecordByIdx(0), 0);
    EXPECT_EQ(Files(), std::vector<std::string>{"notes.md"});
    Put(a);
    // A name with a backslash would be read as a path leading out of the
    // folder: it stays, and so does the file it points at.
    std::ofstream(m_root + "outside.txt") << "keep";
    Put("..\\outside.txt");
    log.DelAllRecord();
    EXPECT_EQ(Files(), std::vector<std::string>{"..\\outside.txt"});
    EXPECT_TRUE(fs::exists(m_root + "outside.txt"));
    fs::remove(m_folder + "..\\outside.txt");
    EXPECT_TRUE(fs::is_directory(m_folder)) << "the folder itself stays";
    EXPECT_EQ(log.GetRecordCount(), 0);
}

// A listed file that cannot be deleted is an error, and its record stays
// listed: a deletion the caller was told of has happened.
TEST_F(DataChunnelLogMgrTest, AFileThatCannotBeDeletedIsAnErrorAndStaysListed)
{
    const std::string a = std::string(kId) + "_1.txt";
    const std::string b = std::string(kId) + "_2.txt";
    Put(a);
    Put(b);
    COLWorkerDataChunnelLogMgr log;
    log.BeginIter();
    ASSERT_EQ(log.GetRecordCount(), 2);
    tagOLDataChunnelLogRecord_t first = {};
    ASSERT_EQ(log.GetRecordByIdx(0, &first), 0);
    // The listed file became a folder nested deeper than the deletion
    // goes: no deletion removes it.
    char path[512];
    ASSERT_EQ(log.GetRecordFilePathByRecord(&first, path), 0);
    fs::remove(path);
    std::string deep = path;
    for (int i = 0; i < 20; ++i) deep += "/d";
    fs::create_directories(deep);
    EXPECT_EQ(log.DelRecord(&first), -1);
    EXPECT_EQ(log.GetRecordCount(), 2);
    EXPECT_EQ(log.DelAllRecord(), -1);
    ASSERT_EQ(log.GetRecordCount(), 1);
    tagOLDataChunnelLogRecord_t left = {};
    ASSERT_EQ(log.GetRecordByIdx(0, &left), 0);
    EXPECT_EQ(std::memcmp(&left, &first, sizeof(left)), 0);

    // A listed file someone else removed already is deleted all the same.
    fs::remove_all(path);
    EXPECT_EQ(log.DelRecord(&first), 0);
    EXPECT_EQ(log.GetRecordCount(), 0);
    EXPECT_EQ(log.DelAllRecord(), 0);
}

TEST_F(DataChunnelLogMgrTest, AMissingFolderListsNothingAndTheLogWritesIntoItsFolder)
{
    COLWorkerDataChunnelLogMgr log;
    log.BeginIter();
    EXPECT_EQ(log.GetRecordCount(), 0);
    log.Enable(1);
    log.EndIter();
    Log("ATZ\r");
    log.BeginIter();  // switching off writes the buffer as a last file
    ASSERT_EQ(log.GetRecordCount(), 1);
    char path[512];
    ASSERT_EQ(log.GetRecordFilePathByIdx(0, path), 0);
    EXPECT_EQ(std::string(path).rfind(m_folder, 0), 0u);
    EXPECT_TRUE(fs::exists(path));
    log.EndIter();
    EXPECT_EQ(LinkDataLogIsEnabled(), 1);
}

TEST_F(DataChunnelLogMgrTest, ABackgroundPauseStartsANewFileAndSession)
{
    COLWorkerDataChunnelLogMgr log;
    log.Pause();  // off: nothing
    EXPECT_EQ(LinkDataLogIsEnabled(), 0);
    log.Enable(1);
    Log("010C\r");
    EXPECT_EQ(log.Pause(), 0);
    EXPECT_EQ(LinkDataLogIsEnabled(), 1);
    std::vector<std::string> first = Files();
    ASSERT_EQ(first.size(), 1u) << "the bytes before the pause are a file now";
    Log("010D\r");
    LinkDataLogFlush();
    std::vector<std::string> both = Files();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NE(both[0].substr(0, 32), both[1].substr(0, 32)) << "a new session after the pause";

    // Inside a listing a pause changes nothing.
    log.BeginIter();
    log.Pause();
    EXPECT_EQ(LinkDataLogIsEnabled(), 0);
    log.EndIter();
}

TEST(DataChunnelLogNameTest, NamesRoundTrip)
{
    tagOLDataChunnelLogRecord_t rec = {};
    SysStrToUuid(kId, &rec.session);
    for (int32_t t : {0, 1, -1, 1700000000, INT32_MAX, INT32_MIN}) {
        rec.time = t;
        char name[256];
        OLFormatDataChunnelLogName(&rec, name);
        _taguuid_t id;
        int32_t time = 0;
        ASSERT_EQ(OLParseDataChunnelLogName(name, &id, &time), 0) << name;
        EXPECT_EQ(time, t);
        EXPECT_EQ(std::memcmp(&id, &rec.session, sizeof(id)), 0);
    }
    _taguuid_t id;
    int32_t time = 0;
    EXPECT_EQ(OLParseDataChunnelLogName(nullptr, &id, &time), -1);
    EXPECT_EQ(OLParseDataChunnelLogName("", &id, &time), -1);
    EXPECT_EQ(OLParseDataChunnelLogName((std::string(kId) + "_2147483648.txt").c_str(), &id, &time), -1);
}

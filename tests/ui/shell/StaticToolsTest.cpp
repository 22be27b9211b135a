/*
 * Checks the StaticTools helpers group by group (text checks, conversions, dates, coordinates,
 * files, pictures and alerts) and then the key table of KSAppKeys. Many tests run a table of
 * inputs through one function and print the input when a row fails. Some helpers depend on
 * settings shared by the process, such as the configuration folder, the document folder and the
 * system version, so a test sets these before it calls the helper. Tests that write files work in
 * folders made by tempFolder and remove them at the end, and the alert test presses buttons
 * through a TestHost.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ui/AlertView.h"
#include "platform/ui/CairoCanvas.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "ui/shell/KSAppKeys.h"
#include "systemlib/system/systemapi.h"
#include "ui/shell/StaticTools.h"

namespace fs = std::filesystem;

namespace {

// The log hook is a plain function and cannot carry captured state, so the text it receives is
// gathered here. Clear it before installing the hook, or text from an earlier capture stays in it.
std::string g_log;
int32_t captureLog(const char* text) {
    g_log += text;
    return 0;
}

// Returns an empty folder whose name holds the process id, so test runs side by side do not share
// one. Whatever an earlier process with the same id left there is deleted first. The caller
// removes the folder.
std::string tempFolder(const std::string& name) {
    const fs::path p = fs::temp_directory_path() / ("kv_shell_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

}  // namespace

// A number is an optional minus, then digits, then optionally a point with digits after it.
// Leading zeros pass ("01.5"), but a point needs a digit on both sides, so ".5" and "5." fail, as
// do a plus sign, an exponent and a leading space.
TEST(StaticToolsChecks, IsNumberTable) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"0", true},   {"-12", true}, {"3.50", true}, {"0.01", true}, {"0.00", true}, {"01.5", true},
                 {".5", false}, {"5.", false}, {"+1", false},  {"", false},    {"1e3", false}, {"--1", false},
                 {" 1", false}, {"-0.5", true}};
    for (const auto& c : cases) EXPECT_EQ(StaticTools::isNumber(std::string(c.text)), c.ok) << c.text;
    EXPECT_FALSE(StaticTools::isNumber(std::nullopt));
}

// One function type fits all these checks, so a single table drives them. Nickname length is
// counted in characters: three ideographs take 9 bytes and would fit a 4 to 10 byte limit, yet
// they fail, while four ideographs take 12 bytes and pass. In an e-mail address a hyphen may stand
// inside a domain label but not at its edge, and dots may not lead, trail or double on either side
// of the @.
TEST(StaticToolsChecks, PatternChecksTable) {
    using F = bool (*)(const std::optional<std::string>&);
    struct Case {
        F check;
        const char* text;
        bool ok;
    } cases[] = {
        {StaticTools::isNickName, "ab_1", true},
        {StaticTools::isNickName, "abc", false},
        {StaticTools::isNickName, "abcdefghij", true},
        {StaticTools::isNickName, "abcdefghijk", false},
        {StaticTools::isNickName, "\xe4\xb8\xad\xe6\x96\x87\xe5\x90\x8d\xe5\xad\x97", true},  // four ideographs
        {StaticTools::isNickName, "\xe4\xb8\xad\xe6\x96\x87\xe5\x90\x8d", false},              // three
        {StaticTools::isNickName, "ab-cd", false},
        {StaticTools::isUserName, "abc", true},
        {StaticTools::isUserName, "ab", false},
        {StaticTools::isUserName, "a_b.c", false},
        {StaticTools::isPassword, "secret1", true},
        {StaticTools::isPassword, "short", false},
        {StaticTools::isEngineNo, "AB-123", true},
        {StaticTools::isEngineNo, "AB12", false},
        {StaticTools::isMiles, "1234567890", true},
        {StaticTools::isMiles, "12345678901", false},
        {StaticTools::isPhoneString, "13812345678", true},
        {StaticTools::isPhoneString, "15312345678", true},
        {StaticTools::isPhoneString, "12812345678", false},
        {StaticTools::isPhoneString, "1381234567", false},
        {StaticTools::isCarNo, "", true},
        {StaticTools::allCharLegal, "a.b_c\xc3\xa9\xe4\xb8\xad", true},
        {StaticTools::allCharLegal, "a-b", false},
        {StaticTools::allCharLegal, "", false},
        {StaticTools::allCharLegal, "a\xff", false},  // not UTF-8
        {StaticTools::isEmailString, "user@mail.example", true},
        {StaticTools::isEmailString, "user@localhost", false},
        {StaticTools::isEmailString, "a@b@c.d", false},
        {StaticTools::isEmailString, "user@mail..example", false},
        {StaticTools::isEmailString, "user@.mail.example", false},
        {StaticTools::isEmailString, "user@mail.example.", false},
        {StaticTools::isEmailString, "us-er@mail.example", true},
        {StaticTools::isEmailString, "us+tag@mail.example", true},
        {StaticTools::isEmailString, "user@ma-il.example", true},
        {StaticTools::isEmailString, "user@a--b.example", true},
        {StaticTools::isEmailString, "user@-mail.example", false},
        {StaticTools::isEmailString, "user@mail-.example", false},
        {StaticTools::isEmailString, "user@mail.-example", false},
        {StaticTools::isEmailString, "user@mail+x.example", false},
        {StaticTools::isEmailString, ".user@mail.example", false},
        {StaticTools::isEmailString, "user.@mail.example", false},
        {StaticTools::isEmailString, "us..er@mail.example", false},
        {StaticTools::isEmailString, "us er@mail.example", false},
        {StaticTools::isEmailString, "@mail.example", false},
        {StaticTools::isEmailString, "user@", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.check(std::string(c.text)), c.ok) << c.text;
    // The table's text column cannot express a missing value, so those cases stand apart. A
    // missing car number passes, like the empty one above, while a missing e-mail address or user
    // name fails.
    EXPECT_TRUE(StaticTools::isCarNo(std::nullopt));
    EXPECT_FALSE(StaticTools::isEmailString(std::nullopt));
    EXPECT_FALSE(StaticTools::isUserName(std::nullopt));
    EXPECT_TRUE(StaticTools::isEmptyString(std::nullopt));
    EXPECT_TRUE(StaticTools::isEmptyString(std::string(" \t\r\n")));
    EXPECT_FALSE(StaticTools::isEmptyString(std::string(" x ")));
}

// Leading spaces and a sign are accepted and reading stops at the first character that is not a
// digit, so "  -12abc" gives -12 and "7.1.2" gives 7. Text without leading digits gives 0. A value
// beyond the range of int stops at the nearer limit: 2147483648, one above INT_MAX, gives INT_MAX.
TEST(StaticToolsChecks, IntValueSaturatesAndNeverThrows) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"7", 7},           {"7.1.2", 7},          {"  -12abc", -12},        {"+5", 5},
                 {"", 0},            {"abc", 0},            {"-", 0},                 {"2147483647", INT_MAX},
                 {"2147483648", INT_MAX}, {"99999999999999999999999", INT_MAX}, {"-2147483648", INT_MIN},
                 {"-99999999999999999999", INT_MIN}};
    for (const auto& c : cases) EXPECT_EQ(StaticTools::intValue(c.text), c.value) << c.text;
}

TEST(StaticToolsChecks, SystemVersionDecidesTheBarsAndTheRate) {
    StaticTools::setSystemVersionForTesting("6.1.3");
    EXPECT_FALSE(StaticTools::isIOS7OrLater());
    // The major number does not fit an int. If it wrapped round instead of stopping at the limit,
    // it could turn negative and count as an old version.
    StaticTools::setSystemVersionForTesting("99999999999999.0");  // saturates, stays "later"
    EXPECT_TRUE(StaticTools::isIOS7OrLater());
    StaticTools::setSystemVersionForTesting("9.0");
    EXPECT_TRUE(StaticTools::isIOS7OrLater());
    EXPECT_TRUE(StaticTools::isiPhone5());
}

TEST(StaticToolsText, UrlEncodeDecodeAndHighlight) {
    // Encoding escapes plain letters too, byte by byte in lower-case hex, so one ideograph becomes
    // three escapes. Decoding takes either case, leaves a plus sign as it is, and copies an
    // incomplete or invalid escape such as "%4" or "%zz" unchanged.
    EXPECT_EQ(StaticTools::urlEncode("abc"), "%61%62%63");
    EXPECT_EQ(StaticTools::urlEncode(""), "");
    EXPECT_EQ(StaticTools::urlEncode("\xe4\xb8\xad"), "%e4%b8%ad");
    EXPECT_EQ(StaticTools::urlDecode("%61%62%63"), "abc");
    EXPECT_EQ(StaticTools::urlDecode("%E4%B8%AD+x"), "\xe4\xb8\xad+x");
    EXPECT_EQ(StaticTools::urlDecode("100%"), "100%");
    EXPECT_EQ(StaticTools::urlDecode("%zz%4"), "%zz%4");

    const KSAttributedText marked = StaticTools::locationStr("ab", "ab ab ab", 14);
    // This must stop the test on failure, because the loop below indexes three runs.
    ASSERT_EQ(marked.runs.size(), 3u);
    const size_t at[] = {0, 3, 6};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(marked.runs[i].position, at[i]);
        EXPECT_EQ(marked.runs[i].length, 2u);
        EXPECT_EQ(marked.runs[i].color, ui::Color::rgb(1, 0, 0));
        EXPECT_EQ(marked.runs[i].font, ui::Font::system(14));
    }
    // The search goes on after the end of a match: "aa" is found at 0, the next try starts at 2,
    // and the single "a" left there cannot match.
    EXPECT_EQ(StaticTools::locationStr("aa", "aaa", 10).runs.size(), 1u);  // no overlaps
    EXPECT_TRUE(StaticTools::locationStr("x", "ab", 10).runs.empty());
    // An empty search text matches at every position without moving forward, so it has to yield no
    // runs.
    EXPECT_TRUE(StaticTools::locationStr("", "ab", 10).runs.empty());

    StaticTools::sendStrToPasteboard("copied");
    EXPECT_EQ(StaticTools::pasteboardString(), "copied");
}

TEST(StaticToolsText, EnumerationTextsTables) {
    ui::Strings::shared().set("DEZUV_DTLCR_Greater", "greater");
    EXPECT_EQ(StaticTools::diagLeafCondByRelKind(1), "greater");
    // The relation codes have gaps: 1 to 5 and 17 to 20 have a text, while the codes listed here
    // have none. An unknown code gives no value rather than an empty string, so callers have to
    // test for it.
    for (int rel : {0, 6, 10, 16, 21}) EXPECT_FALSE(StaticTools::diagLeafCondByRelKind(rel).has_value()) << rel;
    for (int rel : {2, 3, 4, 5, 17, 18, 19, 20}) EXPECT_TRUE(StaticTools::diagLeafCondByRelKind(rel).has_value()) << rel;
    // From here on the expected side looks up a key instead of spelling out its wording, so a
    // changed translation does not break the test. Code 255 is a valid gearbox kind although 10 is
    // not.
    EXPECT_EQ(StaticTools::getGearBoxContent(255), StaticTools::getUILocalString("Vehicle_GearBoxKind_Other"));
    EXPECT_FALSE(StaticTools::getGearBoxContent(10).has_value());
    EXPECT_EQ(StaticTools::getSuccorKind(6), StaticTools::getUILocalString("SpSuccorKindTrailCar"));
    EXPECT_FALSE(StaticTools::getSuccorKind(7).has_value());
    EXPECT_EQ(StaticTools::getVIMeterGraphicTypeString(5), StaticTools::getUILocalString("DOZERUZ_METER_GRAPHIC_TYPE_Text"));
    EXPECT_FALSE(StaticTools::getVIMeterGraphicTypeString(0).has_value());
    EXPECT_EQ(StaticTools::getVehicleTypeDesc(0), StaticTools::getUILocalString("VehicleTypeNull"));
    _DEZUVUuid_t id{};
    EXPECT_TRUE(StaticTools::isNullUuid(id));
    // Only the byte at index 15 is set, so a check that looked at just the leading bytes would
    // still call the id null.
    reinterpret_cast<unsigned char*>(&id)[15] = 1;
    EXPECT_FALSE(StaticTools::isNullUuid(id));
}

// A model is read with its parent's name once: the catalogue's type names
// carry their group's name in front, and some groups their brand's.
TEST(StaticToolsText, AVehicleTypeNamesItsParentOnce) {
    // The entry stands alone only when the parent's name in front of it ends at a word boundary.
    // "K3" therefore joins with "K30 2.0" to give "K3-K30 2.0", although the letters match. When
    // one side is empty the other is shown without a dash.
    const struct {
        const char *parent, *entry, *shown;
    } cases[] = {
        {"K3", "K3 1.6 manual", "K3 1.6 manual"},
        {"Vane", "Vane City", "Vane City"},
        {"Vane City", "Vane City 1.2", "Vane City 1.2"},
        {"K3", "K3", "K3"},
        {"Kestrel", "K3", "Kestrel-K3"},
        {"Golf", "1.4T 2014", "Golf-1.4T 2014"},
        {"K3", "K30 2.0", "K3-K30 2.0"},
        {"", "K5 2.0", "K5 2.0"},
        {"K5", "", "K5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StaticTools::joinVehicleTypeNames(c.parent, c.entry), c.shown) << c.parent << " / " << c.entry;
}

TEST(StaticToolsDates, ParseAndPartsInTheLocalZone) {
    // The text is parsed and its parts are read back in the same local zone, so the expected
    // numbers hold on a machine set to any zone. 2024 is a leap year, which makes 29 February
    // valid here and invalid in the 2023 cases below.
    const auto d = StaticTools::dateFromStringMin("2024-02-29 13:45:07");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(StaticTools::getDateYear(*d), 2024);
    EXPECT_EQ(StaticTools::getDateMonth(*d), 2);
    EXPECT_EQ(StaticTools::getDateDay(*d), 29);
    EXPECT_EQ(StaticTools::getDateHour(*d), 13);
    EXPECT_EQ(StaticTools::getDateMinute(*d), 45);
    const auto day = StaticTools::dateFromStringMon("2024-02-29");
    ASSERT_TRUE(day.has_value());
    // Both values are in seconds and day is local midnight, so the zone cancels out: 46800 + 2700
    // + 7 = 49507. This relies on no clock change falling between midnight and 13:45 that day.
    EXPECT_EQ(*d - *day, 13 * 3600 + 45 * 60 + 7);
    // Each text has to be turned down by at least one of the two parsers. The lines after the loop
    // fix which parser rejects what: the minute parser, for example, needs the seconds too.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-02-29 13:45", "2024-02-29x", "", "garbage"})
        EXPECT_FALSE(StaticTools::dateFromStringMon(bad).has_value() && StaticTools::dateFromStringMin(bad).has_value())
            << bad;
    EXPECT_FALSE(StaticTools::dateFromStringMon("2023-02-29").has_value());
    EXPECT_FALSE(StaticTools::dateFromStringMin("2024-02-29 13:45").has_value());
    EXPECT_FALSE(StaticTools::dateFromStringMin("2024-02-29 25:00:00").has_value());
}

// Latitude comes before longitude in the arguments and in the results. The tolerance of 1e-5
// degree is about 1.1 m of latitude.
TEST(StaticToolsCoordinates, InverseAgreesWithin1e5Degrees) {
    const double points[][2] = {{39.915, 116.404}, {31.2304, 121.4737}, {22.5431, 114.0579}, {0.0, 0.0},
                                {-33.8688, 151.2093}, {53.0, 73.5}};
    for (const auto& p : points) {
        double bdLat = 0, bdLon = 0, lat = 0, lon = 0;
        StaticTools::bd_encrypt(p[0], p[1], &bdLat, &bdLon);
        StaticTools::bd_decrypt(bdLat, bdLon, &lat, &lon);
        EXPECT_NEAR(lat, p[0], 1e-5);
        EXPECT_NEAR(lon, p[1], 1e-5);
    }
    // The forward step moves a Beijing point by the known offset.
    double bdLat = 0, bdLon = 0;
    StaticTools::bd_encrypt(39.915, 116.404, &bdLat, &bdLon);
    // The round trip above would also pass if both steps left the point where it was, so the size
    // of the shift is checked by itself. 0.0061 degree of latitude is roughly 680 m.
    EXPECT_NEAR(bdLat - 39.915, 0.0061, 0.0005);
    EXPECT_NEAR(bdLon - 116.404, 0.0064, 0.0005);
}

TEST(StaticToolsDevice, DeviceIdIsMadeOnceWithMode0600) {
    const std::string folder = tempFolder("config");
    // The folder has to be set before the first deviceID call, so that the identifier is made in
    // the temporary folder.
    StaticTools::setConfigDir(folder);
    const std::string first = StaticTools::deviceID();
    ASSERT_EQ(first.size(), 32u);
    struct stat st {};
    ASSERT_EQ(::stat((folder + "/device-id").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds and leaves only the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(StaticTools::deviceID(), first);
    // A damaged file is not replaced by a new identifier: an empty answer.
    { std::ofstream(folder + "/device-id", std::ios::trunc) << "not an id\n"; }
    EXPECT_EQ(StaticTools::deviceID(), "");
    // Any failure other than "not found" answers empty and makes nothing.
    fs::remove(folder + "/device-id");
    // A directory under the file's name gives such a failure even when the tests run as root,
    // where taking away read permission would not.
    fs::create_directories(folder + "/device-id");
    EXPECT_EQ(StaticTools::deviceID(), "");
    // Resetting the setting keeps later tests from working in the folder that is about to be
    // deleted.
    StaticTools::setConfigDir({});
    fs::remove_all(folder);
}

TEST(StaticToolsPictures, SaveImageAnswersEmptyWhenTheWriteFails) {
    const std::string docs = tempFolder("docs");
    StaticTools::setAppDocDir(docs);
    ui::Image img = ui::Image::create({8, 8}, 1);
    const std::string path = StaticTools::saveImage(img);
    ASSERT_FALSE(path.empty());
    // The doubled slash is part of the returned text, so a caller comparing paths as strings has
    // to expect it. The file system reads it as one, which is why the exists check below holds.
    EXPECT_NE(path.find("/Kestrovane//headImg/Head_"), std::string::npos);
    EXPECT_EQ(path.substr(path.size() - 4), ".png");
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(ui::Image::fromPNG(path).isNull());
    // The folder cannot be made: a file stands where it should be.
    const std::string blocked = tempFolder("blocked");
    { std::ofstream(blocked + "/Kestrovane") << "x"; }
    StaticTools::setAppDocDir(blocked);
    EXPECT_EQ(StaticTools::saveImage(img), "");
    EXPECT_EQ(StaticTools::saveImage(ui::Image()), "");
    StaticTools::setAppDocDir({});
    fs::remove_all(docs);
    fs::remove_all(blocked);
}

TEST(StaticToolsPictures, ScaleAndCropFillsTheTargetCentred) {
    // 40 x 20: left half red, right half blue; cropped to 20 x 20 the middle stays.
    ui::Image src = ui::Image::create({40, 20}, 1);
    {
        // The inner block ends the canvas before the picture is scaled.
        ui::CairoCanvas c(src);
        c.setFillColor(ui::Color::rgb(1, 0, 0));
        c.fillRect(ui::Rect(0, 0, 20, 20));
        c.setFillColor(ui::Color::rgb(0, 0, 1));
        c.fillRect(ui::Rect(20, 0, 20, 20));
    }
    // Filling 20 x 20 from 40 x 20 needs the larger of the factors 0.5 and 1, so the picture keeps
    // its size and 10 columns go from each side. Output column 2 is then source column 12, red,
    // and column 17 is source column 27, blue. A crop taken from the left edge would make column
    // 17 red.
    const ui::Image out = StaticTools::imageByScalingAndCroppingForSourceImage(src, {20, 20});
    ASSERT_FALSE(out.isNull());
    EXPECT_EQ(out.size().width, 20);
    EXPECT_GT(out.pixel(2, 10).r, 0.9);   // left edge red
    EXPECT_GT(out.pixel(17, 10).b, 0.9);  // right edge blue
    EXPECT_TRUE(StaticTools::imageByScalingAndCroppingForSourceImage(ui::Image(), {20, 20}).isNull());
    EXPECT_TRUE(StaticTools::imageByScaleingFromFile("/nonexistent.png", 10, 10).isNull());
}

TEST(StaticToolsAlerts, TwoButtonAlertAnswersWhileTheTargetLives) {
    ui::TestHost host;
    auto target = std::make_shared<int>(0);
    int ok = 0, cancel = 0;
    // The target only decides whether the answers are still wanted; the callbacks do the work.
    // Buttons are answered by index in the order checked below, 0 for cancel and 1 for sure.
    StaticTools::showAlertWithContent("Delete?", target, [&] { ++ok; }, [&] { ++cancel; });
    ASSERT_EQ(host.recorder().alerts.size(), 1u);
    EXPECT_EQ(host.recorder().alerts[0].title, "Delete?");
    EXPECT_EQ(host.recorder().alerts[0].buttons,
              (std::vector<std::string>{StaticTools::getUILocalString("btn_cancel"),
                                        StaticTools::getUILocalString("btn_sure")}));
    ASSERT_TRUE(host.answerAlert(1));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 0);
    // Cancel without a cancel selector does nothing.
    StaticTools::showAlertWithContent("Again?", target, [&] { ++ok; });
    ASSERT_TRUE(host.answerAlert(0));
    EXPECT_EQ(ok, 1);
    // A target that has gone is not called.
    StaticTools::showAlertWithContent("Gone?", target, [&] { ++ok; });
    // This drops the last reference, so the alert must not keep the target alive itself. The
    // button can still be pressed, but the count stays at 1.
    target.reset();
    ASSERT_TRUE(host.answerAlert(1));
    EXPECT_EQ(ok, 1);
    StaticTools::showAlertWithTitle("T", "M", "OK");
    EXPECT_EQ(host.recorder().alerts.back().message, "M");
}

TEST(AppKeys, FormsAreCheckedAndValuesNeverLogged) {
    KSAppKeys keys;
    // A badly formed value or an unknown name does not make parse fail. Such an entry reads back
    // as an empty string, and the good entries around it are kept.
    EXPECT_TRUE(keys.parse("# c\nshare_app_key=0123456789abcdef01234567\nwechat_app_id=wx0123456789abcdef\n"
                           "qq_app_id=12345678\nmap_key=abc\nbogus=1\n"));
    EXPECT_EQ(keys.value("share_app_key"), "0123456789abcdef01234567");
    EXPECT_EQ(keys.value("wechat_app_id"), "wx0123456789abcdef");
    EXPECT_EQ(keys.value("qq_app_id"), "");  // 8 digits
    EXPECT_EQ(keys.value("map_key"), "");
    EXPECT_EQ(keys.value("bogus"), "");
    // The shipped file holds well-formed placeholders for every key.
    KSAppKeys shipped;
    ASSERT_TRUE(shipped.load(StaticTools::appResourceDir() + "/app_keys.conf"));
    for (const char* name :
         {"share_app_key", "wechat_app_id", "wechat_app_secret", "qq_app_id", "qq_app_key", "map_key"})
        EXPECT_FALSE(shipped.value(name).empty()) << name;
    EXPECT_FALSE(keys.load("/nonexistent/app_keys.conf"));
    // A malformed value is named in the log by its key only.
    g_log.clear();
    // The hook is installed only around the parse call and taken out before the checks, so g_log
    // holds just what parse wrote.
    SysSetLogHook(captureLog);
    keys.parse("share_app_key=SECRETVALUEzz\nqq_app_key=0123456789abcdef0123456789abcdef\n");
    SysSetLogHook(nullptr);
    EXPECT_NE(g_log.find("share_app_key"), std::string::npos);
    EXPECT_EQ(g_log.find("SECRETVALUEzz"), std::string::npos);
    // The well-formed value must stay out of the log too. Searching for its first 16 characters
    // also catches a shortened copy.
    EXPECT_EQ(g_log.find("0123456789abcdef"), std::string::npos);
    // The rejected line before it does not stop parsing, so this key is still stored.
    EXPECT_EQ(keys.value("qq_app_key"), "0123456789abcdef0123456789abcdef");
}

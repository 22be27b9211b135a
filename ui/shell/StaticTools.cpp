/*
 * Checks typed texts, reads dates and numbers, turns codes into localised texts, shifts
 * coordinates, and saves or shares pictures of views. The calls are independent of each other
 * except for a few process-wide values: the folder overrides, the system version and the
 * pasteboard text. These sit behind one mutex that each accessor takes for itself, so an accessor
 * must not be called while the mutex is held. Input that does not fit is answered with false,
 * nullopt, zero or an empty result. Pictures and the device identifier are written to a ".part"
 * file beside their target and then renamed over it.
 */
#include "ui/shell/StaticTools.h"

#include <string_view>

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVVehicleType.h"
#include "platform/share/SharePanel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/CairoCanvas.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Strings.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "systemlib/system/systemapi.h"
#include "ui/shell/KSAppKeys.h"
#include "ui/shell/KSOkAlertViewDelegate.h"

namespace fs = std::filesystem;

namespace {

// Guards the strings below and g_major. It is not recursive: a method that holds it may call
// homeFolder or intValue, which take no lock, but not appDocDir, configDir or systemVersion.
std::mutex g_lock;
std::string g_docDir;
std::string g_configDir;
std::string g_systemVersion = "9.0";
std::once_flag g_majorOnce;
// Zero means not read yet; isIOS7OrLater then fills it from g_systemVersion.
int g_major = 0;
// Lives in this process only: the text goes from sendStrToPasteboard to pasteboardString and
// reaches no other application.
std::string g_pasteboard;

// A variable that is set but empty counts as unset. The fallback is added only to the home folder:
// with HOME=/home/u and no XDG_DATA_HOME the answer is "/home/u/.local/share", while a set
// XDG_DATA_HOME is returned as it stands.
std::string homeFolder(const char* xdgVar, const char* fallback) {
    if (const char* x = std::getenv(xdgVar); x && *x) return x;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + fallback;
}

// A whole-text match of an ICU pattern; invalid UTF-8 never matches.
bool matchesWhole(const char* pattern, const std::optional<std::string>& text) {
    if (!text) return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(*text);
    // fromUTF8 puts U+FFFD in place of malformed bytes. Finding that character when the source
    // lacks its own encoding, EF BF BD, shows that the text was malformed.
    if (input.indexOf(static_cast<UChar>(0xFFFD)) >= 0 && text->find("\xEF\xBF\xBD") == std::string::npos) return false;
    icu::RegexMatcher m(icu::UnicodeString::fromUTF8(pattern), input, 0, status);
    if (U_FAILURE(status)) return false;
    // matches() must consume the entire input, so a pattern without "^", such as the one in
    // isNickName, is still tied to the start, and a trailing newline is refused.
    const bool whole = m.matches(status);
    return U_SUCCESS(status) && whole;
}

// Reads the text with strptime, lets mktime turn it into seconds, then compares the fields before
// and after. mktime normalises impossible values instead of failing: "2023-02-30" comes back as 2
// March, the month differs, and the answer is nullopt.
std::optional<long long> parseDate(const std::string& text, const char* format, bool withTime) {
    std::tm tm{};
    const char* end = strptime(text.c_str(), format, &tm);
    // Text left over after the format is refused, so a date followed by a time does not pass as a
    // plain date.
    if (end == nullptr || *end != '\0') return std::nullopt;
    const std::tm asked = tm;
    // A negative value makes mktime work out for itself whether summer time applies on that date;
    // the zero from the initialiser would claim that it does not.
    tm.tm_isdst = -1;
    const time_t t = std::mktime(&tm);
    // -1 is mktime's failure value but also a real time, the last second of 1969 in UTC, so it is
    // let through when the year asked for is 1969 (tm_year 69).
    if (t == static_cast<time_t>(-1) && !(asked.tm_year == 69)) return std::nullopt;
    // A day that does not exist (30 February) does not fit the format.
    if (tm.tm_year != asked.tm_year || tm.tm_mon != asked.tm_mon || tm.tm_mday != asked.tm_mday) return std::nullopt;
    // A second of 60, which strptime accepts, is caught here: 10:00:60 becomes 10:01:00. The hour
    // is not compared, so a time skipped when the clocks go forward, which mktime moves by an
    // hour, still gets an answer.
    if (withTime && (tm.tm_min != asked.tm_min || tm.tm_sec != asked.tm_sec)) return std::nullopt;
    return static_cast<long long>(t);
}

// Uses the same local time zone as parseDate, so the getDate methods give back the fields that
// were typed. localtime_r fills the caller's own struct, where localtime would share one between
// threads.
std::tm localParts(long long date) {
    const time_t t = static_cast<time_t>(date);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// The picture is written in full under another name in the same folder, and the rename then
// replaces the target in one step. A failed write leaves an earlier file at the path untouched,
// and the partial file is removed.
bool writeAtomically(const ui::Image& image, const std::string& path) {
    if (image.isNull()) return false;
    const std::string tmp = path + ".part";
    if (!image.writePNG(tmp)) {
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace

// --- Texts and folders ---

std::string StaticTools::getUILocalString(const std::string& key) { return ui::Strings::shared().text(key); }

// An override from setAppDocDir wins over the environment. The folder is only named here, not
// created; saveImage creates what it needs.
std::string StaticTools::appDocDir() {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_docDir.empty()) return g_docDir;
    if (const char* d = std::getenv("KV_DOCUMENTS"); d && *d) return d;
    return homeFolder("XDG_DATA_HOME", "/.local/share") + "/kestrovane";
}

// An empty path drops the override and brings back the lookup through the environment.
void StaticTools::setAppDocDir(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_docDir = path;
}

std::string StaticTools::appResourceDir() { return ui::Resources::folder(); }

// --- Device ---

std::string StaticTools::appVersion() { return "1.0"; }

std::string StaticTools::systemVersion() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_systemVersion;
}

// Sets the major number directly, because the once-block in isIOS7OrLater may already have run and
// would not run again. If it has not run yet, it finds a non-zero g_major and leaves it alone. A
// version without a dot is taken whole: "10" gives 10.
void StaticTools::setSystemVersionForTesting(const std::string& version) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_systemVersion = version;
    g_major = intValue(version.substr(0, version.find('.')));
}

// The text up to the first dot is parsed once and cached: the default "9.0" gives 9, which is
// above 6.
bool StaticTools::isIOS7OrLater() {
    std::call_once(g_majorOnce, [] {
        // systemVersion takes and releases g_lock itself, so this call has to come before the
        // guard on the next line; the other way round the thread would wait for itself.
        const std::string v = systemVersion();
        std::lock_guard<std::mutex> lock(g_lock);
        if (g_major == 0) g_major = intValue(v.substr(0, v.find('.')));
    });
    std::lock_guard<std::mutex> lock(g_lock);
    return g_major > 6;
}

bool StaticTools::isiPhone5() {
    // Compares physical pixels: a screen of 320 by 568 points at scale 2 gives 640 by 1136.
    return ui::Screen::kWidth * ui::Screen::kScale == 640 && ui::Screen::kHeight * ui::Screen::kScale == 1136;
}

std::string StaticTools::configDir() {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_configDir.empty()) return g_configDir;
    if (const char* d = std::getenv("KV_CONFIG_DIR"); d && *d) return d;
    return homeFolder("XDG_CONFIG_HOME", "/.config") + "/kestrovane";
}

void StaticTools::setConfigDir(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_configDir = path;
}

// Reads the stored identifier, or creates one when the file does not exist. An unreadable or
// malformed file is left as it is and answers "", so an existing identifier is not silently
// replaced by a new one.
std::string StaticTools::deviceID() {
    const std::string folder = configDir();
    const std::string path = folder + "/device-id";
    // With O_NOFOLLOW a symbolic link at this path makes the open fail with an error other than
    // ENOENT, so the answer is "" and no identifier is created.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        // Up to 64 bytes are read, and the last byte stays zero. That leaves room for the 32
        // characters and newline written below.
        char buf[65] = {};
        const ssize_t n = ::read(fd, buf, sizeof(buf) - 1);
        ::close(fd);
        if (n <= 0) return {};
        std::string id(buf, static_cast<size_t>(n));
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
        return SysIsUuidStr(id.c_str()) ? id : std::string();
    }
    // errno still belongs to the open above, so no other call may be placed between the two.
    if (errno != ENOENT) return {};
    // Not found: a new identifier, readable by this user only.
    std::error_code ec;
    // The error is not looked at here: if the folder could not be made, the open below fails and
    // answers "".
    fs::create_directories(folder, ec);
    _taguuid_t uuid;
    SysUuidGenerate(&uuid);
    char text[33] = {};
    SysUuidToStr(&uuid, text);
    const std::string tmp = path + ".part";
    // O_TRUNC empties a ".part" file left by an interrupted run. The mode given here applies only
    // to a newly created file, which is why fchmod sets it again for a leftover one.
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return {};
    const std::string line = std::string(text) + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::fchmod(fd, 0600);
    ::close(fd);
    // The rename is tried only after a complete write, so device-id never holds half an
    // identifier. A short write counts as a failure.
    if (!written || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return {};
    }
    return text;
}

// --- Input checks ---

bool StaticTools::isEmptyString(const std::optional<std::string>& text) {
    if (!text) return true;
    // A text of nothing but white space counts as empty, as does "" itself, where the search also
    // finds nothing.
    return text->find_first_not_of(" \t\n\r\v\f") == std::string::npos;
}

namespace {
// Every character a letter, a mark or a digit of any script, or one of
// `extra`; false for an empty text or one that is not UTF-8.
bool onlyWordCharsOr(std::string_view text, std::string_view extra) {
    // U8_NEXT works with 32-bit offsets, so a longer text is refused before its size is narrowed.
    if (text.empty() || text.size() > static_cast<size_t>(INT32_MAX)) return false;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        // Moves i past one whole character and sets c negative for a malformed sequence.
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
        // The extras are compared as single bytes, so only ASCII may be looked up. Without the
        // bound, U+202E would be cut to 0x2E and pass as a dot.
        if (c < 0x80 && extra.find(static_cast<char>(c)) != std::string_view::npos) continue;
        // Marks are admitted so that an accent stored as its own code point passes with its
        // letter. The N group is wider than decimal digits and also takes signs such as a
        // superscript two.
        if ((U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) == 0) return false;
    }
    return true;
}

// Dots only between characters: none leading, trailing or doubled.
bool dotsInside(std::string_view t) {
    return !t.empty() && t.front() != '.' && t.back() != '.' && t.find("..") == std::string_view::npos;
}
}  // namespace

// No text and an empty text are both refused; "a.b_1" passes and "a-b" does not.
bool StaticTools::allCharLegal(const std::optional<std::string>& text) {
    return text && onlyWordCharsOr(*text, "_.");
}

// Splits at the single "@", checks the name before it as one piece, then walks the domain label by
// label. Letters of any script are accepted on both sides.
bool StaticTools::isEmailString(const std::optional<std::string>& text) {
    if (!text) return false;
    const std::string_view t = *text;
    const size_t at = t.find('@');
    if (at == std::string_view::npos || t.find('@', at + 1) != std::string_view::npos) return false;
    // Ordinary addresses tag the name with "+" or join words with "-":
    // both are taken before the "@", as they are by the mail services.
    const std::string_view local = t.substr(0, at);
    if (!dotsInside(local) || !onlyWordCharsOr(local, "_.+-")) return false;
    // The domain: two labels or more, each of word characters with hyphens
    // inside it (never at a label's start or end, where names forbid them).
    const std::string_view domain = t.substr(at + 1);
    if (!dotsInside(domain)) return false;
    int labels = 0;
    size_t start = 0;
    while (true) {
        const size_t dot = domain.find('.', start);
        const std::string_view label = domain.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // onlyWordCharsOr refuses an empty label, so front() and back() are reached only when
        // there is a character to read.
        if (!onlyWordCharsOr(label, "_-") || label.front() == '-' || label.back() == '-') return false;
        ++labels;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // For the domain "a.b-c" the loop takes "a", then "b-c", and counts 2. A bare host name counts
    // 1 and is refused.
    return labels >= 2;
}

bool StaticTools::isPhoneString(const std::optional<std::string>& text) {
    static const char* const patterns[] = {
        "^1(3[0-9]|5[0-35-9]|8[025-9])\\d{8}$",
        "^1(34[0-8]|(3[5-9]|5[017-9]|8[278])\\d)\\d{7}$",
        "^1((33|53|8[09])[0-9]|349)\\d{7}$",
        "^1(3[0-2]|5[256]|8[56])\\d{8}$",
    };
    // One matching pattern is enough. Each pattern asks for eleven digits starting with 1, with no
    // separators or country prefix: 138 and eight more digits match the first, while numbers
    // starting with 154 match none.
    for (const char* p : patterns)
        if (matchesWhole(p, text)) return true;
    return false;
}

bool StaticTools::isCarNo(const std::optional<std::string>&) { return true; }
bool StaticTools::isEngineNo(const std::optional<std::string>& t) { return matchesWhole("^[a-zA-Z0-9-]{6,16}$", t); }
// Ten digits can exceed the int range: "9999999999" passes here, and intValue would answer
// 2147483647 for it.
bool StaticTools::isMiles(const std::optional<std::string>& t) { return matchesWhole("^[0-9]{1,10}$", t); }
bool StaticTools::isUserName(const std::optional<std::string>& t) { return matchesWhole("^[a-zA-Z0-9_]{3,16}$", t); }
bool StaticTools::isPassword(const std::optional<std::string>& t) { return matchesWhole("^[a-zA-Z0-9_]{6,20}$", t); }
bool StaticTools::isNickName(const std::optional<std::string>& t) {
    return matchesWhole("[\\u4e00-\\u9fa5_a-zA-Z0-9_]{4,10}$", t);
}
// Digits are required on both sides of a decimal point, and only a minus sign is allowed: "-0.5"
// and "007" pass, while ".5", "5.", "+5" and "1e3" do not.
bool StaticTools::isNumber(const std::optional<std::string>& t) {
    return matchesWhole("^-?(?:[0-9][0-9]*(?:\\.[0-9]+)?|0\\.(?!0+$)[0-9]+)$", t);
}

int StaticTools::intValue(const std::string& text) {
    size_t i = text.find_first_not_of(" \t\n\r\v\f");
    if (i == std::string::npos) return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    long long v = 0;
    // The negative side reaches one further, 2147483648 against 2147483647, and is held as a
    // positive long long because v collects the digits without their sign.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Stopping at the limit also keeps v from overflowing on a long run of digits.
        // "3000000000" reaches 300000000, then 3000000000 with the last digit, and becomes
        // 2147483647.
        if (v >= limit) {
            v = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -v : v);
}

double StaticTools::doubleValue(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // No digits, an infinity, a NaN and a number too large for a double all answer 0. Text after
    // the number is ignored, so "8.1km" gives 8.1.
    if (end == text.c_str() || !std::isfinite(v)) return 0;
    return v;
}

// --- Dates ---

std::optional<long long> StaticTools::dateFromStringMin(const std::string& text) {
    return parseDate(text, "%Y-%m-%d %H:%M:%S", true);
}
// The time fields stay zero, so the answer is the start of that day in local time.
std::optional<long long> StaticTools::dateFromStringMon(const std::string& text) {
    return parseDate(text, "%Y-%m-%d", false);
}
// tm_year counts from 1900 and tm_mon from 0: January 2024 is held as 124 and 0.
long StaticTools::getDateYear(long long d) { return localParts(d).tm_year + 1900L; }
long StaticTools::getDateMonth(long long d) { return localParts(d).tm_mon + 1L; }
long StaticTools::getDateDay(long long d) { return localParts(d).tm_mday; }
long StaticTools::getDateHour(long long d) { return localParts(d).tm_hour; }
long StaticTools::getDateMinute(long long d) { return localParts(d).tm_min; }

// --- Alerts ---

void StaticTools::showAlertWithTitle(const std::string& title, const std::string& info, const std::string& button) {
    auto alert = std::make_shared<ui::AlertView>(title, info, std::vector<std::string>{button});
    alert->show();
}

void StaticTools::showAlertWithContent(const std::string& content, const std::shared_ptr<void>& target,
                                       std::function<void()> okSel, std::function<void()> cancelSel) {
    // The content is shown as the alert's title, with no text below it. The order of the buttons
    // decides the index handed to the delegate, so swapping them would swap the two callbacks.
    auto alert = std::make_shared<ui::AlertView>(
        content, std::string(), std::vector<std::string>{getUILocalString("btn_cancel"), getUILocalString("btn_sure")});
    auto delegate = KSOkAlertViewDelegate::create(target, std::move(okSel), std::move(cancelSel));
    // The alert carries its delegate until a button answers it.
    alert->setHandler([delegate](int index) { delegate->clickedButtonAtIndex(index); });
    alert->show();
}

// --- Enumeration texts ---

namespace {

struct KeyOf {
    int value;
    const char* key;
};

// The tables carry their values because these have gaps, such as 9 to 255, and could not serve as
// array indexes. The size N is deduced from the table, so a new row needs no other change.
template <size_t N>
std::optional<std::string> lookUp(const KeyOf (&table)[N], int value) {
    for (const KeyOf& k : table)
        if (k.value == value) return StaticTools::getUILocalString(k.key);
    return std::nullopt;
}

}  // namespace

// The row for 255 is not a default: a kind outside the table, such as 0 or 10, gives nullopt.
std::optional<std::string> StaticTools::getGearBoxContent(int kind) {
    static const KeyOf table[] = {{1, "Vehicle_GearBoxKind_MT"},
                                  {2, "Vehicle_GearBoxKind_AUTO"},
                                  {3, "Vehicle_GearBoxKind_HALF_AUTO"},
                                  {4, "Vehicle_GearBoxKind_MT_A"},
                                  {5, "Vehicle_GearBoxKind_CVT"},
                                  {6, "Vehicle_GearBoxKind_Stepless_MT_integrated"},
                                  {7, "Vehicle_GearBoxKind_ECVT"},
                                  {8, "Vehicle_GearBoxKind_Continuous_tiptronic"},
                                  {9, "Vehicle_GearBoxKind_Dual_Clutch"},
                                  {255, "Vehicle_GearBoxKind_Other"}};
    return lookUp(table, kind);
}

std::optional<std::string> StaticTools::getSuccorKind(int kind) {
    static const KeyOf table[] = {{1, "SpSuccorKindNoOio"},          {2, "SpSuccorKindAnchor"},
                                  {3, "SpSuccorKindTyreBlast"},      {4, "SpSuccorKindWater"},
                                  {5, "SpSuccorKindPumpElectricity"}, {6, "SpSuccorKindTrailCar"},
                                  {255, "SpSuccorKindOTHER"}};
    return lookUp(table, kind);
}

std::optional<std::string> StaticTools::diagLeafCondByRelKind(int rel) {
    static const KeyOf table[] = {{1, "DEZUV_DTLCR_Greater"},       {2, "DEZUV_DTLCR_Less"},
                                  {3, "DEZUV_DTLCR_GreaterEqual"},  {4, "DEZUV_DTLCR_LessEqual"},
                                  {5, "DEZUV_DTLCR_Equal"},         {17, "DEZUV_DTLCR_RectIncluded"},
                                  {18, "DEZUV_DTLCR_RectUnIncluded"}, {19, "DEZUV_DTLCR_CirIncluded"},
                                  {20, "DEZUV_DTLCR_CirUnIncluded"}};
    return lookUp(table, rel);
}

std::optional<std::string> StaticTools::getVIMeterGraphicTypeString(int type) {
    static const KeyOf table[] = {{1, "DOZERUZ_METER_GRAPHIC_TYPE_Cir"},
                                  {2, "DOZERUZ_METER_GRAPHIC_TYPE_HalfCir"},
                                  {3, "DOZERUZ_METER_GRAPHIC_TYPE_Dynamic"},
                                  {4, "DOZERUZ_METER_GRAPHIC_TYPE_Strip"},
                                  {5, "DOZERUZ_METER_GRAPHIC_TYPE_Text"}};
    return lookUp(table, type);
}

// The id packs three levels: the low 12 bits for the type, the next 8 for the group, the rest for
// the brand. Clearing the lower bits gives the parent's id: 0x00203004 is a type in group
// 0x00203000 of brand 0x00200000. A type is described as group and type, a group as brand and
// group, and a brand by its name alone.
std::string StaticTools::getVehicleTypeDesc(uint32_t typeId) {
    const uint32_t groupBits = typeId & 0x000FF000u, typeBits = typeId & 0xFFFu;
    if (typeId == 0) return getUILocalString("VehicleTypeNull");
    std::shared_ptr<DEZUVGlobalMgr> g = DEZUVGlobalMgr::getInstance();
    DEZUVVehicleType type;
    if (typeBits != 0) {
        g->getVehicleTypeGroupById(type, typeId & ~0xFFFu);
        // Copied out because the next lookup reuses the same object. A missing name becomes "",
        // which joinVehicleTypeNames leaves out together with the dash.
        const std::string group = type.name.value_or("");
        g->getVehicleTypeById(type, typeId);
        return joinVehicleTypeNames(group, type.name.value_or(""));
    }
    if (groupBits != 0) {
        g->getVehicleTypeBrandById(type, typeId & ~0xFFFFFu);
        const std::string brand = type.name.value_or("");
        g->getVehicleTypeGroupById(type, typeId & ~0xFFFu);
        return joinVehicleTypeNames(brand, type.name.value_or(""));
    }
    g->getVehicleTypeBrandById(type, typeId);
    return type.name.value_or("");
}

// An empty side gives the other one alone. The space test keeps a longer word from counting as a
// repeat: "K3" and "K30 sport" give "K3-K30 sport". Reading the character after the parent is
// within bounds because, by then, the entry begins with the parent and is longer.
std::string StaticTools::joinVehicleTypeNames(const std::string& parent, const std::string& entry) {
    if (parent.empty()) return entry;
    if (entry.empty()) return parent;
    // The catalogue names a type with its group's name in front ("K3 1.6
    // manual" under "K3"): joined, the model would read "K3-K3 1.6 manual".
    const bool repeats = entry.compare(0, parent.size(), parent) == 0 &&
                         (entry.size() == parent.size() || entry[parent.size()] == ' ');
    return repeats ? entry : parent + "-" + entry;
}

bool StaticTools::isNullUuid(const _DEZUVUuid_t& id) { return DEZUVUuidIsZero(id); }

// --- Text tools ---

void StaticTools::sendStrToPasteboard(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_pasteboard = text;
}

std::string StaticTools::pasteboardString() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_pasteboard;
}

// Only a "%" followed by two hex digits is decoded; anything else is copied, a plus sign included.
// "%41b%2" gives "Ab%2", since the last "%" has one digit left after it.
std::string StaticTools::urlDecode(const std::string& text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Escapes every byte, letters and digits too, so the result is exactly three times as long: "A"
// becomes "%41". urlDecode turns it back into the same bytes.
std::string StaticTools::urlEncode(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 3);
    // The bytes must be unsigned: a signed char above 0x7F would be negative, and the shift would
    // index outside the digits.
    for (unsigned char c : text) {
        out.push_back('%');
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 0xF]);
    }
    return out;
}

// Marks each occurrence of the word in red, from left to right and without overlaps: "aa" in
// "aaaa" is found at 0 and 2. Positions and lengths are in bytes of the content.
KSAttributedText StaticTools::locationStr(const std::string& word, const std::string& content, int fontSize) {
    KSAttributedText out;
    out.text = content;
    // An empty word would be found at every position without moving the search on, and the loop
    // would not end.
    if (word.empty()) return out;
    size_t from = 0;
    while (true) {
        const size_t at = content.find(word, from);
        if (at == std::string::npos) break;
        out.runs.push_back({at, word.size(), ui::Color::rgb(1, 0, 0), ui::Font::system(fontSize)});
        from = at + word.size();
    }
    return out;
}

// --- Pictures ---

std::string StaticTools::saveImage(const ui::Image& image) {
    const std::string folder = appDocDir() + "/Kestrovane/" + "/headImg/";
    std::error_code ec;
    // A failure here is not reported on its own; the write then fails and the caller gets "".
    fs::create_directories(folder, ec);
    char stamp[32] = {};
    const time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof(stamp), "%Y%m%d%H%M%S", &tm);
    const std::string path = folder + "Head_" + stamp + ".png";
    SysLog("===fullPathToFile===%s\n", path.c_str());
    // A profile must never point at a file that is not there.
    return writeAtomically(image, path) ? path : std::string();
}

ui::Image StaticTools::snapshot(ui::View& view) { return ui::Image::snapshot(view, ui::Screen::kScale); }

bool StaticTools::saveView(ui::View& view, const std::string& path) { return writeAtomically(snapshot(view), path); }

bool StaticTools::saveView(ui::View& view, const std::string& path, ui::Size size) {
    const ui::Image shot = snapshot(view);
    // Written as a negated comparison so that NaN is refused too, which "width < 1" would let
    // through.
    if (shot.isNull() || !(size.width >= 1) || !(size.height >= 1)) return false;
    return writeAtomically(shot.scaledTo(size), path);
}

// Fills the target and keeps the proportions, cutting off what sticks out evenly on both sides. A
// 200 by 100 source for a 100 by 100 target has factors 0.5 and 1; the larger is used, the picture
// is drawn 200 by 100 at x = -50, and 50 units are lost on each side.
ui::Image StaticTools::imageByScalingAndCroppingForSourceImage(const ui::Image& source, ui::Size target) {
    if (source.isNull() || !(target.width >= 1) || !(target.height >= 1) || target.width > 16384 ||
        target.height > 16384) {
        SysLog("could not scale image\n");
        return {};
    }
    const ui::Size s = source.size();
    ui::Rect drawn(0, 0, target.width, target.height);
    if (!(s.width == target.width && s.height == target.height) && s.width > 0 && s.height > 0) {
        const double fx = target.width / s.width, fy = target.height / s.height;
        // The smaller factor would leave an empty band along one axis.
        const double f = std::max(fx, fy);
        const double w = s.width * f, h = s.height * f;
        double x = 0, y = 0;
        if (fx > fy) y = (target.height - h) / 2;
        else if (fx < fy) x = (target.width - w) / 2;
        drawn = ui::Rect(x, y, w, h);
    }
    ui::Image out = ui::Image::create(target, 1);
    if (out.isNull()) {
        SysLog("could not scale image\n");
        return {};
    }
    ui::CairoCanvas canvas(out);
    canvas.drawImage(source, drawn);
    return out;
}

// Unlike the cropping method above, this stretches the picture to exactly w by h: a 200 by 100
// source drawn at 100 by 100 is squeezed in width only.
ui::Image StaticTools::imageByScaleingFromFile(const std::string& path, double w, double h) {
    const ui::Image source = ui::Image::fromPNG(path);
    if (source.isNull()) return {};
    if (!(w >= 1) || !(h >= 1) || w > 16384 || h > 16384) {
        SysLog("could not scale image\n");
        return {};
    }
    ui::Image out = ui::Image::create({w, h}, 1);
    if (out.isNull()) {
        SysLog("could not scale image\n");
        return {};
    }
    ui::CairoCanvas canvas(out);
    canvas.drawImage(source, ui::Rect(0, 0, w, h));
    return out;
}

// --- Coordinates ---

namespace {
// About 52.36, which makes one degree of coordinate 3000 degrees of phase: the sine and cosine
// terms below repeat every 0.12 degrees.
constexpr double kBdK = M_PI * 3000.0 / 180.0;
}

// Treats the pair as a point in a plane, nudges its radius by at most 0.00002 and its angle by at
// most 0.000003 radians, then adds a fixed shift to each axis. Either output may be null when only
// the other is wanted.
void StaticTools::bd_encrypt(double lat, double lon, double* bdLat, double* bdLon) {
    const double z = std::sqrt(lon * lon + lat * lat) + 0.00002 * std::sin(lat * kBdK);
    const double t = std::atan2(lat, lon) + 0.000003 * std::cos(lon * kBdK);
    if (bdLon) *bdLon = z * std::cos(t) + 0.0065;
    if (bdLat) *bdLat = z * std::sin(t) + 0.006;
}

// Undoes bd_encrypt in reverse order: the fixed shifts first, then the nudges. These are computed
// from the already nudged point, so a round trip comes back very close to the start but not bit
// for bit.
void StaticTools::bd_decrypt(double bdLat, double bdLon, double* ggLat, double* ggLon) {
    const double x = bdLon - 0.0065, y = bdLat - 0.006;
    const double z = std::sqrt(x * x + y * y) - 0.00002 * std::sin(y * kBdK);
    const double t = std::atan2(y, x) - 0.000003 * std::cos(x * kBdK);
    if (ggLon) *ggLon = z * std::cos(t);
    if (ggLat) *ggLat = z * std::sin(t);
}

// --- Share ---

void StaticTools::toShareWithView(ui::View& view, ui::ViewController& from) {
    toShareWithView(view, from, getUILocalString("ComShareTitle"));
}

void StaticTools::toShareWithView(ui::View& view, ui::ViewController&, const std::string& text) {
    // Taken before the panel is presented, so the picture shows the view as it was when sharing
    // was asked for.
    const ui::Image shot = snapshot(view);
    ui::SharePanel::present(appDocDir() + "/Kestrovane/outbox", KSAppKeys::shared().value("share_app_key"), text,
                            shot, {"sina", "wxsession", "wxtimeline", "wxfavorite", "qq"});
}

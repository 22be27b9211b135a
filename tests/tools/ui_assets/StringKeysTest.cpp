// The string table's source against the screens' code: every key the screens
// look up has a text, format texts take the arguments their callers pass, and
// keys that stand for pictures keep answering the picture's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/Resources.h"
#include "platform/ui/StringFormat.h"
#include "platform/ui/Strings.h"

using namespace ui;
namespace fs = std::filesystem;

namespace {

const std::string kSource = KV_SOURCE_DIR;
const std::string kTable = kSource + "/tools/ui_assets/strings_en.txt";

// The tree whose screens are scanned: this one, or KV_STRING_KEYS_ROOT (a checkout
// of other branches' screens, to see their keys before they merge).
std::string scannedRoot() {
    const char* other = std::getenv("KV_STRING_KEYS_ROOT");
    return other && *other ? other : kSource;
}

// Keys whose text is a picture's name: a missing entry answers the key, which
// names the picture; an entry would swap the picture for a grey box.
const std::set<std::string> kPictureKeys = {
    "btn_share_common", "btn_share_pressed",    // share button of the report screens
    "btn_menu_common",  "btn_menu_pressed",     // pop-up menu button of the unit lists
    "btn_finish_normal", "btn_finish_pressed",  // finish button of the editors
};

// Literals of the screens that are not keys, with why.
const std::set<std::string> kNotKeys = {
    "Head_",                                         // file-name prefix of saved portraits
    "RootItemCell", "LeafItemCell",                  // cell reuse identifiers
    "vehicle_brand", "vehicle_group", "vehicle_type",  // cell reuse identifiers
    "mgr_diag", "mgr_dr", "mgr_fuel", "mgr_user", "mgr_vehicle", "mgr_vi", "mgr_warn",  // scene names
    "yy", "yyyy", "MM", "dd",                        // date patterns
    "zh",                                            // speech language
    "sina", "qq", "wxsession", "wxtimeline", "wxfavorite",  // share targets
    "map_key", "qq_app_id", "qq_app_key", "share_app_key", "wechat_app_id",
    "wechat_app_secret",                             // app_keys.conf entries
    "vi_tool_",                                      // prefix of the board tool bar's pictures
    "bt40", "KSUnitSearchPics",                      // queue names
    "Main", "other", "mgr_service_center",           // scene names
    "KestrovaneCurVersion",                          // user-defaults key and marker file of the work folder
    "remark", "contact",                             // fields of the feedback form
    "myAnnotation", "myBeginAnnotation", "myEndAnnotation",  // map mark reuse identifiers
    "manual", "mt", "automatic", "auto", "at", "amt", "cvt", "ecvt", "tiptronic", "dct", "dsg", "dual",
    "clutch",                                        // gearbox words of the catalogue's model names
};

// Cell reuse identifiers end in "Cell" ("UnitCell", "common_cell").
bool isCellIdentifier(const std::string& s) {
    return s.size() > 4 && (s.compare(s.size() - 4, 4, "Cell") == 0 || s.compare(s.size() - 5, 5, "_cell") == 0);
}

// Functions whose literal arguments are names of another kind (scene, cell,
// picture, sound, page, environment variable, date pattern).
const std::set<std::string> kNonKeyCalls = {
    "registerCell", "dequeueReusableCell", "instantiate", "registerScene", "registerAll", "getenv",
    "image", "loadVoice", "compare", "formatDate", "speak", "path", "loadPage", "homeFolder",
    "sceneName", "makeStatCell", "makeSampleCell", "parseDate", "create", "shared", "instantiateAs", "add",
};

// Keys the code composes, which no scan finds: prefix + number range, or
// prefix + one of the suffixes.
struct Family {
    std::string prefix;
    int first = 0, last = -1;
    std::vector<std::string> suffixes;
};
const std::vector<Family> kComposed = {
    {"KSDiagReportLevel2ItemTh", 1, 50, {}},  // numbered top-level items of a check report
    // Whole-number fields of the meter details: field + fault.
    {"KSVIMainScaleCntTextField", 0, -1, {"_Null", "_Error"}},
    {"KSVIUnitMulCntTextField", 0, -1, {"_Null", "_Error"}},
    {"KSVIHoldXiaoshuCntTextField", 0, -1, {"_Null", "_Error"}},
    {"KSdynaMeterSecondXTextField", 0, -1, {"_Null", "_Error"}},
    {"KSdynaMeterScaleCntXTextField", 0, -1, {"_Null", "_Error"}},
};

// Format keys and the kinds of the arguments their callers pass, in order.
using Args = std::vector<FormatArg>;
const std::vector<std::pair<std::string, Args>> kFormats = {
    {"UserUpLevelFormat", {3}},
    {"KSDiagModeUnitEditStatCheckItemFormatter", {4}},
    {"KSDiagUnitDetailStartCondConnectedTime", {30u}},
    {"KSDiagUnitDetailStartCondLoopTime", {60u}},
    {"DiagModeReportStateNormal", {5}},
    {"DiagModeReportStateError", {5, 2}},
    {"DiagModeReportStatePending", {5}},
    {"DiagModeReportStateNoAnswer", {5, 1}},
    {"DiagModeReportStateNotOffered", {1}},
    {"SearchTableHead_LastDateMin", {5LL}},
    {"SearchTableHead_LastDateHour", {5LL}},
    {"SearchTableHead_LastDateDay", {5LL}},
    {"KSDRStatGraphChuxingShijianFormat", {"month"}},
    {"KSDRStatGraphDistanceFormat", {"month"}},
    {"KSDRStatGraphTimeFormat", {"month"}},
    {"KSDRStatGraphGasFormat", {"month"}},
    {"KSDRStatGraphGasSpendFormat", {"month"}},
    {"KSDRStatGraphUrgentAcceCntFormat", {"month"}},
    {"KSDRStatGraphUrgentDeceCntFormat", {"month"}},
    {"KSDRStatGraphTiredDriveCntFormat", {"month"}},
    {"KSDRStatGraphIdlingLongCntFormat", {"month"}},
    {"KSFuelStatGraphGasSpendDescFormat", {"month"}},
    {"KSFuelStatGraphGasUseDescFormat", {"month"}},
    {"KSFuelStatGraphGasDescFormat", {"month"}},
    {"UnitUseStatusFormat", {2}},
    {"KSTraceCheckSpendMSFormat", {12, 345}},
    {"KSDiagTraceUnitEditCheckItemStat_Format", {3}},
    {"KSDiagTraceUnitEditBeginCondStat_Format", {1}},
    {"KSDiagTraceUnitEditEndCondStat_Format", {2}},
    {"KSTraceReportGraphDescFormat", {"rpm"}},
    {"ItemValueHasUnit_TitleFormat", {"km/h"}},
    {"KSWarnUnitActionsCellFormat", {2}},
    {"KSVehicleSyncFileErrorFormat", {"trip_001.dat"}},
    {"KSVehicleDelSyncFileErrorFormat", {"trip_001.dat"}},
    {"VehicleDefTitleFormat", {1}},
    {"UserRegCompleteVehicleInputError_Missing", {"Gearbox, Odometer"}},
    {"PosCirValueFormat", {100, 200, 50, 0}},
    {"PosRectValueFormat", {10, 20, 30, 40}},
    {"KSVIShareBoardFormat", {"Daily"}},
    {"KSDiagShareModeUnitFormat", {"Quick check"}},
    {"KSDiagShareTraceUnitFormat", {"Drive trace"}},
    {"KSDiagShareModeReportFormat", {"Quick check"}},
    {"KSDiagShareTraceReportFormat", {"Drive trace"}},
    {"KSDiagShareTraceRunFormat", {"Drive trace"}},
    {"KSDiagShareModeReportsFormat", {"Quick check"}},
    {"KSDiagShareTraceReportsFormat", {"Drive trace"}},
    {"KSMgrWarnShareFormat", {"Vehicle 1"}},
    {"KSMgrDiagShareUnitsFormat", {"Vehicle 1"}},
    {"KSMgrDiagShareReportsFormat", {"Vehicle 1"}},
    {"KSMgrDiagShareClearTCFormat", {"Vehicle 1"}},
    {"KSUnitSearchShareFormat", {"Board store"}},
    {"KSUnitSearchDetailShareFormat", {"Daily", "Board store"}},
    {"KSRecordsShareFormat", {"Drive"}},
    {"KSRecordsSharePageFormat", {"Driving report", "Distance"}},
};

// Keys whose texts are addresses: they must stay on hosts of our own.
const std::vector<std::string> kAddressKeys = {"KSDeviceLogReciver", "YarxWebSiteURL", "VehicleDeviceBuyURL"};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Literal {
    std::string text;
    std::string call;  // the function whose first argument it is, or ""
};

// The string literals of a C++ source, skipping comments and character
// literals, each with the call it opens, if any.
std::vector<Literal> literalsOf(const std::string& src) {
    std::vector<Literal> out;
    std::string code;  // the code read so far, literals left out
    for (size_t i = 0; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
            code += '\n';
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == '\'') {
            for (++i; i < src.size() && src[i] != '\''; ++i)
                if (src[i] == '\\') ++i;
        } else if (c == '"') {
            std::string text;
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] == '\\' && i + 1 < src.size()) text += src[i++];
                text += src[i];
            }
            // The call whose argument list holds this literal: the name
            // before the nearest unclosed "(" (a "<...>" of template
            // arguments skipped); none when a "{" or ";" comes first.
            std::string call;
            int depth = 0;
            const size_t stop = code.size() > 4000 ? code.size() - 4000 : 0;
            for (size_t k = code.size(); k > stop; --k) {
                const char ch = code[k - 1];
                if (ch == ')' || ch == ']') ++depth;
                else if (ch == '[') --depth;
                else if (ch == '{' || ch == ';' || ch == '}') { if (depth == 0) break; }
                else if (ch == '(' && depth-- == 0) {
                    size_t n = code.find_last_not_of(" \t\r\n", k >= 2 ? k - 2 : 0);
                    if (k < 2 || n == std::string::npos) break;
                    if (code[n] == '>') {
                        const size_t open = code.rfind('<', n);
                        if (open == std::string::npos || open == 0) break;
                        n = open - 1;
                    }
                    size_t b = n + 1;
                    while (b > 0 && (std::isalnum(static_cast<unsigned char>(code[b - 1])) || code[b - 1] == '_')) --b;
                    call = code.substr(b, n + 1 - b);
                    break;
                }
            }
            out.push_back({text, call});
            code += "\"\"";
        } else {
            code += c;
        }
    }
    return out;
}

bool looksLikeKey(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

std::set<std::string> assetNames() {
    std::set<std::string> out;
    std::istringstream in(readFile(scannedRoot() + "/tools/ui_assets/names.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string kind, name;
        f >> kind >> name;
        out.insert(name);
    }
    return out;
}

// Every key the screens look up by a literal, with the files that use it.
std::map<std::string, std::set<std::string>> scannedKeys() {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(scannedRoot() + "/ui"))
        if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
            files.push_back(e.path());
    // The UI layer's own texts.
    files.push_back(scannedRoot() + "/platform/ui/PullToRefreshTable.cpp");
    files.push_back(scannedRoot() + "/platform/ui/TableView.cpp");

    std::set<std::string> classes;
    std::map<fs::path, std::string> sources;
    for (const auto& f : files) {
        std::string src = readFile(f.string());
        size_t at = 0;
        for (const char* word : {"class ", "struct "}) {
            for (at = src.find(word); at != std::string::npos; at = src.find(word, at + 1)) {
                size_t b = at + std::string(word).size(), e = b;
                while (e < src.size() && (std::isalnum(static_cast<unsigned char>(src[e])) || src[e] == '_')) ++e;
                if (e > b) classes.insert(src.substr(b, e - b));
            }
        }
        sources[f] = std::move(src);
    }
    const std::set<std::string> assets = assetNames();
    std::map<std::string, std::set<std::string>> keys;
    for (const auto& [file, src] : sources) {
        for (const Literal& l : literalsOf(src)) {
            if (!looksLikeKey(l.text) || kNotKeys.count(l.text) || isCellIdentifier(l.text) || classes.count(l.text) || kNonKeyCalls.count(l.call))
                continue;
            if (assets.count(l.text) && !kPictureKeys.count(l.text)) continue;
            // A composed family's prefix: its members are checked by number.
            if (std::any_of(kComposed.begin(), kComposed.end(), [&](const Family& f) { return f.prefix == l.text; }))
                continue;
            keys[l.text].insert(file.filename().string());
        }
    }
    return keys;
}

Strings loadSourceTable() {
    Strings table;
    int bad = 0;
    EXPECT_TRUE(table.parse(readFile(kTable), &bad)) << kTable << ":" << bad;
    return table;
}

}  // namespace

TEST(StringKeys, LiteralScanFindsKeysAndSkipsCommentsAndOtherNames) {
    const auto lits = literalsOf(
        "// \"InComment\"\n/* \"InBlock\" */ a = getUILocalString(\"KeyA\"); char q = '\"';\n"
        "x = table.registerCell( \"CellId\"); y = instantiate<Foo>(\"Scene\", f(1), \"Id\"); z = {\"InTable\"};\n"
        "w = local(a(1) ? \"Yes\" : \"No\");");
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& l : lits) got.emplace_back(l.text, l.call);
    const std::vector<std::pair<std::string, std::string>> want = {
        {"KeyA", "getUILocalString"}, {"CellId", "registerCell"}, {"Scene", "instantiate"}, {"Id", "instantiate"},
        {"InTable", ""},       {"Yes", "local"},      {"No", "local"}};
    EXPECT_EQ(got, want);
}

TEST(StringKeys, EveryKeyTheScreensLookUpHasAText) {
    const Strings table = loadSourceTable();
    const auto keys = scannedKeys();
    ASSERT_GT(keys.size(), 100u);  // the scan reads the sources at all
    std::string missing;
    for (const auto& [key, files] : keys) {
        if (kPictureKeys.count(key) || table.has(key)) continue;
        missing += "  " + key + " (";
        for (const auto& f : files) missing += (f == *files.begin() ? "" : " ") + f;
        missing += ")\n";
    }
    EXPECT_TRUE(missing.empty()) << "keys without a text in tools/ui_assets/strings_en.txt:\n" << missing;
}

TEST(StringKeys, ComposedKeyFamiliesHaveTexts) {
    const Strings table = loadSourceTable();
    for (const auto& f : kComposed) {
        for (int n = f.first; n <= f.last; ++n) EXPECT_TRUE(table.has(f.prefix + std::to_string(n))) << f.prefix << n;
        for (const auto& suffix : f.suffixes) EXPECT_TRUE(table.has(f.prefix + suffix)) << f.prefix << suffix;
    }
}

TEST(StringKeys, PictureKeysKeepAnsweringThePictureName) {
    const Strings table = loadSourceTable();
    for (const auto& key : kPictureKeys) {
        EXPECT_FALSE(table.has(key)) << key;
        EXPECT_EQ(table.text(key), key);
    }
}

TEST(StringKeys, FormatTextsTakeTheArgumentsTheirCallersPass) {
    const Strings table = loadSourceTable();
    for (const auto& [key, args] : kFormats) {
        ASSERT_TRUE(table.has(key)) << key;
        bool ok = false;
        const std::string text = StringFormat::render(table.text(key), args, key, &ok);
        EXPECT_TRUE(ok) << key << ": \"" << table.text(key) << "\"";
        EXPECT_NE(text, key);
    }
}

TEST(StringKeys, AddressTextsStayOnReservedHosts) {
    const Strings table = loadSourceTable();
    for (const auto& key : kAddressKeys) {
        ASSERT_TRUE(table.has(key)) << key;
        const std::string v = table.text(key);
        EXPECT_NE(v.find("example.invalid"), std::string::npos) << key << "=" << v;
    }
}

TEST(StringKeys, SourceFileHasEachKeyOnceAndOnlyPlainEntries) {
    std::istringstream in(readFile(kTable));
    std::string line;
    std::map<std::string, int> seen;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty() || line[0] == '#') continue;
        Strings one;
        ASSERT_TRUE(one.parse(line)) << "line " << n << ": " << line;
        ASSERT_EQ(one.size(), 1u) << "line " << n;
        const std::string key = one.table().begin()->first;
        EXPECT_EQ(seen.count(key), 0u) << key << " on lines " << seen[key] << " and " << n;
        seen[key] = n;
        EXPECT_FALSE(one.table().begin()->second.empty()) << key << " has an empty text";
    }
}

TEST(StringKeys, BuiltTableIsTheSourceTable) {
    Strings built;
    ASSERT_TRUE(built.load(Resources::path("strings.txt")));
    EXPECT_EQ(built.table(), loadSourceTable().table());
}

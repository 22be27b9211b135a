/*
 * Turns a text manifest into the contents of a CLogicPackWriter. Build reads the manifest into
 * word lists, finds the configuration, then handles the lines in order: each names a source, which
 * is copied as it is or parsed into a spec and handed to CCoreContentMaker, the catalogue writer
 * or the trouble code table. The resulting bytes become a named entry in the slot or list that the
 * directive stands for. The description readers share one line splitter and report the first bad
 * line as path, line number and reason, which ends the whole build.
 */
#include "tools/pack_writer/CPackManifest.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "online/core/device/OLVehicleTypeInfo.h"
#include "tools/pack_writer/CCoreContentMaker.h"
#include "tools/pack_writer/CTroubleCodeTable.h"
#include "tools/pack_writer/CVTCatalogueWriter.h"

namespace kv_pack {

namespace {

// One line with content. The number counts from 1 and includes blank and comment lines, so
// messages match the file; ReadLines stores no line without words, so words[0] can be used without
// a test.
struct Line {
    int number;
    std::vector<std::string> words;
};

// Where a line's comment starts: at a '#', except one that opens a colour
// word ("#" and six hex digits, as skins write colours).
size_t CommentStart(const std::string& text)
{
    for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + 1)) {
        size_t digits = 0;
        while (at + 1 + digits < text.size() && std::isxdigit(static_cast<unsigned char>(text[at + 1 + digits]))) {
            ++digits;
        }
        const size_t after = at + 1 + digits;
        const bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1]));
        const bool wordEnd = after == text.size() || std::isspace(static_cast<unsigned char>(text[after]));
        // In "cir.color #ff8800 # note" the first '#' stands alone with six hex digits and is
        // kept, while the second starts the comment. "#12" or "a#ff8800" are cut at the '#',
        // having the wrong length or no space before it.
        if (!(wordStart && digits == 6 && wordEnd)) {
            return at;
        }
    }
    return std::string::npos;
}

// Splits each line that is not empty or a comment into its words.
int ReadLines(const std::string& path, std::vector<Line>& lines)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return -1;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // The file is opened in binary mode, so a CRLF line still carries its '\r' here.
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        const size_t hash = CommentStart(text);
        if (hash != std::string::npos) {
            text.erase(hash);
        }
        std::istringstream words(text);
        Line line{number, {}};
        std::string word;
        while (words >> word) {
            line.words.push_back(word);
        }
        if (!line.words.empty()) {
            lines.push_back(line);
        }
    }
    return 0;
}

// The words after the first n of a line joined by single spaces.
std::string Rest(const Line& line, size_t n)
{
    std::string out;
    for (size_t i = n; i < line.words.size(); ++i) {
        // The original spacing is gone once a line is split, so a run of blanks inside a title
        // comes out as one space.
        out += (out.empty() ? "" : " ") + line.words[i];
    }
    return out;
}

std::string Dir(const std::string& path)
{
    const std::string dir = std::filesystem::path(path).parent_path().string();
    // Sources are named relative to the file that mentions them: "packs/a.txt" gives "packs/", and
    // a bare "a.txt" gives "./", so a name can be appended directly.
    return dir.empty() ? std::string("./") : dir + "/";
}

std::string Where(const std::string& path, const Line& line)
{
    return path + ":" + std::to_string(line.number) + ": ";
}

// A "vehicle" line opens an entry with the default values, and the key lines after it change that
// latest entry. A vehicle with no keys is therefore valid and keeps all the defaults.
int ReadVehicles(const std::string& path, std::vector<tagVehicleSpec>& out, std::string& error)
{
    std::vector<Line> lines;
    if (ReadLines(path, lines) != 0) {
        error = "cannot read " + path;
        return -1;
    }
    for (const Line& line : lines) {
        const std::string& key = line.words[0];
        if (key == "vehicle") {
            out.push_back(tagVehicleSpec());
            continue;
        }
        // The empty test refuses a key before the first "vehicle" and so protects the out.back()
        // calls below.
        if (out.empty() || line.words.size() != 2) {
            error = Where(path, line) + "expected 'vehicle' or 'key value'";
            return -1;
        }
        if (key == "fuel-grade") {
            out.back().fuelGrade = std::atoi(line.words[1].c_str());
        } else if (key == "displacement") {
            out.back().displacement = std::strtof(line.words[1].c_str(), nullptr);
        } else if (key == "fuel-price") {
            out.back().fuelPrice = std::strtof(line.words[1].c_str(), nullptr);
        } else {
            error = Where(path, line) + "unknown key " + key;
            return -1;
        }
    }
    return 0;
}

// Fills the spec line by line. Each branch also tests the word count, so a known key with the
// wrong number of values ends in the same error as an unknown one.
int ReadBoard(const std::string& path, tagBoardSpec& out, std::string& error)
{
    std::vector<Line> lines;
    if (ReadLines(path, lines) != 0) {
        error = "cannot read " + path;
        return -1;
    }
    for (const Line& line : lines) {
        const std::string& key = line.words[0];
        if (key == "title" && line.words.size() >= 2) {
            out.title = Utf8ToUtf16(Rest(line, 1));
        } else if (key == "dial" && line.words.size() == 3) {
            out.dialWidth = std::atoi(line.words[1].c_str());
            out.dialHeight = std::atoi(line.words[2].c_str());
        } else if (key == "meter" && (line.words.size() == 2 || line.words.size() == 6)) {
            out.meters.push_back(std::atoi(line.words[1].c_str()));
            // Starts as all zeros, which means the core's own place. It is pushed for short meter
            // lines too, so places[i] belongs to meters[i].
            std::array<float, 4> place{};
            if (line.words.size() == 6) {
                for (int k = 0; k < 4; ++k) {
                    char* end = nullptr;
                    place[k] = std::strtof(line.words[2 + k].c_str(), &end);
                    // Refuses a word with no number and one with trailing text, such as "0.5x".
                    // The range is tested in the negated form because comparisons with NaN are
                    // false, so NaN is refused too.
                    if (end == line.words[2 + k].c_str() || *end != '\0' || !(place[k] >= 0.0f && place[k] <= 1.0f)) {
                        error = Where(path, line) + "a meter's edges are fractions of the dial from 0 to 1";
                        return -1;
                    }
                }
                // "meter 12 0.1 0.2 0.5 0.6" passes, since 0.1 < 0.5 and 0.2 < 0.6. Four written
                // zeros fail, so an all-zero place can come only from a line without edges.
                if (!(place[0] < place[2] && place[1] < place[3])) {
                    error = Where(path, line) + "a meter's left and top edges come before its right and bottom ones";
                    return -1;
                }
            }
            out.places.push_back(place);
        } else {
            error = Where(path, line) + "expected title, dial or meter (item, or item left top right bottom)";
            return -1;
        }
    }
    return 0;
}

int ReadSkin(const std::string& path, tagSkinSpec& out, std::string& error)
{
    std::vector<Line> lines;
    if (ReadLines(path, lines) != 0) {
        error = "cannot read " + path;
        return -1;
    }
    // The pointer kind of each dial so far: a field of the other form is refused.
    std::map<SkinPart, int32_t> pointerKinds;
    for (const Line& line : lines) {
        const std::string& key = line.words[0];
        if (key == "title" && line.words.size() >= 2) {
            out.title = Utf8ToUtf16(Rest(line, 1));
            continue;
        }
        if (key == "background" && line.words.size() == 2) {
            out.background = std::filesystem::absolute(Dir(path) + line.words[1]).string();
            continue;
        }
        // Any key other than title and background must be a known part field; the field found
        // decides how its value is parsed and which further checks apply.
        const tagSkinField* field = CSkinFields::Find(key);
        if (field == nullptr) {
            error = Where(path, line) + "expected title, background or a part field (cir., halfcir., dyna., strip., "
                                        "text.), not " + key;
            return -1;
        }
        if (line.words.size() != 2) {
            error = Where(path, line) + key + " takes one value";
            return -1;
        }
        tagSkinSetting setting;
        std::string why;
        if (CSkinFields::Parse(*field, line.words[1], setting, why) != 0) {
            error = Where(path, line) + why;
            return -1;
        }
        if (field->kind == SkinFieldKind::Picture) {
            // Made absolute against the description's folder, so that the path no longer depends
            // on the working directory when the skin is made. The length is measured on this full
            // path, not on the word in the file.
            setting.path = std::filesystem::absolute(Dir(path) + setting.path).string();
            if (setting.path.size() >= 512 || !std::filesystem::is_regular_file(setting.path)) {
                error = Where(path, line) + "no picture file " + line.words[1] + " (or its path is 512 bytes or more)";
                return -1;
            }
        }
        // A field of form 2 sets the pointer kind of its part, and a negative form fits every
        // kind. Any other form must equal the part's current kind. A part with no kind chosen yet
        // counts as 0, because the map lookup inserts a zero, so a form 1 field is refused until a
        // line has set kind 1. The order of lines therefore matters.
        if (field->pointerForm == 2) {
            pointerKinds[field->part] = setting.whole;
        } else if (field->pointerForm >= 0 && pointerKinds[field->part] != field->pointerForm) {
            error = Where(path, line) + key + " belongs to pointer kind " + std::to_string(field->pointerForm) +
                    "; choose that kind first";
            return -1;
        }
        out.settings.push_back(setting);
    }
    return 0;
}

// "all" or "any" as a node relation, 0 for anything else.
int NodeRelation(const std::string& word)
{
    return word == "all" ? 1 : word == "any" ? 2 : 0;
}

// "leaf ITEM REL VALUE" (the words after "leaf").
int ReadLeaf(const Line& line, tagLeafSpec& out)
{
    static const char* const kRelations[] = {">", "<", ">=", "<=", "="};
    if (line.words.size() != 4) {
        return -1;
    }
    out.relation = 0;
    for (int i = 0; i < 5; ++i) {
        if (line.words[2] == kRelations[i]) {
            // The position in the table plus one is the stored relation, so ">=" at index 2 gives
            // 3; the table order must match the numbering in tagLeafSpec.
            out.relation = i + 1;
        }
    }
    char* end = nullptr;
    out.item = static_cast<int>(std::strtol(line.words[1].c_str(), &end, 10));
    // Words are never empty, so testing *end is enough: after "12x" it is 'x', and after a word
    // with no number it is that word's first character. The value below is tested the same way.
    if (out.relation == 0 || *end != '\0') {
        return -1;
    }
    out.value = std::strtod(line.words[3].c_str(), &end);
    return *end == '\0' ? 0 : -1;
}

// A "rule" line opens a rule, and the "node" and "leaf" lines after it go to that latest rule.
// Both are refused before the first rule, as there would be no rules.back() to fill. Without a
// "node" line a rule keeps the default, where all leaves must hold.
int ReadWarn(const std::string& path, tagWarnSpec& out, std::string& error)
{
    std::vector<Line> lines;
    if (ReadLines(path, lines) != 0) {
        error = "cannot read " + path;
        return -1;
    }
    for (const Line& line : lines) {
        const std::string& key = line.words[0];
        const size_t n = line.words.size();
        if (key == "title" && n >= 2) {
            out.title = Utf8ToUtf16(Rest(line, 1));
        } else if (key == "check-second" && n == 2) {
            out.checkSecond = std::atoi(line.words[1].c_str());
        } else if (key == "warn-second-span" && n == 2) {
            out.warnSecondSpan = std::atoi(line.words[1].c_str());
        } else if (key == "rule" && n >= 3) {
            // The kind is one word and the text is the rest of the line, so at least three words
            // are needed.
            out.rules.push_back(tagWarnRuleSpec());
            out.rules.back().remindKind = std::atoi(line.words[1].c_str());
            out.rules.back().text = Utf8ToUtf16(Rest(line, 2));
        } else if (key == "node" && n == 2 && !out.rules.empty() && NodeRelation(line.words[1]) != 0) {
            out.rules.back().cond.node = NodeRelation(line.words[1]);
        } else if (key == "leaf" && !out.rules.empty()) {
            tagLeafSpec leaf;
            if (ReadLeaf(line, leaf) != 0) {
                error = Where(path, line) + "expected leaf ITEM > < >= <= or = VALUE";
                return -1;
            }
            out.rules.back().cond.leaves.push_back(leaf);
        } else {
            error = Where(path, line) + "expected title, check-second, warn-second-span, rule, node or leaf";
            return -1;
        }
    }
    return 0;
}

// A diagnosis unit description: which kind, and the spec of that kind.
int ReadDiag(const std::string& path, bool& trace, tagDiagModeSpec& mode, tagDiagTraceSpec& traceSpec,
             std::string& error)
{
    static const char* const kStarts[] = {"connect", "connect-time", "loop", "trouble-codes", "manual"};
    std::vector<Line> lines;
    if (ReadLines(path, lines) != 0) {
        error = "cannot read " + path;
        return -1;
    }
    // The first line with content picks the kind, because the keys allowed later and the spec they
    // fill depend on it. The spec of the other kind is left untouched.
    if (lines.empty() || lines[0].words[0] != "kind" || lines[0].words.size() != 2 ||
        (lines[0].words[1] != "mode" && lines[0].words[1] != "trace")) {
        error = path + ": the first line must be 'kind mode' or 'kind trace'";
        return -1;
    }
    trace = lines[0].words[1] == "trace";
    // The condition that "leaf" lines go to: the begin or end of the trace, whichever was named
    // last. While it is null a leaf is refused.
    tagCondSpec* cond = nullptr;
    for (size_t i = 1; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const std::string& key = line.words[0];
        const size_t n = line.words.size();
        if (key == "title" && n >= 2) {
            (trace ? traceSpec.title : mode.title) = Utf8ToUtf16(Rest(line, 1));
            continue;
        }
        if (!trace && key == "start" && (n == 2 || n == 3)) {
            // 0 stands for an unknown start word. A known one gives its position plus one, so
            // "manual" gives 5; if it is still 0 after the loop, the line falls through to the
            // error below.
            mode.startCond = 0;
            for (int k = 0; k < 5; ++k) {
                if (line.words[1] == kStarts[k]) {
                    mode.startCond = k + 1;
                }
            }
            mode.startParam = n == 3 ? static_cast<uint32_t>(std::strtoul(line.words[2].c_str(), nullptr, 10)) : 0;
            if (mode.startCond != 0) {
                continue;
            }
        } else if (!trace && key == "item" && n >= 2) {
            tagDiagModeItemSpec item;
            item.item = std::atoi(line.words[1].c_str());
            for (size_t k = 2; k < n; ++k) {
                // Words after the item number are its data items; none at all is accepted and
                // leaves the list empty.
                item.subItems.push_back(std::atoi(line.words[k].c_str()));
            }
            mode.items.push_back(item);
            continue;
        } else if (trace && (key == "begin" || key == "end") && n == 2 && NodeRelation(line.words[1]) != 0) {
            cond = key == "begin" ? &traceSpec.begin : &traceSpec.end;
            cond->node = NodeRelation(line.words[1]);
            continue;
        } else if (trace && key == "leaf" && cond != nullptr) {
            tagLeafSpec leaf;
            if (ReadLeaf(line, leaf) == 0) {
                cond->leaves.push_back(leaf);
                continue;
            }
        } else if (trace && key == "record" && (n == 2 || (n == 3 && line.words[2] == "shown"))) {
            // The second value is the shown flag: "record 12" gives false and "record 12 shown"
            // gives true, while any other third word is refused.
            traceSpec.items.emplace_back(std::atoi(line.words[1].c_str()), n == 3);
            continue;
        }
        // Every accepted line has already continued the loop, so reaching this point means that
        // the key, its word count or its value did not fit.
        error = Where(path, line) + (trace ? "expected title, begin, end, leaf or record"
                                           : "expected title, start or item");
        return -1;
    }
    return 0;
}

} // namespace

// Decodes one sequence per pass: the lead byte gives the length, the following bytes add six bits
// each, and the code point is written as one or two UTF-16 units.
std::u16string Utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        // Stays in force for a byte that cannot start a sequence, which becomes one replacement
        // character and moves on by one byte.
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            // A sequence cut off by the end of the text would read past it, so just its lead byte
            // is replaced and decoding resumes at the next byte.
            if (i + len > text.size()) {
                cp = 0xFFFD;
                len = 1;
            } else {
                // The mask strips the length bits of the lead byte. For C3 A9 the length is 2 and
                // the mask 0x1F: 0xC3 gives 3, and 3 << 6 with 0x29 added gives 0xE9.
                cp = c & (0xFF >> (len + 1));
                for (size_t k = 1; k < len; ++k) {
                    cp = (cp << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
                }
            }
        }
        if (cp >= 0x10000) {
            // Code points above the 16-bit range need a surrogate pair: 0x1F600 less 0x10000 is
            // 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

// Reads the tree from a flat list: each line attaches to the latest open language, brand and group
// above it. The output is assigned at the very end, so a failed read leaves it as it was.
int CPackManifest::BuildCatalogue(const std::string& path, std::vector<uint8_t>& out, std::string& error)
{
    std::vector<Line> lines;
    if (ReadLines(path, lines) != 0) {
        error = "cannot read " + path;
        return -1;
    }
    CVTCatalogueWriter writer;
    std::map<std::string, uint32_t> keys;
    // Positions of the open nodes as the writer returned them, with -1 for none open. The field
    // numbers beside them are kept because the id of a child also contains those of its parents.
    int language = -1, brand = -1, group = -1;
    uint32_t brandField = 0, groupField = 0;
    for (const Line& line : lines) {
        const std::string& key = line.words[0];
        if (key == "picture" && line.words.size() == 3) {
            std::vector<uint8_t> data;
            if (ReadWholeFile(Dir(path) + line.words[2], data) != 0) {
                error = Where(path, line) + "cannot read " + line.words[2];
                return -1;
            }
            // Pictures are looked up by name when a node line is read, so a picture line must come
            // before the nodes that use it.
            keys[line.words[1]] = writer.AddPicture(line.words[1], data);
            continue;
        }
        if (key == "language" && line.words.size() == 2) {
            language = writer.AddLanguage(std::atoi(line.words[1].c_str()));
            // A new language closes the brand and group of the one before; otherwise a following
            // group or type could be attached with positions that belong to another language.
            brand = group = -1;
            continue;
        }
        // A node line holds the key, its number, a picture name or "-", and a name of one or more
        // words, hence at least four words.
        if ((key != "brand" && key != "group" && key != "type") || line.words.size() < 4) {
            error = Where(path, line) + "expected picture, language, brand, group or type";
            return -1;
        }
        tagVTNode node;
        const uint32_t field = static_cast<uint32_t>(std::strtoul(line.words[1].c_str(), nullptr, 10));
        const std::string& pic = line.words[2];
        // With "-" the node keeps the default picture key of a new tagVTNode.
        if (pic != "-") {
            const auto found = keys.find(pic);
            if (found == keys.end()) {
                error = Where(path, line) + "no picture named " + pic;
                return -1;
            }
            node.picKey = found->second;
        }
        node.name = Utf8ToUtf16(Rest(line, 3));
        if (key == "brand" && language >= 0) {
            brandField = field;
            node.id = OLVTMakeId(brandField, 0, 0);
            brand = writer.AddBrand(language, node);
            // The open group belonged to the previous brand, so a type needs a new group line
            // first.
            group = -1;
        } else if (key == "group" && brand >= 0) {
            groupField = field;
            node.id = OLVTMakeId(brandField, groupField, 0);
            group = writer.AddGroup(language, brand, node);
        } else if (key == "type" && group >= 0) {
            // The id joins all three levels: type 7 below group 2 of brand 3 is made from (3, 2,
            // 7), its group from (3, 2, 0) and its brand from (3, 0, 0).
            node.id = OLVTMakeId(brandField, groupField, field);
            writer.AddType(language, brand, group, node);
        } else {
            error = Where(path, line) + key + " outside its parent";
            return -1;
        }
    }
    out = writer.Build();
    return 0;
}

// Keeps the message and returns -1, so that a caller can record the reason and leave in one
// statement.
int CPackManifest::Fail(const std::string& what)
{
    m_error = what;
    return -1;
}

// Goes through the manifest twice: first for the configuration path, then to make and store every
// entry. It stops at the first failure, and what was stored in the writer until then stays there.
int CPackManifest::Build(const std::string& manifestPath, const std::string& scratch, CLogicPackWriter& writer)
{
    std::vector<Line> lines;
    if (ReadLines(manifestPath, lines) != 0) {
        return Fail("cannot read " + manifestPath);
    }
    const std::string dir = Dir(manifestPath);
    std::string configPath;
    // The configuration comes first: the core reads it while units are made.
    for (const Line& line : lines) {
        if (line.words[0] == "config" && line.words.size() == 3) {
            // If several config lines exist, the last one counts here, just as the last SetConfig
            // call replaces the earlier ones below.
            configPath = std::filesystem::absolute(dir + line.words[1]).string();
        }
    }
    CCoreContentMaker maker(configPath, scratch);
    for (const Line& line : lines) {
        const std::string& key = line.words[0];
        if (key == "version" && line.words.size() == 2) {
            writer.SetVersion(static_cast<uint32_t>(std::strtoul(line.words[1].c_str(), nullptr, 10)));
            continue;
        }
        // A list line has its number before the source, so both words are indexed from the end:
        // "list 2 SRC NAME" uses words 2 and 3, the others words 1 and 2.
        const size_t want = key == "list" ? 4 : 3;
        if (line.words.size() != want) {
            return Fail(Where(manifestPath, line) + "expected " + key + (key == "list" ? " N" : "") +
                        " SOURCE NAME");
        }
        const std::string source = dir + line.words[want - 2];
        tagPackEntry entry;
        entry.name = line.words[want - 1];
        std::string error;
        int ret = 0;
        if (key == "config" || key == "list") {
            ret = ReadWholeFile(source, entry.data);
            // Set before the outcome is known; it is used just when ret is not 0.
            error = "cannot read " + source;
        } else if (key == "defuser") {
            std::vector<tagVehicleSpec> vehicles;
            ret = ReadVehicles(source, vehicles, error);
            // The maker runs only if the description was read, so a reader's own message with its
            // line number is not overwritten by the general one. The unit kinds below follow the
            // same pattern.
            if (ret == 0 && (ret = maker.MakeDefUserPack(vehicles, entry.data)) != 0) {
                error = "the core could not make the default account of " + source;
            }
        } else if (key == "catalogue") {
            ret = BuildCatalogue(source, entry.data, error);
        } else if (key == "codes") {
            // Stored block-compressed: the index has a slot for every code up
            // to the highest, mostly empty, and the texts repeat their phrases.
            CTroubleCodeTable table;
            ret = table.ReadSource(source, error);
            if (ret == 0) {
                entry.data = BlockCompressed(table.Build());
            }
        } else if (key == "board") {
            tagBoardSpec spec;
            ret = ReadBoard(source, spec, error);
            if (ret == 0 && (ret = maker.MakeBoardPack(spec, entry.data)) != 0) {
                error = "the core could not make the board of " + source;
            }
        } else if (key == "skin") {
            tagSkinSpec spec;
            ret = ReadSkin(source, spec, error);
            if (ret == 0 && (ret = maker.MakeSkinPack(spec, entry.data)) != 0) {
                error = "the core could not make the skin of " + source;
            }
        } else if (key == "warn") {
            tagWarnSpec spec;
            ret = ReadWarn(source, spec, error);
            if (ret == 0 && (ret = maker.MakeWarnPack(spec, entry.data)) != 0) {
                error = "the core could not make the warning unit of " + source;
            }
        } else if (key == "diag") {
            bool trace = false;
            tagDiagModeSpec mode;
            tagDiagTraceSpec traceSpec;
            ret = ReadDiag(source, trace, mode, traceSpec, error);
            if (ret == 0) {
                ret = trace ? maker.MakeDiagTracePack(traceSpec, entry.data) : maker.MakeDiagModePack(mode, entry.data);
                if (ret != 0) {
                    error = "the core could not make the diagnosis unit of " + source;
                }
            }
        } else {
            return Fail(Where(manifestPath, line) + "unknown directive " + key);
        }
        if (ret != 0) {
            return Fail(error);
        }
        // The first three fill single slots, where a later line replaces an earlier one. The
        // others append to a list, so entries keep the manifest's order within it.
        if (key == "config") {
            writer.SetConfig(entry);
        } else if (key == "defuser") {
            writer.SetDefUser(entry);
        } else if (key == "catalogue") {
            writer.SetCatalogue(entry);
        } else if (key == "board") {
            writer.AddListEntry(CLogicPackWriter::LIST_VIUNIT, entry);
        } else if (key == "skin") {
            writer.AddListEntry(CLogicPackWriter::LIST_SKIN, entry);
        } else if (key == "diag") {
            writer.AddListEntry(CLogicPackWriter::LIST_DIAG, entry);
        } else if (key == "warn") {
            writer.AddListEntry(CLogicPackWriter::LIST_WARN, entry);
        } else if (key == "codes") {
            writer.AddListEntry(CLogicPackWriter::LIST_1, entry);
        } else {
            const int list = std::atoi(line.words[1].c_str());
            // The manifest counts lists from 1 and the writer from 0. A word that is no number
            // becomes 0 and then -1, which AddListEntry refuses just like 7.
            if (writer.AddListEntry(list - 1, entry) != 0) {
                return Fail(Where(manifestPath, line) + "lists are numbered 1 to 6");
            }
        }
    }
    return 0;
}

} // namespace kv_pack

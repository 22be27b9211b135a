/*
 * Turns a text list of trouble codes into a binary lookup table. ReadSource loads a file and
 * passes its bytes to ParseSource, which checks line by line, gathers the entries in local maps
 * and swaps them into m_entries once the whole text has passed. Build serialises m_entries as a
 * header, a fixed-size index and the texts, with numbers low byte first. Before a successful parse
 * the entries are empty and Build yields an index of zeros.
 */
#include "tools/pack_writer/CTroubleCodeTable.h"

#include <fstream>
#include <sstream>

#include "tools/pack_writer/CLogicPackWriter.h"
#include "tools/pack_writer/CPackManifest.h"

namespace kv_pack {

namespace {

// Drops blanks and tabs only; a carriage return stays, which is why ParseSource takes it off
// first.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// N bars give N + 1 fields, empty ones included: "P0133 | a |" gives "P0133", "a" and "". There is
// no escape for a bar inside a text.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    size_t from = 0;
    while (true) {
        const size_t bar = line.find('|', from);
        fields.push_back(Trim(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from)));
        if (bar == std::string::npos) {
            return fields;
        }
        from = bar + 1;
    }
}

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Overwrites four bytes that must already be in out; nothing is grown here.
void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace

// Packs the text into 16 bits: the letter's place in "PCBU" in bits 14-15, the first digit in bits
// 12-13, then four bits for each hex digit. P0133 gives 0x0133, and U0100 gives 3 << 14 | 0x100 =
// 0xC100. Lower-case letters are refused.
int CTroubleCodeTable::ParseCode(const std::string& text)
{
    static const char kSystems[] = "PCBU";
    if (text.size() != 5) {
        return -1;
    }
    int code = -1;
    for (int i = 0; i < 4; ++i) {
        if (text[0] == kSystems[i]) {
            code = i << 14;
        }
    }
    if (code < 0 || text[1] < '0' || text[1] > '3') {
        return -1;
    }
    code |= (text[1] - '0') << 12;
    for (int i = 2; i < 5; ++i) {
        const char c = text[static_cast<size_t>(i)];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return -1;
        }
        // The shifts are 8, 4 and 0 for i = 2, 3 and 4.
        code |= digit << (4 * (4 - i));
    }
    return code;
}

int CTroubleCodeTable::ReadSource(const std::string& path, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path, bytes) != 0) {
        error = "cannot read " + path;
        return -1;
    }
    return ParseSource(std::string(bytes.begin(), bytes.end()), path, error);
}

int CTroubleCodeTable::ParseSource(const std::string& text, const std::string& where, std::string& error)
{
    static const char* const kFields[5] = {"name", "description", "phenomena", "likely causes", "what to do"};
    std::map<uint16_t, std::array<std::u16string, 5>> entries;
    std::map<uint16_t, int> lineOf;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the '\r' of a CRLF line, which would otherwise end up in the last text.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        const std::string at = where + ":" + std::to_string(number) + ": ";
        const std::vector<std::string> fields = Split(trimmed);
        if (fields.size() < 3 || fields.size() > 6) {
            error = at + "expected CODE | name | description [| phenomena | likely causes | what to do]";
            return -1;
        }
        const int code = ParseCode(fields[0]);
        if (code < 0) {
            error = at + "'" + fields[0] + "' is not a trouble code (P, C, B or U, a digit 0-3, three hex digits)";
            return -1;
        }
        // A repeated code is an error rather than an overwrite; lineOf exists to name the earlier
        // line.
        const auto seen = lineOf.find(static_cast<uint16_t>(code));
        if (seen != lineOf.end()) {
            error = at + fields[0] + " is already on line " + std::to_string(seen->second);
            return -1;
        }
        std::array<std::u16string, 5> texts;
        // fields[0] is the code, so field i + 1 fills text i; texts left out stay empty.
        for (size_t i = 0; i + 1 < fields.size(); ++i) {
            texts[i] = Utf8ToUtf16(fields[i + 1]);
            if (texts[i].find(u'\uFFFD') != std::u16string::npos) {
                error = at + "the " + kFields[i] + " is not UTF-8 text";
                return -1;
            }
            // Lengths count UTF-16 units, so a character outside the basic plane counts as two.
            const size_t limit = i == 0 ? kMaxName : kMaxText;
            if (texts[i].size() > limit) {
                error = at + "the " + kFields[i] + " has " + std::to_string(texts[i].size()) +
                        " characters, more than the " + std::to_string(limit) +
                        (i == 0 ? " a report title holds behind the code" : " a report line shows");
                return -1;
            }
        }
        if (texts[0].empty() || texts[1].empty()) {
            error = at + fields[0] + " needs a name and a description";
            return -1;
        }
        // Added after the checks, so a name of 25 units passes and is stored with 26.
        texts[0].insert(texts[0].begin(), u' ');
        entries[static_cast<uint16_t>(code)] = texts;
        lineOf[static_cast<uint16_t>(code)] = number;
    }
    // Replaces the earlier entries instead of adding to them; the error returns above never get
    // here.
    m_entries.swap(entries);
    return 0;
}

std::vector<uint8_t> CTroubleCodeTable::Build() const
{
    size_t longest = 0;
    for (const auto& entry : m_entries) {
        for (const std::u16string& t : entry.second) {
            longest = std::max(longest, t.size());
        }
    }
    std::vector<uint8_t> out;
    PutU16(out, 0);
    PutU16(out, static_cast<uint16_t>(longest));
    PutU32(out, 8);
    // The index has a slot for every 16-bit code: the file does not say where
    // the index ends, so a slot past the highest code would fall into the
    // entries and read their text as an offset.
    const size_t index = out.size();
    // Offsets count from the index start, so the first entry has offset 4 * 65536 = 262144. No
    // entry can have offset 0, which leaves 0 free to mean "none".
    out.resize(index + 4 * 65536, 0);
    for (const auto& [code, texts] : m_entries) {
        // Must run before the entry's texts are appended, while out.size() is still the entry's
        // start. P0133 (307) has its slot at byte 8 + 4 * 307 = 1236.
        SetU32(out, index + 4 * static_cast<size_t>(code), static_cast<uint32_t>(out.size() - index));
        for (const std::u16string& t : texts) {
            PutU16(out, static_cast<uint16_t>(t.size()));
            for (char16_t unit : t) {
                PutU16(out, static_cast<uint16_t>(unit));
            }
        }
    }
    return out;
}

} // namespace kv_pack

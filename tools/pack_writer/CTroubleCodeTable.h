#pragma once
// Builds the trouble-code text table that the core's code text database reads
// (the file "LanguageFile"/"tctable_CN" of the core configuration names).
//
// Source text, UTF-8, one code a line; empty lines and lines starting with '#'
// are skipped:
//   CODE | name | description | phenomena | likely causes | what to do
// CODE is the five-character form (P0133, U0100, C0035 ...); the name and the
// description are required, the last three texts may be left out or empty.
// Blanks around each text are dropped.
//
// Table layout (little-endian): u16 0; u16 longest text in UTF-16 units; u32
// offset of the code index (8); one u32 for each of the 65536 codes (entry
// offset from the index, 0 for none); the entries, each five u16-counted
// UTF-16 texts in the order name, description, phenomena, causes, what to do.
// The report shows the name directly behind the code, so it is stored with one
// leading blank.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kv_pack {

class CTroubleCodeTable {
public:
    // A mode report's code line is titled with the code (5 characters), a
    // blank and the name, and the title the online logic hands to the screens
    // holds 31 UTF-16 units (char16_t[32] with its terminator), a stored record
    // layout. A longer name would show cut off, so the name has at most 25.
    static constexpr size_t kMaxName = 25;
    // A report value holds 511 characters, the system's title and a blank
    // before the description among them.
    static constexpr size_t kMaxText = 400;

    // Reads a source file. 0, or -1 with "FILE:LINE: reason" (or "cannot read
    // FILE") in error; the table is left as it was on an error.
    int ReadSource(const std::string& path, std::string& error);
    // The same over text already in memory; where names the text in errors.
    int ParseSource(const std::string& text, const std::string& where, std::string& error);

    // The table file as the code text database reads it.
    std::vector<uint8_t> Build() const;

    // The code of a five-character form; -1 when the text is not one.
    static int ParseCode(const std::string& text);

    // The texts as stored, the name with its leading blank.
    const std::map<uint16_t, std::array<std::u16string, 5>>& Entries() const { return m_entries; }

private:
    std::map<uint16_t, std::array<std::u16string, 5>> m_entries;
};

} // namespace kv_pack

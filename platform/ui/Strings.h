#pragma once

#include <map>
#include <string>

namespace ui {

// The string table: key to text. A key the table lacks answers the key.
// File format (UTF-8): one entry per line, key, '=', text; lines starting with
// '#' and blank lines are skipped; "\n", "\r", "\t", "\\" and "\=" are escapes in
// both key and text; spaces around the key are trimmed, the text is kept as is.
class Strings {
public:
    static Strings& shared();

    // Loads the table (replacing what was loaded); false when the file cannot
    // be read or has a line that is not an entry (then nothing changes).
    bool load(const std::string& path);
    // Parses a table from memory; false, with the first bad line number, on a fault.
    bool parse(const std::string& data, int* badLine = nullptr);
    void set(const std::string& key, const std::string& text) { m_table[key] = text; }
    void clear() { m_table.clear(); }

    std::string text(const std::string& key) const;
    bool has(const std::string& key) const { return m_table.count(key) != 0; }
    size_t size() const { return m_table.size(); }

    // Writes the table in the format load reads.
    static std::string serialize(const std::map<std::string, std::string>& table);
    const std::map<std::string, std::string>& table() const { return m_table; }

    // Files beyond this are refused: the table is ours and small.
    static constexpr size_t kMaxFileBytes = 4u << 20;

private:
    std::map<std::string, std::string> m_table;
};

}  // namespace ui

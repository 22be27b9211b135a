/*
 * Gathers files in memory and serialises them as one default-user pack. AddFolder appends a
 * folder's files to the same list that single entries go into, and Build writes that list in its
 * current order.
 */
#include "tools/pack_writer/CDefUserPackWriter.h"

#include <algorithm>
#include <filesystem>

namespace kv_pack {

namespace {

bool EndsWith(const std::string& text, const char* tail)
{
    const std::string t(tail);
    // The length test comes first so that the subtraction cannot wrap for a name shorter than the
    // tail.
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

} // namespace

int CDefUserPackWriter::AddFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) {
            continue;
        }
        const std::string rel = fs::relative(it->path(), folder).generic_string();
        if (!EndsWith(rel, ".crc") && !EndsWith(rel, ".sto")) {
            names.push_back(rel);
        }
    }
    // The iterator reports trouble through ec instead of throwing, and an error also ends the
    // loop, so a partial listing is refused here.
    if (ec) {
        return -1;
    }
    // Directory order is unspecified; sorting makes the same folder give the same pack bytes.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        tagPackEntry entry;
        entry.name = name;
        if (ReadWholeFile(folder + name, entry.data) != 0) {
            return -1;
        }
        m_files.push_back(entry);
    }
    return 0;
}

std::vector<uint8_t> CDefUserPackWriter::Build() const
{
    std::vector<uint8_t> body;
    PutU32(body, static_cast<uint32_t>(m_files.size()));
    for (const tagPackEntry& file : m_files) {
        PutU32(body, static_cast<uint32_t>(file.data.size()));
        PutName(body, file.name, 256);
        body.insert(body.end(), file.data.begin(), file.data.end());
    }
    return WithHead(body);
}

} // namespace kv_pack

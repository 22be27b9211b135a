#pragma once
// Writes a vehicle-type catalogue: the record store's head (format version 1,
// little-endian), then a base info of a 16-byte fixed part (a, b with a + b
// the base info's length, the offsets of the language and picture sections),
// the language section (languages, brands, groups, types as 136-byte nodes)
// and the picture section (u32 count, u32 0, then size, 256-byte name, bytes
// per picture; a picture's key is its entry's offset in the section).
#include <cstdint>
#include <string>
#include <vector>

namespace kv_pack {

struct tagVTNode {
    uint32_t id = 0;
    std::u16string name;    // the first 64 units are written; no terminator at 64
    uint32_t picKey = 0;    // 0: no picture
};

class CVTCatalogueWriter {
public:
    // The key the picture gets (8 for the first).
    uint32_t AddPicture(const std::string& name, const std::vector<uint8_t>& data);
    // Indices of the new entries.
    int AddLanguage(int kind);
    int AddBrand(int language, const tagVTNode& node);
    int AddGroup(int language, int brand, const tagVTNode& node);
    int AddType(int language, int brand, int group, const tagVTNode& node);

    std::vector<uint8_t> Build() const;

private:
    struct Group {
        tagVTNode node;
        std::vector<tagVTNode> types;
    };
    struct Brand {
        tagVTNode node;
        std::vector<Group> groups;
    };
    struct Language {
        int kind;
        std::vector<Brand> brands;
    };
    struct Picture {
        std::string name;
        std::vector<uint8_t> data;
    };

    std::vector<Language> m_languages;
    std::vector<Picture> m_pictures;
    uint32_t m_uiNextKey = 8;
};

} // namespace kv_pack

/*
 * Collects a tree of languages, brands, groups and types plus a list of pictures, then lays both
 * out as one byte vector. The Add calls return the indices and picture keys that later calls take,
 * so a parent comes before its children and a picture before the nodes that carry its key. Build
 * only reads the collected data and can be called again after more additions.
 */
#include "tools/pack_writer/CVTCatalogueWriter.h"

#include "tools/pack_writer/CLogicPackWriter.h"

namespace kv_pack {

namespace {

// Writes 4 + 64 * 2 + 4 = 136 bytes whatever the name's length; shorter names are padded with
// zeros and longer ones cut.
void PutNode(std::vector<uint8_t>& out, const tagVTNode& node)
{
    PutU32(out, node.id);
    for (size_t i = 0; i < 64; ++i) {
        const char16_t unit = i < node.name.size() ? node.name[i] : 0;
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
    PutU32(out, node.picKey);
}

} // namespace

uint32_t CVTCatalogueWriter::AddPicture(const std::string& name, const std::vector<uint8_t>& data)
{
    const uint32_t key = m_uiNextKey;
    m_pictures.push_back({name, data});
    // Has to match the layout in Build: a 4-byte size, a 256-byte name, then the data. After a
    // first picture of 7 bytes the next key is 8 + 260 + 7 = 275.
    m_uiNextKey += 260 + static_cast<uint32_t>(data.size());
    return key;
}

int CVTCatalogueWriter::AddLanguage(int kind)
{
    m_languages.push_back({kind, {}});
    return static_cast<int>(m_languages.size()) - 1;
}

int CVTCatalogueWriter::AddBrand(int language, const tagVTNode& node)
{
    // at() throws std::out_of_range for an index that no earlier call returned; a negative one
    // becomes a huge size_t and throws too.
    auto& brands = m_languages.at(language).brands;
    brands.push_back({node, {}});
    return static_cast<int>(brands.size()) - 1;
}

int CVTCatalogueWriter::AddGroup(int language, int brand, const tagVTNode& node)
{
    auto& groups = m_languages.at(language).brands.at(brand).groups;
    groups.push_back({node, {}});
    return static_cast<int>(groups.size()) - 1;
}

int CVTCatalogueWriter::AddType(int language, int brand, int group, const tagVTNode& node)
{
    auto& types = m_languages.at(language).brands.at(brand).groups.at(group).types;
    types.push_back(node);
    return static_cast<int>(types.size()) - 1;
}

std::vector<uint8_t> CVTCatalogueWriter::Build() const
{
    std::vector<uint8_t> langs;
    PutU32(langs, static_cast<uint32_t>(m_languages.size()));
    for (const Language& language : m_languages) {
        PutU32(langs, static_cast<uint32_t>(language.kind));
        PutU32(langs, static_cast<uint32_t>(language.brands.size()));
        for (const Brand& brand : language.brands) {
            PutNode(langs, brand.node);
            PutU32(langs, static_cast<uint32_t>(brand.groups.size()));
            for (const Group& group : brand.groups) {
                PutNode(langs, group.node);
                PutU32(langs, static_cast<uint32_t>(group.types.size()));
                for (const tagVTNode& type : group.types) {
                    PutNode(langs, type);
                }
            }
        }
    }
    std::vector<uint8_t> pics;
    // These two words take 8 bytes, which is where m_uiNextKey starts.
    PutU32(pics, static_cast<uint32_t>(m_pictures.size()));
    PutU32(pics, 0);
    for (const Picture& pic : m_pictures) {
        PutU32(pics, static_cast<uint32_t>(pic.data.size()));
        PutName(pics, pic.name, 256);
        pics.insert(pics.end(), pic.data.begin(), pic.data.end());
    }
    // Offsets count from the start of body, before WithHead is applied. An empty catalogue has 4
    // bytes of languages and 8 of pictures, giving offsets 16 and 20 and a total of 28.
    const uint32_t langOffset = 16;
    const uint32_t picOffset = langOffset + static_cast<uint32_t>(langs.size());
    const uint32_t total = picOffset + static_cast<uint32_t>(pics.size());
    std::vector<uint8_t> body;
    PutU32(body, 16);
    PutU32(body, total - 16);
    PutU32(body, langOffset);
    PutU32(body, picOffset);
    body.insert(body.end(), langs.begin(), langs.end());
    body.insert(body.end(), pics.begin(), pics.end());
    return WithHead(body);
}

} // namespace kv_pack

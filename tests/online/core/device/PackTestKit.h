#pragma once
// A temporary work folder for the data pack and catalogue tests, with the work
// path registered, and small packs built by the project's pack writer.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "online/core/OLWorkPaths.h"
#include "online/core/device/OLVehicleTypeInfo.h"
#include "tools/pack_writer/CLogicPackWriter.h"
#include "tools/pack_writer/CVTCatalogueWriter.h"

namespace PackTest {

namespace fs = std::filesystem;
using kv_pack::tagPackEntry;

inline std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// size bytes whose value depends on the position and a seed, so that a byte
// read from the wrong place shows.
inline std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i) {
        out[i] = static_cast<uint8_t>((i * 7 + seed) ^ (i >> 9));
    }
    return out;
}

inline std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::vector<uint8_t> out;
    kv_pack::ReadWholeFile(path, out);
    return out;
}

// A small catalogue: language 0 with brand 18 (group 3 with types 5 and 6,
// group 4 with type 1) and brand 19 (group 1, no types); language 1 with
// brand 18 only. Two pictures; the brand and group 3 carry them.
inline std::vector<uint8_t> SmallCatalogue(uint32_t* firstKey = nullptr, uint32_t* secondKey = nullptr,
                                           size_t firstSize = 40, size_t secondSize = 25)
{
    kv_pack::CVTCatalogueWriter w;
    const uint32_t k1 = w.AddPicture("brand18.png", Pattern(firstSize, 1));
    const uint32_t k2 = w.AddPicture("sub/group3.png", Pattern(secondSize, 2));
    if (firstKey != nullptr) *firstKey = k1;
    if (secondKey != nullptr) *secondKey = k2;
    const int l0 = w.AddLanguage(0);
    const int b18 = w.AddBrand(l0, {OLVTMakeId(18, 0, 0), u"Kestrel", k1});
    const int g3 = w.AddGroup(l0, b18, {OLVTMakeId(18, 3, 0), u"K3", k2});
    w.AddType(l0, b18, g3, {OLVTMakeId(18, 3, 5), u"K3 manual", 0});
    w.AddType(l0, b18, g3, {OLVTMakeId(18, 3, 6), u"K3 automatic", 12345});
    const int g4 = w.AddGroup(l0, b18, {OLVTMakeId(18, 4, 0), u"K5", 0});
    w.AddType(l0, b18, g4, {OLVTMakeId(18, 4, 1), u"K5 2.0", 0});
    w.AddBrand(l0, {OLVTMakeId(19, 0, 0), u"Vane", 0});
    const int l1 = w.AddLanguage(1);
    w.AddBrand(l1, {OLVTMakeId(18, 0, 0), u"Kestrel EN", k1});
    return w.Build();
}

// A pack of the given version with the three named files, two files in list
// 1, one skin and two board packs (their contents are plain bytes here).
inline kv_pack::CLogicPackWriter SmallPack(uint32_t version, const std::vector<uint8_t>& catalogue = SmallCatalogue())
{
    kv_pack::CLogicPackWriter w;
    w.SetVersion(version);
    w.SetConfig({"config/core.ini", Bytes("[LanguageFile]\r\nString_CN=strings.ini\r\n")});
    w.SetDefUser({"def_user.db", Bytes("default user v" + std::to_string(version))});
    w.SetCatalogue({"vehicle_type.db", catalogue});
    w.AddListEntry(kv_pack::CLogicPackWriter::LIST_1, {"config/strings.ini", Bytes("[VIRel]\r\n")});
    w.AddListEntry(kv_pack::CLogicPackWriter::LIST_1, {"config/more.ini", Bytes("more")});
    w.AddListEntry(kv_pack::CLogicPackWriter::LIST_SKIN, {"units/skin1.pack", Bytes("skin one")});
    w.AddListEntry(kv_pack::CLogicPackWriter::LIST_VIUNIT, {"units/board1.pack", Bytes("board one")});
    w.AddListEntry(kv_pack::CLogicPackWriter::LIST_VIUNIT, {"units/board2.pack", Bytes("board two")});
    return w;
}

// Every regular file below a folder (relative name -> bytes).
inline std::map<std::string, std::vector<uint8_t>> Tree(const std::string& dir)
{
    std::map<std::string, std::vector<uint8_t>> out;
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        return out;
    }
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file()) {
            out[fs::relative(it->path(), dir).generic_string()] = ReadAll(it->path().string());
        }
    }
    return out;
}

// A fresh temporary folder per test: "app/" for the shipped pack and "work/"
// registered as the work path.
class PackFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kv_pack_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        m_work = m_root + "work/";
        m_pack = m_work + "pack/";
        m_src = m_root + "app/logic_pack.db";
        fs::create_directories(m_work);
        ASSERT_EQ(OLSetWorkPath(m_work.c_str()), 0);
    }
    void TearDown() override
    {
        OLSetWorkPath("");
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    void Ship(const std::vector<uint8_t>& bytes) { ASSERT_EQ(kv_pack::WriteWholeFile(m_src, bytes), 0); }
    void Ship(const kv_pack::CLogicPackWriter& w) { Ship(w.Build()); }
    static bool Exists(const std::string& path) { return fs::exists(path); }

    std::string m_root;
    std::string m_work;
    std::string m_pack;
    std::string m_src;
};

} // namespace PackTest

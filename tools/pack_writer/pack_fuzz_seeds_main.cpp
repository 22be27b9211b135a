// kv-pack-fuzz-seeds: writes the seed corpora of the data pack, catalogue and
// trouble-code table fuzz targets with the project's own writers.
//
// Usage: kv-pack-fuzz-seeds MANIFEST FUZZ_CORPUS_FOLDER
// (for example tools/pack_writer/data/logic_pack.txt fuzz/corpus/)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "online/core/device/OLVehicleTypeInfo.h"
#include "tools/pack_writer/CLogicPackWriter.h"
#include "tools/pack_writer/CPackManifest.h"
#include "tools/pack_writer/CTroubleCodeTable.h"
#include "tools/pack_writer/CVTCatalogueWriter.h"

using namespace kv_pack;

namespace {

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A catalogue with the layout's edge cases: two pictures with keys 8 and 275, a type whose name
// fills all 64 units and so has no terminator, a node without a picture, and a second language
// without brands.
std::vector<uint8_t> SmallCatalogue()
{
    CVTCatalogueWriter w;
    const uint32_t k1 = w.AddPicture("b.png", Bytes("PNG-ish"));
    const uint32_t k2 = w.AddPicture("sub/g.png", Bytes("another"));
    const int l = w.AddLanguage(0);
    const int b = w.AddBrand(l, {OLVTMakeId(18, 0, 0), u"Brand", k1});
    const int g = w.AddGroup(l, b, {OLVTMakeId(18, 3, 0), u"Group", k2});
    w.AddType(l, b, g, {OLVTMakeId(18, 3, 5), std::u16string(64, u'n'), 0});
    w.AddLanguage(1);
    return w.Build();
}

// Joins dir and name as they are, so dir has to end with a slash.
int Write(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes)
{
    if (WriteWholeFile(dir + name, bytes) != 0) {
        fprintf(stderr, "kv-pack-fuzz-seeds: cannot write %s%s\n", dir.c_str(), name.c_str());
        return -1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: kv-pack-fuzz-seeds MANIFEST FUZZ_CORPUS_FOLDER\n");
        return 2;
    }
    const std::string corpus = std::string(argv[2]) + "/";
    const std::string packDir = corpus + "fuzz_ol_pack_data/";
    const std::string vtDir = corpus + "fuzz_ol_vt_catalogue/";
    const std::string codesDir = corpus + "fuzz_code_text_db/";

    char tmpl[] = "/tmp/kv-pack-fuzz-seeds-XXXXXX";
    // mkdtemp replaces the X's in place, so tmpl must be a writable array and holds the real
    // folder name afterwards.
    if (mkdtemp(tmpl) == nullptr) {
        return 1;
    }
    const std::string scratch = std::string(tmpl) + "/";
    CLogicPackWriter app;
    CPackManifest manifest;
    std::vector<uint8_t> appCatalogue;
    std::string error;
    // The steps run in order and the first failure skips the rest. The catalogue and code sources
    // are looked up in folders beside the manifest, not in the working directory.
    int ret = manifest.Build(argv[1], scratch, app);
    if (ret == 0) {
        ret = CPackManifest::BuildCatalogue(
            (std::filesystem::path(argv[1]).parent_path() / "catalogue/catalogue.txt").string(), appCatalogue, error);
    }
    CTroubleCodeTable codes;
    if (ret == 0) {
        ret = codes.ReadSource(
            (std::filesystem::path(argv[1]).parent_path() / "codes/trouble_codes.txt").string(), error);
    }
    std::error_code ec;
    // Done before ret is looked at, so the folder goes on failure too. With the error code
    // overload a failed removal is not reported and does not change the result.
    std::filesystem::remove_all(scratch, ec);
    if (ret != 0) {
        // A reason can come from the manifest object or from the error string of the later steps,
        // so both are printed.
        fprintf(stderr, "kv-pack-fuzz-seeds: %s%s\n", manifest.GetError().c_str(), error.c_str());
        return 1;
    }

    // A small pack built by hand, with one-line texts, an entry without content and the small
    // catalogue. It is the base that the two variants below copy.
    CLogicPackWriter small;
    small.SetVersion(2);
    small.SetConfig({"config/core.ini", Bytes("[LanguageFile]\r\n")});
    small.SetDefUser({"def_user.db", Bytes("user")});
    small.SetCatalogue({"vehicle_type.db", SmallCatalogue()});
    small.AddListEntry(CLogicPackWriter::LIST_1, {"config/strings.ini", Bytes("[VIRel]\r\n")});
    small.AddListEntry(CLogicPackWriter::LIST_VIUNIT, {"units/a.pack", Bytes("a")});
    small.AddListEntry(CLogicPackWriter::LIST_WARN, {"units/w.pack", Bytes("")});
    // A copy, so the added entry does not reach small. The name resolves to "../x", one level
    // above the folder it starts from.
    CLogicPackWriter escaping = small;
    escaping.AddListEntry(CLogicPackWriter::LIST_2, {"units/../../x", Bytes("x")});
    CLogicPackWriter blocked = small;
    // The first entry makes "blocker" a file while the second needs a folder of that name, so the
    // two cannot both be unpacked to disk.
    blocked.AddListEntry(CLogicPackWriter::LIST_2, {"blocker", Bytes("file")});
    blocked.AddListEntry(CLogicPackWriter::LIST_2, {"blocker/in", Bytes("in")});

    ret = Write(packDir, "app_pack", app.Build());
    // Or-ing the results lets the remaining seeds be written after a failure, while one -1 keeps
    // ret non-zero.
    ret |= Write(packDir, "small_pack", small.Build());
    ret |= Write(packDir, "escaping_name", escaping.Build());
    ret |= Write(packDir, "blocked_target", blocked.Build());
    ret |= Write(packDir, "empty_pack", CLogicPackWriter().Build());
    ret |= Write(vtDir, "app_catalogue", appCatalogue);
    ret |= Write(vtDir, "small_catalogue", SmallCatalogue());
    ret |= Write(vtDir, "empty_catalogue", CVTCatalogueWriter().Build());
    // The target reads the code to look up from its first two bytes; the
    // table goes in the block-compressed form the pack holds.
    std::vector<uint8_t> table = {0x33, 0x01};
    // Read low byte first, the two bytes above are 0x0133, the value ParseCode gives for P0133.
    const std::vector<uint8_t> packed = BlockCompressed(codes.Build());
    table.insert(table.end(), packed.begin(), packed.end());
    ret |= Write(codesDir, "app_table", table);
    return ret == 0 ? 0 : 1;
}

// The vehicle-type catalogue inside the data pack is read whole into memory
// and its pictures are extracted. Whatever the bytes, the reader answers a
// code, reads nothing beyond them, writes only below the picture folder and
// leaves nothing of a refused catalogue; every lookup of what it loaded keeps
// to its answers and hands out terminated names.
//
// Input: the catalogue record's bytes (head and base info).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "online/core/device/COLVTCtrlInfo.h"
#include "systemlib/system/systemapi.h"

namespace {

namespace fs = std::filesystem;

const std::string& Root()
{
    static const std::string root = [] {
        char tmpl[] = "/tmp/fuzz_ol_vt_catalogue_XXXXXX";
        if (mkdtemp(tmpl) == nullptr) {
            std::abort();
        }
        return std::string(tmpl) + "/";
    }();
    return root;
}

void CheckRecord(const tagOLVehicleTypeInfo_t& rec, const std::string& pics)
{
    if (rec.name[63] != 0 || std::memchr(rec.picPath, 0, sizeof(rec.picPath)) == nullptr) {
        std::abort();
    }
    if (rec.picPath[0] != 0 && std::strncmp(rec.picPath, pics.c_str(), pics.size()) != 0) {
        std::abort();
    }
}

void Walk(const COLVTInfoMgr& mgr, const std::string& pics)
{
    tagOLVehicleTypeInfo_t rec;
    const int brands = mgr.GetBrandCnt();
    for (int b = 0; b <= brands; ++b) {
        if (mgr.GetBrandAtIdx(b, &rec) != (b < brands ? 0 : -4)) {
            std::abort();
        }
        if (b == brands) {
            break;
        }
        CheckRecord(rec, pics);
        const uint32_t brandId = static_cast<uint32_t>(rec.id);
        const int groups = mgr.GetGroupCntByBrandId(brandId);
        for (int g = 0; g < groups; ++g) {
            if (mgr.GetGroupAtIdx(brandId, g, &rec) != 0) {
                std::abort();
            }
            CheckRecord(rec, pics);
            const uint32_t groupId = static_cast<uint32_t>(rec.id);
            const int types = mgr.GetTypeCntByGroupId(groupId);
            for (int t = 0; t < types; ++t) {
                if (mgr.GetTypeAtIdx(groupId, t, &rec) != 0) {
                    std::abort();
                }
                CheckRecord(rec, pics);
                mgr.GetTypeById(static_cast<uint32_t>(rec.id), &rec);
            }
            mgr.GetGroupById(groupId, &rec);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& root = Root();
    const std::string pics = root + "vehicle_type/";
    COLVTCtrlInfo catalogue;
    const int r = catalogue.ReadBuffer(pics.c_str(), data, static_cast<int>(size));
    if (r != 0 && r != -20) {
        std::abort();
    }
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string path = it->path().string();
        if (path + "/" != pics && path.compare(0, pics.size(), pics) != 0) {
            std::abort();
        }
        if (r != 0 && it->is_regular_file()) {
            std::abort();  // a refused catalogue extracts nothing
        }
    }
    if (r != 0 && catalogue.GetLanguageCnt() != 0) {
        std::abort();
    }
    for (int i = 0; i < catalogue.GetLanguageCnt(); ++i) {
        Walk(*catalogue.GetLanguageAtIdx(i), pics);
    }
    SysDeleteDirTree(pics.c_str());
    return 0;
}

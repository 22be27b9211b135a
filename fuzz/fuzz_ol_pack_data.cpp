// The data pack "logic_pack.db" comes from the application bundle and its
// installed copy from the work folder: both are read as outside bytes. Whatever
// the bytes, the reader answers a code, never reads past the pack, and writes
// nothing outside the pack folder it extracts into; a refused pack leaves the
// record empty.
//
// Input: the pack file's bytes. The entries are extracted into a scratch
// folder that is emptied after each run.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "online/core/device/COLPackDataInfo.h"
#include "online/core/device/COLPackDataVerInfo.h"
#include "systemlib/system/systemapi.h"

namespace {

namespace fs = std::filesystem;

struct Scratch {
    Scratch()
    {
        char tmpl[] = "/tmp/fuzz_ol_pack_data_XXXXXX";
        if (mkdtemp(tmpl) == nullptr) {
            std::abort();
        }
        root = std::string(tmpl) + "/";
        pack = root + "pack/";
        input = root + "in.db";
    }
    std::string root;
    std::string pack;
    std::string input;
};

Scratch& Dir()
{
    static Scratch scratch;
    return scratch;
}

// Nothing but the input file and what lies below the pack folder.
void CheckNothingOutside(const Scratch& s)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(s.root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string path = it->path().string();
        if (path == s.input || path + "/" == s.pack || path.compare(0, s.pack.size(), s.pack) == 0) {
            continue;
        }
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Scratch& s = Dir();
    FILE* f = SysFOpen(s.input.c_str(), "w+b");
    if (f == nullptr) {
        return 0;
    }
    if (size > 0) {
        SysFWrite(data, static_cast<int32_t>(size), f);
    }
    SysFClose(f);

    COLPackDataVerInfo version;
    const int v = version.ReadFile(s.input.c_str(), 0);
    if (v != 0 && v != -20) {
        std::abort();
    }
    COLPackDataInfo info;
    const int r = info.ReadFile(s.pack.c_str(), s.input.c_str());
    if (r != 0 && r != -1 && r != -20) {
        std::abort();
    }
    if (r == -20 && (info.GetConfigFile()[0] != 0 || info.GetListCount(COLPackDataInfo::LIST_1) != 0)) {
        std::abort();
    }
    // Every path the record hands out lies below the pack folder.
    for (int list = 0; list < COLPackDataInfo::LIST_COUNT; ++list) {
        for (int i = 0; i < info.GetListCount(list); ++i) {
            if (std::strncmp(info.GetListFileAt(list, i), s.pack.c_str(), s.pack.size()) != 0) {
                std::abort();
            }
        }
    }
    CheckNothingOutside(s);
    SysDeleteDirTree(s.pack.c_str());
    return 0;
}

// kv-pack-writer: builds the application's data pack "logic_pack.db" from the
// source files of a folder (its manifest "logic_pack.txt", see CPackManifest.h).
//
// Usage: kv-pack-writer MANIFEST OUTPUT
// Exit code 0 when the pack was written.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/pack_writer/CPackManifest.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: kv-pack-writer MANIFEST OUTPUT\n");
        return 2;
    }
    char tmpl[] = "/tmp/kv-pack-writer-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) {
        fprintf(stderr, "kv-pack-writer: cannot make a scratch folder\n");
        return 1;
    }
    const std::string scratch = std::string(tmpl) + "/";
    kv_pack::CLogicPackWriter writer;
    kv_pack::CPackManifest manifest;
    int ret = manifest.Build(argv[1], scratch, writer);
    if (ret != 0) {
        fprintf(stderr, "kv-pack-writer: %s\n", manifest.GetError().c_str());
    } else if (writer.WriteFile(argv[2]) != 0) {
        fprintf(stderr, "kv-pack-writer: cannot write %s\n", argv[2]);
        ret = -1;
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return ret == 0 ? 0 : 1;
}

// Runs a fuzz target's LLVMFuzzerTestOneInput once over every file of the
// folders (or files) named on the command line, in name order. This is how
// the seed corpora are replayed in an ordinary build; the target's own checks
// abort on a finding, so a failing seed fails the run. One program holds every
// target (ReplayTable.h); bin/fuzz_<name> links to it and picks its target by
// the name it is started under.
//   fuzz_<name> corpus-folder...
//   fuzz_<name> --write-seeds corpus-folder   (targets that define
//                                             KvFuzzWriteSeeds: writes the seeds)
//   fuzz_replay fuzz_<name> ...               (the same, the target named first)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/ReplayTable.h"

namespace {

const KvFuzzTarget* FindTarget(const std::string& name)
{
    for (size_t i = 0; i < kKvFuzzTargetCount; ++i) {
        if (name == kKvFuzzTargets[i].name) {
            return &kKvFuzzTargets[i];
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const KvFuzzTarget* target = argc >= 1 ? FindTarget(std::filesystem::path(argv[0]).filename().string()) : nullptr;
    if (target == nullptr && argc >= 2) {
        target = FindTarget(argv[1]);
        if (target != nullptr) {
            // As if started as bin/fuzz_<name>.
            argv[1] = argv[0];
            --argc;
            ++argv;
        }
    }
    if (target == nullptr) {
        std::fprintf(stderr, "usage: %s fuzz_<name> corpus-folder-or-file...\ntargets:", argv[0]);
        for (size_t i = 0; i < kKvFuzzTargetCount; ++i) {
            std::fprintf(stderr, " %s", kKvFuzzTargets[i].name);
        }
        std::fprintf(stderr, "\n");
        return 2;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s corpus-folder-or-file...\n", argv[0]);
        return 2;
    }
    if (argc == 3 && std::string(argv[1]) == "--write-seeds") {
        if (target->writeSeeds == nullptr) {
            std::fprintf(stderr, "this target writes no seeds\n");
            return 2;
        }
        std::error_code ec;
        std::filesystem::create_directories(argv[2], ec);
        return target->writeSeeds(argv[2]) == 0 ? 0 : 1;
    }
    if (target->initialize != nullptr) {
        target->initialize(&argc, &argv);
    }
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg, ec)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        } else if (std::filesystem::is_regular_file(arg, ec)) {
            files.push_back(arg);
        } else {
            std::fprintf(stderr, "%s: no such folder or file\n", argv[i]);
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no seeds to replay\n");
        return 2;
    }
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // libFuzzer never hands a null pointer, not even for an empty input.
        static const uint8_t none = 0;
        target->testOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
    }
    std::printf("%zu seeds replayed\n", files.size());
    return 0;
}

#pragma once
// What the targets of the core's record files share. A good stored state is
// laid once by the product's own writers and kept in memory; every input then
// replaces one record file of it (its ".crc" and ".sto" stay those of the good
// copy), the product starts and stops over the folder, and the checks follow:
// - an input that fails the check value (another first byte or size) is
//   refused: the file is the good copy again afterwards;
// - an input that was refused (the file is the good copy afterwards) leaves
//   the backup as it was and every other file and folder of the good state
//   in place: nothing is deleted or swept because of it;
// - an accepted input may be saved, but the backup is then a copy of the
//   file, never a third thing;
// - nothing is written outside the work folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FuzzKit.h"

// The libFuzzer build has no replayer to write the seeds: with
// KV_FUZZ_WRITE_SEEDS=<folder> a target writes them there and stops.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* folder = std::getenv("KV_FUZZ_WRITE_SEEDS");
    if (folder != nullptr && folder[0] != 0 && KvFuzzWriteSeeds != nullptr) {
        std::exit(KvFuzzWriteSeeds(folder) == 0 ? 0 : 1);
    }
    return 0;
}

namespace kvfuzz {

// Relative path -> bytes; folders end in '/' and hold no bytes.
using Snapshot = std::map<std::string, std::vector<uint8_t>>;

inline std::vector<uint8_t> ReadAll(const std::string& path, bool* exists = nullptr)
{
    std::error_code ec;
    const bool there = std::filesystem::is_regular_file(path, ec);
    if (exists != nullptr) *exists = there;
    if (!there) return {};
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline Snapshot Capture(const std::string& work)
{
    Snapshot out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(work, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = it->path().string().substr(work.size());
        if (it->is_directory()) {
            out[rel + "/"] = {};
        } else {
            out[rel] = ReadAll(it->path().string());
        }
    }
    return out;
}

inline void Lay(const std::string& work, const Snapshot& s)
{
    for (const auto& [rel, bytes] : s) {
        if (!rel.empty() && rel.back() == '/') {
            std::error_code ec;
            std::filesystem::create_directories(work + rel, ec);
        } else {
            WriteFile(work + rel, bytes);
        }
    }
}

// One input over the good state: rel is the record file the input replaces;
// run(work) starts and stops the product over the folder.
template <class Run>
void SafeRecordRun(const Snapshot& good, const std::string& rel, const uint8_t* data, size_t size, Run run)
{
    Sandbox& box = Sandbox::Get();
    box.Reset();
    Lay(box.Work(), good);
    const std::string path = box.Work() + rel;
    const std::vector<uint8_t>& goodBytes = good.at(rel);
    KV_FUZZ_CHECK(!goodBytes.empty());
    WriteFile(path, data, size);
    run(box.Work());

    // The stored check value sees only the first byte and the size.
    const bool sameCheck = size == goodBytes.size() && data[0] == goodBytes[0];
    const std::vector<uint8_t> file = ReadAll(path);
    const std::vector<uint8_t> backup = ReadAll(path + ".sto");
    if (!sameCheck) {
        KV_FUZZ_CHECK(file == goodBytes);
    }
    if (file == goodBytes) {
        KV_FUZZ_CHECK(backup == goodBytes);
        std::error_code ec;
        for (const auto& [name, bytes] : good) {
            if (!std::filesystem::exists(box.Work() + name, ec)) {
                std::fprintf(stderr, "refused input removed %s\n", name.c_str());
                std::abort();
            }
        }
    } else {
        KV_FUZZ_CHECK(backup == goodBytes || backup == file);
    }
    box.CheckContained();
}

// The good state, laid once per process by writer(work).
template <class Writer>
const Snapshot& GoodState(Writer writer)
{
    static const Snapshot state = [&] {
        Sandbox& box = Sandbox::Get();
        box.Reset();
        writer(box.Work());
        return Capture(box.Work());
    }();
    return state;
}

inline _taguuid_t FuzzUuid(uint32_t n)
{
    _taguuid_t u{};
    u.Data1 = n;
    u.Data4[7] = static_cast<uint8_t>(n);
    return u;
}

} // namespace kvfuzz

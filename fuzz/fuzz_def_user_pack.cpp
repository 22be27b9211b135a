// The default-user pack, in memory and as a file: its entries are extracted
// into the destination folder and nowhere else.
#include <string>
#include <vector>

#include "FuzzKit.h"
#include "core/foundation/CDefUserInfo.h"

using namespace Obd2Core;

// The pack is read from a sandbox file or from memory, with the same destination folder either
// way. The outcome is then checked from two sides: the paths the reader reports, and the files
// really found in the sandbox. Both checks run for refused packs too, so a partial extraction is
// held to the same rule. The seeds are built by hand, field by field.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Bytes in(data, size);
    const bool asFile = (in.Take() & 1) != 0;
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    // A def_user.db left from an earlier input could have another size and fail the listing check
    // below.
    box.Reset();
    const std::string dest = box.Work() + "user/";
    CDefUserInfo info;
    int result;
    if (asFile) {
        const std::string path = box.Work() + "def_user.db";
        kvfuzz::WriteFile(path, in.Data(), in.Size());
        result = info.ReadFile(path.c_str(), dest.c_str());
    } else {
        const std::vector<uint8_t> copy(in.Data(), in.Data() + in.Size());
        result = info.ReadMemory(copy.empty() ? nullptr : copy.data(), static_cast<int>(copy.size()), dest.c_str());
    }
    KV_FUZZ_CHECK(result == 0 || result == -1 || result == -20);
    // Every extracted file lies in the destination folder.
    for (int i = 0; i < info.GetCount(); ++i) {
        const std::string path = info.GetItem(i)->path;
        KV_FUZZ_CHECK(path.compare(0, dest.size(), dest) == 0);
        // The prefix test alone would pass "user/../escaped.db", which begins with the destination
        // but leaves it.
        KV_FUZZ_CHECK(path.find("/../") == std::string::npos);
    }
    for (const std::string& name : box.Listing()) {
        KV_FUZZ_CHECK(name == "def_user.db:" + std::to_string(in.Size()) || name.compare(0, 5, "user/") == 0 ||
                      name == "user/");
    }
    box.CheckContained();
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    // The pack's layout: the 16-byte head (version 1, 1, body offset 16, body
    // size), u32 count, entries of u32 size, 256-byte name and the bytes.
    auto pack = [](const std::vector<std::pair<std::string, std::string>>& entries) {
        std::vector<uint8_t> body(4);
        SysBufWriteU32(0, static_cast<uint32_t>(entries.size()), body.data());
        for (const auto& e : entries) {
            // The 260 bytes are the size field plus the name, zeroed so that a shorter name ends
            // in zeros. The copy below has no bound, so names must stay under 256 bytes.
            std::vector<uint8_t> head(260, 0);
            SysBufWriteU32(0, static_cast<uint32_t>(e.second.size()), head.data());
            std::memcpy(head.data() + 4, e.first.data(), e.first.size());
            body.insert(body.end(), head.begin(), head.end());
            body.insert(body.end(), e.second.begin(), e.second.end());
        }
        std::vector<uint8_t> rec(16);
        SysBufWriteU32(0, 1, rec.data());
        SysBufWriteU32(0, 1, rec.data() + 4);
        SysBufWriteU32(0, 16, rec.data() + 8);
        // For the two-entry pack the body is 4 + (260 + 9) + (260 + 300) = 833 bytes, which makes
        // a record of 849.
        SysBufWriteU32(0, static_cast<uint32_t>(body.size()), rec.data() + 12);
        return kvfuzz::Concat(rec, body);
    };
    const auto two = pack({{"setting.db", "keep-days"}, {"vi_units/mgr.db", std::string(300, 'x')}});
    kvfuzz::WriteSeed(folder, "mem", kvfuzz::Concat({0}, two));
    kvfuzz::WriteSeed(folder, "file", kvfuzz::Concat({1}, two));
    // The first name climbs out of the destination, while the second is an ordinary neighbour in
    // the same pack.
    kvfuzz::WriteSeed(folder, "escape", kvfuzz::Concat({0}, pack({{"../escaped.db", "bad"}, {"ok.db", "ok"}})));
    return 0;
}

// Block-compressed files (and the plain files the same opening falls back to):
// reads, seeks and the whole content, as the code-text database reads them.
#include <string>
#include <vector>

#include "FuzzKit.h"
#include "tests/systemlib/system/SysCmpFileMaker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Bytes in(data, size);
    const uint8_t moves = in.Take();
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    const std::string path = box.Work() + "file.cmp";
    kvfuzz::WriteFile(path, in.Data(), in.Size());
    _tagSysVFile_t* vf = SysVFileOpen(path.c_str(), "rb");
    if (vf != nullptr) {
        std::vector<uint8_t> buf(4096);
        // A few seeks chosen by the input, then everything from the start.
        for (int i = 0; i < 4; ++i) {
            const int32_t offset = static_cast<int32_t>((moves >> (2 * i)) & 3) * 70000 - 1;
            const int whence = i % 3;
            SysVFileSeek(vf, offset, whence);
            const int32_t got = SysVFileRead(buf.data(), 100, vf);
            KV_FUZZ_CHECK(got <= 100);
        }
        KV_FUZZ_CHECK(SysVFileSeek(vf, 0, 0) == 0);
        int64_t total = 0;
        for (int32_t got; (got = SysVFileRead(buf.data(), static_cast<int32_t>(buf.size()), vf)) > 0;) {
            KV_FUZZ_CHECK(got <= static_cast<int32_t>(buf.size()));
            total += got;
            // A block of 256 KB packs into far fewer bytes at best 1:256 or so;
            // the content is bounded by what LZO can make of the input.
            KV_FUZZ_CHECK(total <= 300 * static_cast<int64_t>(size) + 262144);
        }
        SysVFileClose(vf);
    }
    box.CheckContained();
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    const std::string small = MakeCmpFileBytes("a short text that packs");
    std::string content(262144 + 5000, ' ');
    for (size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<char>('a' + (i / 1000) % 26); // two blocks that pack small
    }
    const std::string two = MakeCmpFileBytes(content);
    const std::string bigEndian = MakeCmpFileBytes(std::string(3000, 'x'), 1);
    kvfuzz::WriteSeed(folder, "small", kvfuzz::Concat({0x1B}, kvfuzz::FromText(small)));
    kvfuzz::WriteSeed(folder, "two_blocks", kvfuzz::Concat({0xE4}, kvfuzz::FromText(two)));
    kvfuzz::WriteSeed(folder, "big_endian", kvfuzz::Concat({0x55}, kvfuzz::FromText(bigEndian)));
    kvfuzz::WriteSeed(folder, "plain", kvfuzz::Concat({0x00}, kvfuzz::FromText("plain bytes, not compressed")));
    return 0;
}

// The trouble-code text database: a plain or block-compressed file whose index
// and counted UTF-16 texts are looked up code by code.
// The application's own table (seed "app_table") is written by
// kv-pack-fuzz-seeds from the pack's source text.
#include <map>
#include <string>
#include <vector>

#include "FuzzKit.h"
#include "core/link/driver/Obd2Lib.h"
#include "tests/systemlib/system/SysCmpFileMaker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Bytes in(data, size);
    const uint16_t asked = static_cast<uint16_t>(in.Take() | (in.Take() << 8));
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    const std::string path = box.Work() + "codes.db";
    kvfuzz::WriteFile(path, in.Data(), in.Size());
    if (Obd2LibOpenCodeTextDb(path.c_str()) == 0) {
        const uint16_t codes[] = {asked, 0, 1, 2, 3, 0x0133, 0x4100, 0xFFFF, static_cast<uint16_t>(asked + 1)};
        for (uint16_t code : codes) {
            tagObd2CodeText_t record;
            std::memset(&record, 0, sizeof(record));
            const int result = Obd2LibGetCodeText(code, &record);
            KV_FUZZ_CHECK(result == 0 || result == -17);
            KV_FUZZ_CHECK(record.usCode == code && record.szCodeText[5] == 0);
            for (char16_t* text : {record.pName, record.pDesc, record.pPhenomena, record.pReason, record.pResolution}) {
                KV_FUZZ_CHECK(text == nullptr || std::char_traits<char16_t>::length(text) < 65536);
            }
            Obd2LibFreeCodeText(&record);
        }
    }
    Obd2LibCloseCodeTextDb();
    box.CheckContained();
    return 0;
}

namespace {

// The database layout: 8-byte header (longest text at 2, index offset at 4),
// one u32 per code up to the highest (entry offset from the index, 0 none),
// entries of five u16-counted UTF-16 texts.
std::string Database(const std::map<uint16_t, std::vector<std::u16string>>& entries)
{
    uint16_t longest = 0;
    for (const auto& e : entries) {
        for (const auto& t : e.second) {
            longest = std::max<uint16_t>(longest, static_cast<uint16_t>(t.size()));
        }
    }
    std::string file(8, '\0');
    SysBufWriteU16(0, longest, file.data() + 2);
    SysBufWriteU32(0, 8, file.data() + 4);
    const uint16_t highest = entries.rbegin()->first;
    file.resize(8 + 4u * (highest + 1u), '\0');
    for (const auto& [code, texts] : entries) {
        SysBufWriteU32(0, static_cast<uint32_t>(file.size() - 8), file.data() + 8 + 4u * code);
        for (const auto& t : texts) {
            file.push_back(static_cast<char>(t.size() & 0xFF));
            file.push_back(static_cast<char>(t.size() >> 8));
            for (char16_t u : t) {
                file.push_back(static_cast<char>(u & 0xFF));
                file.push_back(static_cast<char>(u >> 8));
            }
        }
    }
    return file;
}

} // namespace

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    const std::string db = Database({{1, {u"Misfire", u"Cylinder 1", u"Rough idle", u"Spark plug", u"Replace it"}},
                                     {3, {u"", u"", u"", u"", u""}},
                                     {0x40, {u"Coolant", u"Sensor", u"", u"Wiring", u"Check"}}});
    kvfuzz::WriteSeed(folder, "plain", kvfuzz::Concat({0x01, 0x00}, kvfuzz::FromText(db)));
    kvfuzz::WriteSeed(folder, "compressed", kvfuzz::Concat({0x40, 0x00}, kvfuzz::FromText(MakeCmpFileBytes(db))));
    return 0;
}

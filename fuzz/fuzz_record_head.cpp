// Heads of the binary record store: the plain versioned head, the unit head of
// sync buffers (from the cloud) and the unit head with picture attributes of
// unit files, read from memory and from files (whole and piece by piece), and
// the kind peek. A refused record leaves the item as it was.
#include <string>
#include <vector>

#include "FuzzKit.h"
#include "core/foundation/CUnitComInfo.h"
#include "core/foundation/CommonTools.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "core/foundation/TBDSComKindPeekDataTool.h"
#include "core/foundation/TBDSComUnitHead.h"
#include "core/foundation/TBDSComUnitHeadWithPicAttr.h"

using namespace Obd2Core;

namespace {

// The item that all three tools fill. The extra word carries data from the base info, so a change
// made by the part of the record after the head can be seen on the item too.
class CFuzzUnitInfo : public CUnitComInfo {
public:
    CFuzzUnitInfo() : CUnitComInfo(3) {}
    uint32_t word = 0;
};

// A base info of one counted run of u16 words, so that sizes inside the block
// are exercised as well.
template <uint32_t Order>
class TRunBaseInfo {
public:
    void Clear() { m_words.clear(); }
    // A four-byte count, then two bytes per word: three words take 4 + 2 * 3 = 10 bytes.
    int Size() const { return 4 + 2 * static_cast<int>(m_words.size()); }
    // No length is passed, so the caller must provide at least Size() bytes at buf.
    int Write(const char*, uint8_t* buf)
    {
        const int32_t f = GetByteOrderFlag(Order);
        SysBufWriteU32(f, static_cast<uint32_t>(m_words.size()), buf);
        for (size_t i = 0; i < m_words.size(); ++i) {
            SysBufWriteU16(f, m_words[i], buf + 4 + 2 * i);
        }
        return Size();
    }
    int Read(const char*, const uint8_t* buf, int len)
    {
        // Clearing first means a refused read leaves an empty run, not the words of an earlier
        // record.
        Clear();
        const int32_t f = GetByteOrderFlag(Order);
        // This must come before the bound below: with len 2, len - 4 would be -2, which as
        // unsigned is huge and would let almost any count through.
        if (len < 4) {
            return -1;
        }
        const uint32_t n = SysBufReadU32(buf, f);
        // Dividing the room avoids doubling n, which could wrap: 0x80000000 * 2 is 0 in 32 bits.
        // With len 10 at most (10 - 4) / 2 = 3 words are accepted.
        if (n > static_cast<uint32_t>(len - 4) / 2) {
            return -1;
        }
        for (uint32_t i = 0; i < n; ++i) {
            m_words.push_back(SysBufReadU16(buf + 4 + 2 * i, f));
        }
        // The bytes used, not len: bytes after the run are accepted and left uncounted.
        return Size();
    }
    void ToItem(const char*, CFuzzUnitInfo& item) { item.word = m_words.empty() ? 0 : m_words.back(); }
    // Three equal copies, so ToItem, which takes the last word, gets the value back. Only the low
    // 16 bits survive; 0xCAFE fits.
    void FromItem(const char*, const CFuzzUnitInfo& item) { m_words.assign(3, static_cast<uint16_t>(item.word)); }

private:
    std::vector<uint16_t> m_words;
};

using PlainHead = TBDSComHead<CFuzzUnitInfo, 1u, 1u, 0u>;
using SyncHead = TBDSComUnitHead<CFuzzUnitInfo, 1u, 1u, 1u>;
using FileHead = TBDSComUnitHeadWithPicAttr<CFuzzUnitInfo, 1u, 1u, 0u>;
using PlainTool = TBDSComDataTool<PlainHead, TRunBaseInfo<0>, CFuzzUnitInfo, 0>;
using SyncTool = TBDSComDataTool<SyncHead, TRunBaseInfo<1>, CFuzzUnitInfo, 0>;
using FileTool = TBDSComDataTool<FileHead, TRunBaseInfo<0>, CFuzzUnitInfo, 0>;
using KindPeek = TBDSComKindPeekDataTool<FileHead, 0>;

// Gives the item and its twin the same known state before a read, and the seeds their content.
void Fill(CFuzzUnitInfo& info)
{
    _taguuid_t id{};
    id.Data1 = 0x11223344;
    info.SetUuid(id);
    info.SetVersion(4);
    info.SetVehicleType(0x0102);
    info.SetAttr(3);
    info.SetTitle(u"Board");
    info.SetDesc(u"A board");
    info.SetSamplePicName(u"front");
    info.SetSamplePicFilePath("/old/unit/folder/a.png");
    info.word = 0xCAFE;
}

// Texts are compared as strings up to their terminator, so unset bytes behind it in the local
// buffers don't matter.
bool Same(const CFuzzUnitInfo& a, const CFuzzUnitInfo& b)
{
    char16_t ta[64], tb[64], da[512], db[512];
    char pa[512], pb[512];
    a.GetTitle(ta);
    b.GetTitle(tb);
    a.GetDesc(da);
    b.GetDesc(db);
    a.GetSamplePicFilePath(pa);
    b.GetSamplePicFilePath(pb);
    return std::memcmp(a.GetUuid(), b.GetUuid(), sizeof(_taguuid_t)) == 0 && a.GetVersion() == b.GetVersion() &&
           a.GetAttr() == b.GetAttr() && a.GetVehicleType() == b.GetVehicleType() && a.word == b.word &&
           std::u16string(ta) == tb && std::u16string(da) == db && std::string(pa) == pb;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Platform();
    kvfuzz::Bytes in(data, size);
    // The remainder picks the reader, so a first byte of 13 runs form 1. The seeds' leading bytes
    // depend on this numbering.
    const uint8_t form = in.Take() % 6;
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    const std::string base = box.Work() + "unit/";
    const std::string path = base + "record.db";
    const std::vector<uint8_t> bytes(in.Data(), in.Data() + in.Size());
    // With no bytes left, the memory readers get a null pointer and length 0.
    const uint8_t* buf = bytes.empty() ? nullptr : bytes.data();
    const int len = static_cast<int>(bytes.size());
    // Forms 3 to 5 read from disk, so the record has to be there before the switch.
    if (form >= 3) {
        kvfuzz::WriteFile(path, bytes);
    }
    CFuzzUnitInfo item, before;
    Fill(item);
    Fill(before);
    int result = 0;
    switch (form) {
    case 0:
        result = PlainTool::Read(base.c_str(), buf, len, item);
        break;
    case 1:
        result = SyncTool::Read(base.c_str(), buf, len, item);
        break;
    case 2:
        result = FileTool::Read(base.c_str(), buf, len, item);
        break;
    case 3:
        // Differs from form 4 only in the last argument: 1 reads the file whole, 0 in pieces.
        result = FileTool::Read(base.c_str(), path.c_str(), item, 1);
        break;
    case 4:
        result = FileTool::Read(base.c_str(), path.c_str(), item, 0);
        break;
    // The peek never touches item and result stays 0, so the checks below hold trivially here.
    default:
        KindPeek::GetKind(path.c_str());
        KindPeek::GetKind(buf, len);
        break;
    }
    KV_FUZZ_CHECK(result == 0 || result == -1 || result == -20 || result == -9);
    // Only a failed read is compared; an accepted record may change the item freely.
    if (result != 0) {
        KV_FUZZ_CHECK(Same(item, before));
    }
    box.CheckContained();
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    kvfuzz::Platform();
    CFuzzUnitInfo info;
    Fill(info);
    const std::string base = kvfuzz::Sandbox::Get().Work();
    // The tool argument only carries its type, for the static calls. GetSize comes first because
    // Write is given no length.
    auto toBuffer = [&](auto tool, auto& item) {
        using Tool = decltype(tool);
        std::vector<uint8_t> b(static_cast<size_t>(Tool::GetSize(item)), 0);
        Tool::Write(base.c_str(), b.data(), item);
        return b;
    };
    const auto plainRec = toBuffer(PlainTool(), info);
    const auto sync = toBuffer(SyncTool(), info);
    const auto file = toBuffer(FileTool(), info);
    kvfuzz::WriteSeed(folder, "plain", kvfuzz::Concat({0}, plainRec));
    kvfuzz::WriteSeed(folder, "sync", kvfuzz::Concat({1}, sync));
    kvfuzz::WriteSeed(folder, "file_mem", kvfuzz::Concat({2}, file));
    kvfuzz::WriteSeed(folder, "file_whole", kvfuzz::Concat({3}, file));
    kvfuzz::WriteSeed(folder, "file_pieces", kvfuzz::Concat({4}, file));
    kvfuzz::WriteSeed(folder, "peek", kvfuzz::Concat({5}, file));
    return 0;
}

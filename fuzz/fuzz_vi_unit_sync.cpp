// A meter board's sync buffer from the cloud: a new board made from it, or an
// existing board updated by it. A refused buffer leaves the board, its file
// and the kind folder as they were.
#include <string>
#include <vector>

#include "FuzzCore.h"
#include "core/dashboard/CVIMeter.h"
#include "core/dashboard/CVIUnit.h"

using namespace Obd2Core;

namespace {

// A board of the given items, initialised and saved in the kind folder.
CVIUnit* NewBoard(const std::vector<int>& items)
{
    kvfuzz::Core& core = kvfuzz::Core::Get();
    const std::string kind = core.Dir() + "vi_units/";
    CVIUnit* board = new CVIUnit(kind.c_str(), core.Config());
    KV_FUZZ_CHECK(board->InitUnit() == 0);
    board->UseUnit();
    board->SetTitle(u"Board");
    for (int item : items) {
        IVIMeter* m = new CVIMeter(core.Config(), item, 0.0f);
        board->InsertMeter(99, m);
        m->Release();
    }
    return board;
}

std::vector<uint8_t> Pack(CVIUnit* board)
{
    int size = board->CalcSyncPackDataSize();
    std::vector<uint8_t> buf(static_cast<size_t>(size > 0 ? size : 0));
    KV_FUZZ_CHECK(board->PackSyncData(buf.data(), size) == 0);
    buf.resize(static_cast<size_t>(size));
    return buf;
}

int MeterCount(CVIUnit* board)
{
    int n = -1;
    board->GetMeterCount(&n);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Core& core = kvfuzz::Core::Get();
    kvfuzz::Bytes in(data, size);
    const bool update = (in.Take() & 1) != 0;
    const std::vector<uint8_t> buf(in.Data(), in.Data() + in.Size());
    const int len = static_cast<int>(buf.size());
    const std::string kind = core.Dir() + "vi_units/";
    core.ClearKindFolder("vi_units/");
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    CVIUnit* board = NewBoard({1051, 1052});
    const std::vector<std::string> before = box.Listing();
    if (update) {
        const std::vector<uint8_t> packed = Pack(board);
        uint32_t version = 0;
        board->GetVersion(&version);
        const int result = board->UpdateUnit(buf.empty() ? nullptr : buf.data(), len, UNIT_ATTR_COPY);
        if (result != 0) {
            uint32_t after = 0;
            board->GetVersion(&after);
            KV_FUZZ_CHECK(after == version && MeterCount(board) == 2 && Pack(board) == packed);
            KV_FUZZ_CHECK(box.Listing() == before);
        } else {
            KV_FUZZ_CHECK(MeterCount(board) >= 0 && MeterCount(board) <= CVIUnitInfo::kMaxMeters);
        }
    } else {
        CVIUnit* other = new CVIUnit(kind.c_str(), core.Config());
        const int result = other->InitSyncUnit(buf.empty() ? nullptr : buf.data(), len, UNIT_ATTR_NONE);
        if (result == 0) {
            // Each meter has a record of its own: two table words, a head and
            // at least an empty base.
            KV_FUZZ_CHECK(MeterCount(other) >= 0 && MeterCount(other) <= CVIUnitInfo::kMaxMeters &&
                          static_cast<size_t>(MeterCount(other)) * (8 + 52 + 74) <= buf.size());
            // What was taken packs again.
            KV_FUZZ_CHECK(!Pack(other).empty());
        } else {
            KV_FUZZ_CHECK(box.Listing() == before);
        }
        other->Release();
    }
    board->Release();
    box.CheckContained();
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    const std::vector<std::vector<int>> boards = {{}, {1051}, {1051, 1052, 1037, 4096}};
    int n = 0;
    for (const auto& items : boards) {
        CVIUnit* board = NewBoard(items);
        const std::vector<uint8_t> packed = Pack(board);
        board->Release();
        kvfuzz::WriteSeed(folder, "new" + std::to_string(n), kvfuzz::Concat({0}, packed));
        kvfuzz::WriteSeed(folder, "update" + std::to_string(n), kvfuzz::Concat({1}, packed));
        ++n;
    }
    return 0;
}

// A board or skin shared by another user, as the online logic imports it: a
// data pack handed to the controller's CreateUnitFromPack. A refused pack
// leaves the kind folder as it was; an accepted one gives a unit that packs
// again.
#include <string>
#include <vector>

#include "FuzzCore.h"
#include "core/dashboard/CVIMeter.h"
#include "core/dashboard/CVISkinCtrl.h"
#include "core/dashboard/CVIUnitCtrl.h"
#include "core/foundation/DataPack.h"

using namespace Obd2Core;

namespace {

struct Controllers {
    CVIUnitCtrl boards;
    CVISkinCtrl skins;
    Controllers()
    {
        kvfuzz::Core& core = kvfuzz::Core::Get();
        KV_FUZZ_CHECK(boards.Init(&core.ToolBox()) == 0);
        KV_FUZZ_CHECK(skins.Init(&core.ToolBox()) == 0);
    }
};

// The pair is built on the first call and never deleted, so both controllers and whatever they
// hold carry over from one input to the next.
Controllers& Ctrls()
{
    static Controllers* c = new Controllers();
    return *c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Controllers& c = Ctrls();
    kvfuzz::Bytes in(data, size);
    // The lowest bit of the first byte picks the controller: 0 gives boards, 1 gives skins. The
    // seed writer puts the same byte in front of its packs.
    const bool skin = (in.Take() & 1) != 0;
    IUnitCtrlBase* ctrl = skin ? static_cast<IUnitCtrlBase*>(&c.skins) : static_cast<IUnitCtrlBase*>(&c.boards);
    const std::string kind = skin ? "vi_skins/" : "vi_units/";
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    const std::vector<std::string> before = box.Listing("core/" + kind);
    // The pack borrows this copy, so it must outlive CreateUnitFromPack and is not passed to
    // FreeDataPack. An input of one byte or less gives a pack of size 0.
    std::vector<uint8_t> record(in.Data(), in.Data() + in.Size());
    tagDataPack_t pack;
    std::memset(&pack, 0, sizeof(pack));
    pack.mem.size = static_cast<int>(record.size());
    pack.mem.data = record.data();
    IUnitBase* unit = nullptr;
    const int result = ctrl->CreateUnitFromPack(&pack, &unit);
    if (result == 0) {
        KV_FUZZ_CHECK(unit != nullptr);
        tagDataPack_t again;
        std::memset(&again, 0, sizeof(again));
        KV_FUZZ_CHECK(ctrl->PackUnit(&again, unit) == 0);
        // PackUnit filled this pack, so unlike the borrowed one above it has to be freed here.
        FreeDataPack(&again);
        unit->Release();
        // The controllers outlive this input, so an accepted unit's files are cleared or they
        // would pile up in later listings.
        kvfuzz::Core::Get().ClearKindFolder(kind, "mgr.db");
    } else {
        // A refusal must hand back no unit and leave the same folder listing as before the call.
        KV_FUZZ_CHECK(unit == nullptr);
        KV_FUZZ_CHECK(box.Listing("core/" + kind) == before);
    }
    box.CheckContained();
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    Controllers& c = Ctrls();
    kvfuzz::Core& core = kvfuzz::Core::Get();
    // Writes one seed as the selector byte followed by the packed unit, so a board seed starts
    // with 0 and a skin seed with 1.
    auto save = [&](const std::string& name, uint8_t which, IUnitCtrlBase* ctrl, IUnitBase* unit) {
        tagDataPack_t pack;
        std::memset(&pack, 0, sizeof(pack));
        KV_FUZZ_CHECK(ctrl->PackUnit(&pack, unit) == 0);
        kvfuzz::WriteSeed(folder, name,
                          kvfuzz::Concat({which}, std::vector<uint8_t>(pack.mem.data, pack.mem.data + pack.mem.size)));
        FreeDataPack(&pack);
    };
    IUnitBase* base = nullptr;
    KV_FUZZ_CHECK(c.boards.CreateUnit(1, &base) == 0);
    IVIUnit* board = dynamic_cast<IVIUnit*>(base);
    board->SetTitle(u"Shared board");
    for (int item : {1051, 1052, 1037}) {
        IVIMeter* m = nullptr;
        KV_FUZZ_CHECK(c.boards.CreateMeter(item, &m, 0.0f) == 0);
        board->InsertMeter(99, m);
        // Drops the reference CreateMeter gave this loop, once the board has been handed the
        // meter.
        m->Release();
    }
    save("board", 0, &c.boards, base);
    base->Release();

    const std::string pic = core.Dir() + "pics/needle.png";
    // Only the first four bytes of a PNG signature and three filler bytes, not a picture that
    // decodes.
    kvfuzz::WriteFile(pic, std::vector<uint8_t>{0x89, 'P', 'N', 'G', 1, 2, 3});
    KV_FUZZ_CHECK(c.skins.CreateUnit(1, &base) == 0);
    IVISkin* skin = dynamic_cast<IVISkin*>(base);
    skin->SetBkFilePath(pic.c_str());
    save("skin", 1, &c.skins, base);
    base->Release();
    return 0;
}

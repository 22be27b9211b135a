// A skin's sync buffer from the cloud: a new skin made from it (its pictures
// restored as files in its own folder), or an existing skin updated by it. A
// refused buffer leaves the skin, its folder and the kind folder as they were.
#include <string>
#include <vector>

#include "FuzzCore.h"
#include "core/dashboard/CVISkin.h"

using namespace Obd2Core;

namespace {

// A skin naming the given picture files, initialised and saved.
CVISkin* NewSkin(const std::vector<std::string>& pictures)
{
    kvfuzz::Core& core = kvfuzz::Core::Get();
    const std::string kind = core.Dir() + "vi_skins/";
    CVISkin* skin = new CVISkin(kind.c_str(), core.Config());
    KV_FUZZ_CHECK(skin->InitUnit() == 0);
    skin->UseUnit();
    // The first picture becomes the background, the second the pointer and the last the text
    // background. With exactly two, pointer and text share the second; with one, only the
    // background is set.
    if (!pictures.empty()) {
        skin->SetBkFilePath(pictures[0].c_str());
    }
    if (pictures.size() > 1) {
        tabVISkinCir_t cir;
        // The current settings are read first, so SetCir hands back the other fields as they were
        // along with the new pointer. The same holds for the text below.
        skin->GetCir(&cir);
        cir.pointer.kind = 1;
        std::memset(&cir.pointer.pic, 0, sizeof(cir.pointer.pic));
        SysStrCpy(cir.pointer.pic.picFilePath, 512, pictures[1].c_str());
        cir.pointer.pic.centerY = 42;
        skin->SetCir(&cir);
        tabVISkinText_t text;
        skin->GetText(&text);
        SysStrCpy(text.bkFilePath, 512, pictures.back().c_str());
        skin->SetText(&text);
    }
    // The caller holds the reference and has to Release it.
    return skin;
}

std::vector<uint8_t> Pack(CVISkin* skin)
{
    int size = skin->CalcSyncPackDataSize();
    // A negative size cast to size_t would ask for a huge vector, so anything not above zero gives
    // an empty one.
    std::vector<uint8_t> buf(static_cast<size_t>(size > 0 ? size : 0));
    KV_FUZZ_CHECK(skin->PackSyncData(buf.data(), size) == 0);
    buf.resize(static_cast<size_t>(size));
    return buf;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvfuzz::Core& core = kvfuzz::Core::Get();
    kvfuzz::Bytes in(data, size);
    // The lowest bit of the first byte picks the path: 0 makes a new skin, 1 updates the existing
    // one. The bytes after it are the sync buffer.
    const bool update = (in.Take() & 1) != 0;
    const std::vector<uint8_t> buf(in.Data(), in.Data() + in.Size());
    const int len = static_cast<int>(buf.size());
    const std::string kind = core.Dir() + "vi_skins/";
    // Clearing comes before NewSkin, so that skins of an earlier run do not add to the listings
    // compared below.
    core.ClearKindFolder("vi_skins/");
    kvfuzz::Sandbox& box = kvfuzz::Sandbox::Get();
    CVISkin* skin = NewSkin({});
    // Taken once the skin is saved, so its own files belong to the state that a refusal must
    // preserve, also when the buffer is meant for a second skin.
    const std::vector<std::string> before = box.Listing();
    const size_t kindBefore = box.Listing("core/vi_skins/").size();
    if (update) {
        // Packed before the update: comparing the packed bytes afterwards also catches a
        // half-applied change held in memory.
        const std::vector<uint8_t> packed = Pack(skin);
        uint32_t version = 0;
        skin->GetVersion(&version);
        if (skin->UpdateUnit(buf.empty() ? nullptr : buf.data(), len, UNIT_ATTR_COPY) != 0) {
            uint32_t after = 0;
            skin->GetVersion(&after);
            KV_FUZZ_CHECK(after == version && Pack(skin) == packed);
            KV_FUZZ_CHECK(box.Listing() == before);
        }
    } else {
        CVISkin* other = new CVISkin(kind.c_str(), core.Config());
        // An empty payload is passed explicitly as null with length 0, because data() of an empty
        // vector may or may not be null.
        if (other->InitSyncUnit(buf.empty() ? nullptr : buf.data(), len, UNIT_ATTR_NONE) == 0) {
            // A folder with the unit file and its two companions, and at most
            // the eight pictures a skin names.
            KV_FUZZ_CHECK(box.Listing("core/vi_skins/").size() <= kindBefore + 4 + 8);
            KV_FUZZ_CHECK(!Pack(other).empty());
        } else {
            KV_FUZZ_CHECK(box.Listing() == before);
        }
        other->Release();
    }
    skin->Release();
    box.CheckContained();
    return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    kvfuzz::Core& core = kvfuzz::Core::Get();
    const std::string pics = core.Dir() + "pics/";
    kvfuzz::WriteFile(pics + "bk.png", std::vector<uint8_t>{0x89, 'P', 'N', 'G', 1, 2, 3});
    kvfuzz::WriteFile(pics + "needle.png", std::vector<uint8_t>{0x89, 'P', 'N', 'G', 9});
    kvfuzz::WriteFile(pics + "0123456789ABCDEF0123456789ABCDEF.png", std::vector<uint8_t>{7, 7, 7});
    // No picture, a background alone, and three different files for background, pointer and text.
    const std::vector<std::vector<std::string>> skins = {
        {}, {pics + "bk.png"}, {pics + "bk.png", pics + "needle.png", pics + "0123456789ABCDEF0123456789ABCDEF.png"}};
    int n = 0;
    for (const auto& pictures : skins) {
        CVISkin* skin = NewSkin(pictures);
        const std::vector<uint8_t> packed = Pack(skin);
        skin->Release();
        // The leading byte is the one the entry point takes off as its path choice, so each packed
        // skin seeds both paths: new0 to new2 and update0 to update2.
        kvfuzz::WriteSeed(folder, "new" + std::to_string(n), kvfuzz::Concat({0}, packed));
        kvfuzz::WriteSeed(folder, "update" + std::to_string(n), kvfuzz::Concat({1}, packed));
        ++n;
    }
    return 0;
}

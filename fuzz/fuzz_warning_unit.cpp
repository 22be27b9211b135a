// A warning unit's sync buffer from the cloud (a new unit made from it, or an
// existing unit updated by it) and the same block in the unit file's form.
// A refused buffer leaves the unit as it was; an accepted one packs again and
// reads back to the same rules.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/diagnosis/CWarningUnit.h"
#include "systemlib/system/systemapi.h"

using namespace Obd2Core;

// Aborts the process, since that is how libFuzzer and the replay program see a finding. The
// do/while (0) makes the macro one statement, so it can follow an unbraced if, as it does in
// NewUnit.
#define WARN_FUZZ_CHECK(cond)                                                                        \
    do {                                                                                             \
        if (!(cond)) {                                                                               \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);      \
            std::abort();                                                                            \
        }                                                                                            \
    } while (0)

namespace {

int32_t QuietLog(const char*) { return 0; }

// Once per process: no log output, the test clock, a private kind folder.
const std::string& KindFolder()
{
    // The initialiser runs once, at the first call, so the log hook and the clock are set before
    // the caller goes on to make a unit.
    static const std::string folder = [] {
        SysSetLogHook(&QuietLog);
        SysTestClockInstall(1000, 1700000000);
        // mkdtemp overwrites the six X in place, so this has to be a writable array.
        char tmpl[] = "/tmp/kv_fuzz_warn_XXXXXX";
        const char* made = mkdtemp(tmpl);
        WARN_FUZZ_CHECK(made != nullptr);
        // Static, because atexit takes a plain function pointer and its lambda can capture
        // nothing. The handler is registered after this string is built, so it runs before the
        // string is destroyed.
        static std::string root = std::string(made) + "/";
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(root, ec);
        });
        return root + "warn_units/";
    }();
    return folder;
}

tagWarningCondLeaf_t Leaf(int id, int relation, int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0)
{
    tagWarningCondLeaf_t leaf;
    std::memset(&leaf, 0, sizeof(leaf));
    leaf.iItemId = id;
    leaf.iRelation = relation;
    leaf.rect[0] = a;
    leaf.rect[1] = b;
    leaf.rect[2] = c;
    leaf.rect[3] = d;
    return leaf;
}

void SetNode(tagWarningCond_t* node, int relation, const std::vector<tagWarningCondLeaf_t>& leaves, int children)
{
    // Copies the leaves into an array of the node's own but only reserves the children; the caller
    // fills each child with a further SetNode call.
    node->iRelation = relation;
    if (!leaves.empty()) {
        node->pLeaves = SysMalloc(sizeof(tagWarningCondLeaf_t) * leaves.size());
        std::memcpy(node->pLeaves, leaves.data(), sizeof(tagWarningCondLeaf_t) * leaves.size());
        node->iLeafCount = static_cast<int32_t>(leaves.size());
    }
    if (children > 0) {
        node->pChildren = static_cast<tagWarningCond_t*>(SysMalloc(sizeof(tagWarningCond_t) * children));
        node->iChildCount = children;
    }
}

// Rule lists of growing shape: none, one speed rule, a nested tree with
// every leaf form and a text of 63 characters.
void MakeRules(int shape, tagWarningCondList_t* list)
{
    // Zeroed first, so shape 0 returns a list with no actions, but with the two time values set.
    std::memset(list, 0, sizeof(*list));
    list->checkSecond = 5;
    list->warnSecondSpan = 60;
    if (shape == 0) return;
    list->iCount = shape == 1 ? 1 : 2;
    list->pActions = static_cast<tagWarningAction_t*>(SysMalloc(sizeof(tagWarningAction_t) * list->iCount));
    for (int i = 0; i < list->iCount; ++i) InitWarningAction(&list->pActions[i]);
    tagWarningAction_t& a = list->pActions[0];
    SysWcsCpy(a.szText, kWarningTextUnits, u"speed");
    SetNode(&a.stCond, WARN_NODE_ALL, {Leaf(1052, WARN_REL_GREATER, 60)}, 0);
    if (shape == 1) return;
    tagWarningAction_t& b = list->pActions[1];
    b.iRemindKind = 17;
    // Writes kWarningTextUnits - 1 characters and leaves the last unit as InitWarningAction set
    // it. The letters wrap after z: index 25 gives z, 26 gives a, and the 63rd character, index
    // 62, gives k (62 % 26 = 10).
    for (int i = 0; i < kWarningTextUnits - 1; ++i) b.szText[i] = static_cast<char16_t>(u'a' + i % 26);
    tagWarningCondLeaf_t real = Leaf(4109, WARN_REL_GREATER_EQUAL, 0);
    real.dValue = 2.5;
    SetNode(&b.stCond, WARN_NODE_ANY,
            {Leaf(3, WARN_REL_GREATER, 0), Leaf(3, WARN_REL_IN_CIRCLE, 11630000, 3990000, 1500),
             Leaf(3, WARN_REL_OUT_RECT, 11600000, 4000000, 11700000, 3900000), real},
            2);
    // A parent's call allocates its children, so it has to come before theirs. The tree ends up
    // three levels deep: 4 leaves at the top, 2 in the first child, 1 below that and none in the
    // second child.
    SetNode(&b.stCond.pChildren[0], WARN_NODE_ALL, {Leaf(1051, WARN_REL_LESS, 3000), Leaf(4096, 1, 600)}, 1);
    SetNode(&b.stCond.pChildren[0].pChildren[0], WARN_NODE_ALL, {Leaf(1040, WARN_REL_EQUAL, 90)}, 0);
    SetNode(&b.stCond.pChildren[1], 7, {}, 0);
}

CWarningUnit* NewUnit(int shape)
{
    CWarningUnit* unit = new CWarningUnit(KindFolder().c_str(), nullptr);
    WARN_FUZZ_CHECK(unit->InitUnit() == 0);
    tagWarningCondList_t rules;
    MakeRules(shape, &rules);
    // Shape 0 skips SetActions and keeps the rules InitUnit left. The list stays this function's
    // in either case and is destroyed below.
    if (shape > 0) WARN_FUZZ_CHECK(unit->SetActions(&rules) == 0);
    DestroyWarningCondList(&rules);
    return unit;
}

std::vector<uint8_t> Pack(CWarningUnit* unit)
{
    // Equal rules have to pack to equal bytes, since the refused-update check compares two packs
    // with ==.
    int size = unit->CalcSyncPackDataSize();
    WARN_FUZZ_CHECK(size > 0);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    WARN_FUZZ_CHECK(unit->PackSyncData(buf.data(), size) == 0);
    buf.resize(static_cast<size_t>(size));
    return buf;
}

bool SameRules(CWarningUnit* a, const tagWarningCondList_t& b)
{
    tagWarningCondList_t list;
    WARN_FUZZ_CHECK(a->GetActions(&list) == 0);
    const bool same = IsSameWarningCondList(&list, &b) != 0;
    DestroyWarningCondList(&list);
    return same;
}

// An accepted block writes and reads back to the same rules.
template <class Tool>
void CheckRoundTrip(const CWUnitInfo& info)
{
    const int size = Tool::GetSize(info);
    WARN_FUZZ_CHECK(size > 0);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    WARN_FUZZ_CHECK(Tool::Write("", buf.data(), size, info) == 0);
    // A fresh object, so that only what is in the buffer can make the lists match.
    CWUnitInfo back;
    WARN_FUZZ_CHECK(Tool::Read("", buf.data(), size, back) == 0);
    WARN_FUZZ_CHECK(IsSameWarningCondList(&back.GetList(), &info.GetList()) != 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Called for its side effects: mode 2 makes no unit and would otherwise run without the log
    // hook and the test clock.
    KindFolder();
    if (size == 0) return 0;
    // The first byte picks the path and the rest is the block: 0 makes a new unit, 1 updates one,
    // 2 tries both block readers. A first byte of 5 gives 5 % 3 = 2.
    const int mode = data[0] % 3;
    const std::vector<uint8_t> buf(data + 1, data + size);
    // A one-byte input has an empty block, which goes on as null with length 0.
    const uint8_t* bytes = buf.empty() ? nullptr : buf.data();
    const int len = static_cast<int>(buf.size());
    if (mode == 0) {
        CWarningUnit* unit = new CWarningUnit(KindFolder().c_str(), nullptr);
        if (unit->InitSyncUnit(bytes, len, UNIT_ATTR_NONE) == 0) {
            tagWarningCondList_t list;
            WARN_FUZZ_CHECK(unit->GetActions(&list) == 0);
            for (int i = 0; i < list.iCount; ++i) {
                WARN_FUZZ_CHECK(SysWcsLen(list.pActions[i].szText) < kWarningTextUnits);
            }
            const std::vector<uint8_t> again = Pack(unit);
            CWarningUnit* copy = new CWarningUnit(KindFolder().c_str(), nullptr);
            // The copy is filled only from the packed bytes, so a rule lost in packing or reading
            // shows up against the list taken from the first unit.
            WARN_FUZZ_CHECK(copy->InitSyncUnit(again.data(), static_cast<int>(again.size()), UNIT_ATTR_NONE) == 0);
            WARN_FUZZ_CHECK(SameRules(copy, list));
            copy->Release();
            DestroyWarningCondList(&list);
        }
        unit->Release();
    } else if (mode == 1) {
        CWarningUnit* unit = NewUnit(2);
        const std::vector<uint8_t> packed = Pack(unit);
        uint32_t version = 0;
        unit->GetVersion(&version);
        // Nonzero means refused: the version and the packed bytes must then equal those taken
        // before the call. The unit starts with the nested rule list, so a change to a text, leaf
        // or child would show.
        if (unit->UpdateUnit(bytes, len, UNIT_ATTR_COPY) != 0) {
            uint32_t after = 0;
            unit->GetVersion(&after);
            WARN_FUZZ_CHECK(after == version && Pack(unit) == packed);
        }
        unit->UnuseUnit();
        unit->Release();
    } else {
        CWUnitInfo info;
        if (WUnitFileTool::Read("", bytes, len, info) == 0) {
            CheckRoundTrip<WUnitFileTool>(info);
        }
        // The same bytes go to the second reader, into an object of its own so that nothing
        // carries over from the first read.
        CWUnitInfo synced;
        if (WUnitSyncTool::Read("", bytes, len, synced) == 0) {
            CheckRoundTrip<WUnitSyncTool>(synced);
        }
    }
    return 0;
}

// The seeds, written with the unit's own writers: the sync buffers of three
// rule lists (as new units and as updates) and their unit-file blocks.
extern "C" int KvFuzzWriteSeeds(const char* folder)
{
    for (int shape = 0; shape < 3; ++shape) {
        CWarningUnit* unit = NewUnit(shape);
        const std::vector<uint8_t> packed = Pack(unit);
        unit->UnuseUnit();
        unit->Release();
        CWUnitInfo info;
        tagWarningCondList_t rules;
        MakeRules(shape, &rules);
        info.TakeList(&rules);
        std::vector<uint8_t> file(static_cast<size_t>(WUnitFileTool::GetSize(info)));
        WARN_FUZZ_CHECK(WUnitFileTool::Write("", file.data(), static_cast<int>(file.size()), info) == 0);
        // The mode byte written in front is the one LLVMFuzzerTestOneInput takes off again; "new"
        // and "update" hold the same block and differ only in it. The bytes member is a reference,
        // so packed and file must outlive the loop below.
        const struct {
            const char* name;
            uint8_t mode;
            const std::vector<uint8_t>& bytes;
        } seeds[] = {{"new", 0, packed}, {"update", 1, packed}, {"file", 2, file}};
        for (const auto& s : seeds) {
            const std::string path = std::string(folder) + "/" + s.name + std::to_string(shape);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.put(static_cast<char>(s.mode));
            out.write(reinterpret_cast<const char*>(s.bytes.data()), static_cast<std::streamsize>(s.bytes.size()));
            if (!out) return 1;
        }
    }
    return 0;
}

/*
 * Builds the packed content blocks of a data pack by driving the real core engine rather than
 * writing the formats by hand. Each public method empties its own subfolder of the scratch folder,
 * opens an engine on the configuration file there, fills objects from a plain spec through the
 * engine's interfaces and hands back the resulting bytes. The unit makers share one path: a
 * controller creates the unit, the spec is applied, the unit is packed to a file and that file is
 * read into the caller's vector. Units are released before the engine that made them, and a
 * non-zero return means the vector must not be used.
 */
#include "tools/pack_writer/CCoreContentMaker.h"

#include <cstring>
#include <filesystem>

#include "core/dashboard/IVISkin.h"
#include "core/diagnosis/DiagnoseTraceLeafCond.h"
#include "core/diagnosis/IDiagnoseModeUnit.h"
#include "core/diagnosis/IDiagnoseTraceUnit.h"
#include "core/diagnosis/IDiagnoseUnitCtrl.h"
#include "core/diagnosis/IWarningUnit.h"
#include "core/diagnosis/IWarningUnitCtrl.h"
#include "core/dashboard/IVISkinCtrl.h"
#include "core/dashboard/IVIUnit.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "systemlib/system/systemapi.h"
#include "tools/pack_writer/CDefUserPackWriter.h"

namespace kv_pack {

using namespace Obd2Core;

namespace {

// A fresh, empty folder below the scratch folder.
std::string FreshFolder(const std::string& scratch, const char* name)
{
    // The name is joined to the scratch path with no separator, so scratch has to end in a slash:
    // "/tmp/x/" and "skin" give "/tmp/x/skin/", while "/tmp/x" would give "/tmp/xskin/". The
    // returned path ends in a slash too, which callers rely on when they append a file name.
    const std::string dir = scratch + name + "/";
    std::error_code ec;
    // Old content goes first, so that leftovers of an earlier call cannot end up in the new pack.
    // Errors are not reported here; a folder that could not be made shows up later, when the
    // engine or the packing uses it.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// Packs a unit through its controller into a file data pack and reads it back.
int PackUnitToBytes(IUnitCtrlBase* ctrl, IUnitBase* unit, const std::string& file, std::vector<uint8_t>& pack)
{
    tagDataPack_t dp;
    std::memset(&dp, 0, sizeof(dp));
    dp.isFile = 1;
    // A path as long as the buffer is refused too, because one byte must stay zero: the memset
    // above supplies the terminator that the memcpy does not write.
    if (file.size() >= sizeof(dp.path)) {
        return -1;
    }
    std::memcpy(dp.path, file.c_str(), file.size());
    if (ctrl->PackUnit(&dp, unit) != 0) {
        return -1;
    }
    return ReadWholeFile(file, pack);
}

// Fills an empty condition node (leaves allocated as the trees free them).
// kindOf answers an item's value kind, -1 for an item the engine lacks.
template <class Leaf, class Node, class KindOf>
int FillCond(const tagCondSpec& spec, KindOf kindOf, Node* node)
{
    // Zeroing comes before anything can fail, so the node can be handed to its destroy function
    // after any return of this function.
    std::memset(node, 0, sizeof(*node));
    node->iRelation = spec.node;
    // A condition without leaves is valid: it keeps a null array and a count of 0.
    if (spec.leaves.empty()) {
        return 0;
    }
    auto* leaves = static_cast<Leaf*>(SysMalloc(sizeof(Leaf) * spec.leaves.size()));
    if (leaves == nullptr) {
        return -1;
    }
    // The node takes over the array before the leaves are checked. On a later -1 the array still
    // hangs on the node, so the caller has to destroy the node on failure as well as on success.
    node->pLeaves = leaves;
    node->iLeafCount = static_cast<int32_t>(spec.leaves.size());
    for (size_t i = 0; i < spec.leaves.size(); ++i) {
        const tagLeafSpec& in = spec.leaves[i];
        const int kind = kindOf(in.item);
        // Rejects items the engine does not know (kind -1), kinds outside 0 to 3 and relations
        // outside 1 to 5, so a bad spec stops the build instead of reaching the pack.
        if (kind < 0 || kind > 3 || in.relation < 1 || in.relation > 5) {
            return -1;
        }
        Leaf& leaf = leaves[i];
        std::memset(&leaf, 0, sizeof(leaf));
        leaf.iItemId = in.item;
        leaf.iRelation = in.relation;
        // Kind 3 is compared as a floating value, the other kinds as integers. A spec value of 2.9
        // is stored as 2.9 for kind 3, but is cut to 2 for kinds 0 to 2.
        if (kind == 3) {
            leaf.dValue = in.value;
        } else {
            leaf.iValue = static_cast<int32_t>(in.value);
        }
    }
    return 0;
}

// Creates a unit of the kind, lets fill set it up, and packs it.
template <class Unit, class Fill>
int MakeUnitPack(IUnitCtrlBase* ctrl, int kind, const std::string& file, Fill fill, std::vector<uint8_t>& pack)
{
    IUnitBase* base = nullptr;
    // A null controller is turned into a failure here, so callers may pass on what the engine gave
    // them unchecked, and fill never runs without a controller.
    int ret = ctrl != nullptr && ctrl->CreateUnit(kind, &base) == 0 ? 0 : -1;
    Unit* unit = ret == 0 ? dynamic_cast<Unit*>(base) : nullptr;
    // Also catches a unit that was created but is not of the expected interface; base is then
    // still set and is released below.
    if (unit == nullptr) {
        ret = -1;
    }
    if (ret == 0) {
        ret = fill(unit);
    }
    if (ret == 0) {
        ret = PackUnitToBytes(ctrl, base, file, pack);
    }
    // Release goes through base rather than unit, since the cast may have failed while the object
    // exists.
    if (base != nullptr) {
        base->Release();
    }
    return ret;
}

} // namespace

CCoreContentMaker::CCoreContentMaker(std::string configPath, std::string scratch)
    : m_config(std::move(configPath)), m_scratch(std::move(scratch))
{
}

// Unlike the unit makers, this one packs a whole folder: the engine saves its vehicles to disk and
// the writer then collects the files. The index in the spec list is the number passed to Add, so
// the order of the specs matters.
int CCoreContentMaker::MakeDefUserPack(const std::vector<tagVehicleSpec>& vehicles, std::vector<uint8_t>& pack)
{
    const std::string dir = FreshFolder(m_scratch, "def_user");
    CControl* core = CreateObd2CoreCtrl(m_config.c_str(), 0, dir.c_str());
    if (core == nullptr) {
        return -1;
    }
    IVehicleCtrl* list = nullptr;
    core->GetVehicleCtrl(&list);
    int ret = list != nullptr ? 0 : -1;
    for (size_t i = 0; ret == 0 && i < vehicles.size(); ++i) {
        IKestrovane* vehicle = nullptr;
        if (list->Add(static_cast<int>(i), &vehicle) != 0 || vehicle == nullptr) {
            ret = -1;
            break;
        }
        tagVehicleSetting_t setting = {vehicles[i].fuelGrade, vehicles[i].displacement, vehicles[i].fuelPrice};
        // The setting is applied and then saved per vehicle; the first refusal ends the loop and
        // no pack is built.
        if (vehicle->SetSetting(&setting) != 0 || vehicle->SaveSetting() != 0) {
            ret = -1;
        }
    }
    if (ret == 0) {
        // Forces what the engine still holds out to the files, since the writer below sees only
        // what is on disk.
        core->ForceSaveToFileSys();
    }
    // The engine is closed before the folder is read, so the files are no longer in use while they
    // are collected.
    ReleaseObd2CoreCtrl(core);
    if (ret != 0) {
        return ret;
    }
    CDefUserPackWriter writer;
    if (writer.AddFolder(dir) != 0) {
        return -1;
    }
    pack = writer.Build();
    return 0;
}

// Creates a board unit of kind 1, adds its meters in spec order and packs it. One meter that
// cannot be created or placed fails the whole board, so no partial board is packed.
int CCoreContentMaker::MakeBoardPack(const tagBoardSpec& spec, std::vector<uint8_t>& pack)
{
    const std::string dir = FreshFolder(m_scratch, "board");
    CControl* core = CreateObd2CoreCtrl(m_config.c_str(), 0, dir.c_str());
    IVIUnitCtrl* boards = nullptr;
    core->GetVIUnitCtrl(&boards);
    IUnitBase* base = nullptr;
    int ret = boards != nullptr && boards->CreateUnit(1, &base) == 0 ? 0 : -1;
    IVIUnit* board = ret == 0 ? dynamic_cast<IVIUnit*>(base) : nullptr;
    if (board == nullptr) {
        ret = -1;
    }
    if (ret == 0) {
        board->SetTitle(spec.title.c_str());
        // Both sizes must be positive; with 800 by 0 the board keeps the extent it was created
        // with.
        if (spec.dialWidth > 0 && spec.dialHeight > 0) {
            tagVIDashBoard_t ext = {spec.dialWidth, spec.dialHeight};
            board->SetExtInfo(&ext);
        }
        for (size_t i = 0; i < spec.meters.size(); ++i) {
            IVIMeter* meter = nullptr;
            if (boards->CreateMeter(spec.meters[i], &meter, 0.0f) != 0 || meter == nullptr) {
                ret = -1;
                break;
            }
            // The places list may be shorter than the meters list. A meter without an entry, or
            // whose third number is not above its first, keeps its default position.
            if (i < spec.places.size() && spec.places[i][2] > spec.places[i][0]) {
                const auto& at = spec.places[i];
                // The two middle numbers change places: a spec entry of 10, 20, 110, 220 is passed
                // on as 10, 110, 20, 220.
                const tagVIMeterPosInfo_t pos = {at[0], at[2], at[1], at[3]};
                if (meter->SetPosInfo(&pos) != 0) {
                    meter->Release();
                    ret = -1;
                    break;
                }
            }
            board->InsertMeter(1 << 20, meter);
            // Drops this function's own reference once the meter is inserted; the refused-position
            // branch above does the same before it leaves the loop.
            meter->Release();
        }
    }
    if (ret == 0) {
        ret = PackUnitToBytes(boards, base, dir + "board.pack", pack);
    }
    if (base != nullptr) {
        base->Release();
    }
    ReleaseObd2CoreCtrl(core);
    return ret;
}

// Settings are applied as changes to what the new skin already holds: all five parts are read,
// patched and written back, so fields the spec does not mention keep their values.
int CCoreContentMaker::MakeSkinPack(const tagSkinSpec& spec, std::vector<uint8_t>& pack)
{
    const std::string dir = FreshFolder(m_scratch, "skin");
    CControl* core = CreateObd2CoreCtrl(m_config.c_str(), 0, dir.c_str());
    IVISkinCtrl* skins = nullptr;
    core->GetVISkinCtrl(&skins);
    IUnitBase* base = nullptr;
    int ret = skins != nullptr && skins->CreateUnit(1, &base) == 0 ? 0 : -1;
    IVISkin* skin = ret == 0 ? dynamic_cast<IVISkin*>(base) : nullptr;
    if (skin == nullptr) {
        ret = -1;
    }
    if (ret == 0) {
        skin->SetTitle(spec.title.c_str());
        if (!spec.background.empty() && skin->SetBkFilePath(spec.background.c_str()) != 0) {
            ret = -1;
        }
    }
    if (ret == 0 && !spec.settings.empty()) {
        tagSkinParts parts;
        std::memset(&parts, 0, sizeof(parts));
        if (skin->GetCir(&parts.cir) != 0 || skin->GetHalfCir(&parts.halfCir) != 0 || skin->GetDyna(&parts.dyna) != 0 ||
            skin->GetStrip(&parts.strip) != 0 || skin->GetText(&parts.text) != 0) {
            ret = -1;
        }
        // Runs even after a failed read, but then only alters the local zeroed copy, as the
        // write-back below requires ret to be 0.
        for (const tagSkinSetting& setting : spec.settings) {
            CSkinFields::Apply(setting, parts);
        }
        if (ret == 0 && (skin->SetCir(&parts.cir) != 0 || skin->SetHalfCir(&parts.halfCir) != 0 ||
                         skin->SetDyna(&parts.dyna) != 0 || skin->SetStrip(&parts.strip) != 0 ||
                         skin->SetText(&parts.text) != 0)) {
            ret = -1;
        }
    }
    if (ret == 0) {
        ret = PackUnitToBytes(skins, base, dir + "skin.pack", pack);
    }
    if (base != nullptr) {
        base->Release();
    }
    ReleaseObd2CoreCtrl(core);
    return ret;
}

int CCoreContentMaker::MakeWarnPack(const tagWarnSpec& spec, std::vector<uint8_t>& pack)
{
    const std::string dir = FreshFolder(m_scratch, "warn");
    CControl* core = CreateObd2CoreCtrl(m_config.c_str(), 0, dir.c_str());
    if (core == nullptr) {
        return -1;
    }
    IWarningUnitCtrl* ctrl = nullptr;
    core->GetWarningUnitCtrl(&ctrl);
    // Looks up the value kind for FillCond. The controller is used only from inside fill, which
    // MakeUnitPack skips when the controller is null.
    auto kindOf = [ctrl](int item) {
        tagMonitorItem_t info;
        return ctrl->GetMonitorItemById(item, &info) == 0 ? info.iKind : -1;
    };
    const int ret = MakeUnitPack<IWarningUnit>(ctrl, 1, dir + "warn.pack", [&](IWarningUnit* unit) {
        unit->SetTitle(spec.title.c_str());
        tagWarningCondList_t list;
        std::memset(&list, 0, sizeof(list));
        list.checkSecond = spec.checkSecond;
        list.warnSecondSpan = spec.warnSecondSpan;
        if (!spec.rules.empty()) {
            list.pActions = static_cast<tagWarningAction_t*>(SysMalloc(sizeof(tagWarningAction_t) * spec.rules.size()));
            if (list.pActions == nullptr) {
                return -1;
            }
        }
        int rc = 0;
        for (const tagWarnRuleSpec& rule : spec.rules) {
            // The count goes up before the rule is filled, so a rule that fails halfway is still
            // covered by the destroy call below. It cannot pass the array's end, which was sized
            // to the number of rules.
            tagWarningAction_t& action = list.pActions[list.iCount++];
            InitWarningAction(&action);
            action.iRemindKind = rule.remindKind;
            SysWcsCpy(action.szText, kWarningTextUnits, rule.text.c_str());
            if (FillCond<tagWarningCondLeaf_t>(rule.cond, kindOf, &action.stCond) != 0) {
                rc = -1;
                break;
            }
        }
        if (rc == 0 && unit->SetActions(&list) != 0) {
            rc = -1;
        }
        // The local list is freed on success and failure alike, leaves included.
        DestroyWarningCondList(&list);
        return rc;
    }, pack);
    ReleaseObd2CoreCtrl(core);
    return ret;
}

int CCoreContentMaker::MakeDiagModePack(const tagDiagModeSpec& spec, std::vector<uint8_t>& pack)
{
    const std::string dir = FreshFolder(m_scratch, "diag_mode");
    CControl* core = CreateObd2CoreCtrl(m_config.c_str(), 0, dir.c_str());
    if (core == nullptr) {
        return -1;
    }
    IDiagnoseUnitCtrl* ctrl = nullptr;
    core->GetDiagnoseUnitCtrl(&ctrl);
    // Kind 1 of the diagnosis controller is the mode unit; MakeDiagTracePack asks the same
    // controller for kind 2.
    const int ret = MakeUnitPack<IDiagnoseModeUnit>(ctrl, 1, dir + "mode.pack", [&](IDiagnoseModeUnit* unit) {
        unit->SetTitle(spec.title.c_str());
        std::vector<int32_t> items;
        for (const tagDiagModeItemSpec& item : spec.items) {
            items.push_back(item.item);
        }
        if (unit->SetStartCond(spec.startCond) != 0 || unit->SetStartParam(spec.startParam) != 0 ||
            unit->SetItems(static_cast<int32_t>(items.size()), items.data()) != 0) {
            return -1;
        }
        // Sub-items are attached by the id of their parent item, so the full item list is set
        // first. Items without sub-items are skipped.
        for (const tagDiagModeItemSpec& item : spec.items) {
            if (!item.subItems.empty() &&
                unit->SetSubItems(item.item, static_cast<int32_t>(item.subItems.size()), item.subItems.data()) != 0) {
                return -1;
            }
        }
        return 0;
    }, pack);
    ReleaseObd2CoreCtrl(core);
    return ret;
}

int CCoreContentMaker::MakeDiagTracePack(const tagDiagTraceSpec& spec, std::vector<uint8_t>& pack)
{
    const std::string dir = FreshFolder(m_scratch, "diag_trace");
    CControl* core = CreateObd2CoreCtrl(m_config.c_str(), 0, dir.c_str());
    if (core == nullptr) {
        return -1;
    }
    IDiagnoseUnitCtrl* ctrl = nullptr;
    core->GetDiagnoseUnitCtrl(&ctrl);
    auto kindOf = [ctrl](int item) {
        tagMonitorItem_t info;
        return ctrl->GetRawTraceMonitorItem(item, &info) == 0 ? info.iKind : -1;
    };
    const int ret = MakeUnitPack<IDiagnoseTraceUnit>(ctrl, 2, dir + "trace.pack", [&](IDiagnoseTraceUnit* unit) {
        unit->SetTitle(spec.title.c_str());
        tagDiagnoseTraceCond_t begin;
        tagDiagnoseTraceCond_t end;
        int rc = FillCond<tagDiagnoseTraceLeafCond_t>(spec.begin, kindOf, &begin);
        // The end condition is filled even when the begin condition failed, because both are
        // destroyed below and an unfilled one would hold random pointers.
        if (FillCond<tagDiagnoseTraceLeafCond_t>(spec.end, kindOf, &end) != 0) {
            rc = -1;
        }
        if (rc == 0 && (unit->SetBeginCond(&begin) != 0 || unit->SetEndCond(&end) != 0)) {
            rc = -1;
        }
        DestroyDiagnoseTraceCond(&begin);
        DestroyDiagnoseTraceCond(&end);
        std::vector<int32_t> items;
        for (const auto& item : spec.items) {
            items.push_back(item.first);
        }
        if (rc == 0 && unit->SetItems(static_cast<int32_t>(items.size()), items.data()) != 0) {
            rc = -1;
        }
        // Attributes come after SetItems, since they refer to items by id. For the pairs (5,
        // false) and (9, true) both items are set, but only 9 gets attribute 1.
        for (const auto& item : spec.items) {
            if (rc == 0 && item.second && unit->SetItemAttr(item.first, 1) != 0) {
                rc = -1;
            }
        }
        return rc;
    }, pack);
    ReleaseObd2CoreCtrl(core);
    return ret;
}

} // namespace kv_pack

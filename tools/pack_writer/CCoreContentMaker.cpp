#include "tools/pack_writer/CCoreContentMaker.h"

#include <cstring>
#include <filesystem>

#include "core/dashboard/IVISkin.h"
#include "core/dashboard/IVISkinCtrl.h"
#include "core/dashboard/IVIUnit.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "tools/pack_writer/CDefUserPackWriter.h"

namespace kv_pack {

using namespace Obd2Core;

namespace {

// A fresh, empty folder below the scratch folder.
std::string FreshFolder(const std::string& scratch, const char* name)
{
    const std::string dir = scratch + name + "/";
    std::error_code ec;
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
    if (file.size() >= sizeof(dp.path)) {
        return -1;
    }
    std::memcpy(dp.path, file.c_str(), file.size());
    if (ctrl->PackUnit(&dp, unit) != 0) {
        return -1;
    }
    return ReadWholeFile(file, pack);
}

} // namespace

CCoreContentMaker::CCoreContentMaker(std::string configPath, std::string scratch)
    : m_config(std::move(configPath)), m_scratch(std::move(scratch))
{
}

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
        if (vehicle->SetSetting(&setting) != 0 || vehicle->SaveSetting() != 0) {
            ret = -1;
        }
    }
    if (ret == 0) {
        core->ForceSaveToFileSys();
    }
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
        if (spec.dialWidth > 0 && spec.dialHeight > 0) {
            tagVIDashBoard_t ext = {spec.dialWidth, spec.dialHeight};
            board->SetExtInfo(&ext);
        }
        for (int item : spec.meters) {
            IVIMeter* meter = nullptr;
            if (boards->CreateMeter(item, &meter, 0.0f) != 0 || meter == nullptr) {
                ret = -1;
                break;
            }
            board->InsertMeter(1 << 20, meter);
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
    if (ret == 0) {
        ret = PackUnitToBytes(skins, base, dir + "skin.pack", pack);
    }
    if (base != nullptr) {
        base->Release();
    }
    ReleaseObd2CoreCtrl(core);
    return ret;
}

} // namespace kv_pack

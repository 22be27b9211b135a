/*
 * Sets up the default local account in storage and in its core folder. Run first looks whether an
 * earlier start finished the work; if not, it adds or reopens the account, writes its user
 * information and unpacks the default data. It then creates a core on that folder just to read the
 * vehicles, which CoreVehicles copies into records for the storage.
 */
#include "online/accounts/COLWorkerInitDefUser.h"

#include <vector>

#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "online/accounts/OLAccountTools.h"
#include "online/core/COLCtrlFactory.h"
#include "online/core/IOLCBSMgrSink.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/OLWorkPaths.h"

namespace {

// The core's vehicles as stored vehicle records (id and fuel setting).
std::vector<tagOLCBNVehicleInfo_t> CoreVehicles(Obd2Core::ICtrl* core)
{
    std::vector<tagOLCBNVehicleInfo_t> out;
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    int count = 0;
    if (core == nullptr || core->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr || vehicles->GetCount(&count) != 0) {
        return out;
    }
    for (int i = 0; i < count; ++i) {
        Obd2Core::IKestrovane* vehicle = nullptr;
        if (vehicles->GetByIndex(i, &vehicle) != 0 || vehicle == nullptr) {
            continue;
        }
        tagOLCBNVehicleInfo_t record;
        SysMemSet(&record, 0, sizeof(record));
        vehicle->GetUuid(&record.base.vehicleId);
        Obd2Core::tagVehicleSetting_t setting{};
        // A vehicle whose setting cannot be read is still listed, with its id and zeros for the
        // fuel values.
        if (vehicle->GetSetting(&setting) == 0) {
            record.base.fuelGrade = setting.nFuelGrade;
            record.base.displacement = setting.fDisplacement;
            record.base.fuelPrice = setting.fFuelPrice;
        }
        out.push_back(record);
    }
    return out;
}

}  // namespace

int COLWorkerInitDefUser::Run(IOLCBSMgrSink* storage, const char* configFile, const char* defUserPack, int language)
{
    if (storage == nullptr) {
        return -1;
    }
    char folder[512] = {};
    if (OLGetCoreAccountPath(kOLDefaultAccount, folder) != 0) {
        return -1;
    }
    if (storage->IsUserExist(kOLDefaultAccount) != 0) {
        storage->OpenUser(kOLDefaultAccount);
        IOLCBSMgrSinkUser* user = storage->GetStoCtrlUser();
        // Stored vehicles are the sign of a finished preparation; the core folder decides only
        // when there is no user storage. An account entry without vehicles is therefore prepared
        // again.
        int prepared = user != nullptr ? user->GetVehicleCnt() > 0 : Obd2Core::IsHasUserSetting(folder) != 0;
        if (prepared != 0) {
            storage->CloseUser();
            return 0;  // prepared at an earlier start
        }
    } else {
        tagOLCBNUserAccount_t account;
        SysMemSet(&account, 0, sizeof(account));
        OLCopyName(account.account, 64, kOLDefaultAccount);
        storage->AddUser(&account);
    }
    storage->OpenUser(kOLDefaultAccount);
    IOLCBSMgrSinkUser* user = storage->GetStoCtrlUser();
    if (user != nullptr) {
        tagOLCBNUserInfo_t info;
        SysMemSet(&info, 0, sizeof(info));
        OLCopyName(info.nickname, 64, kOLDefaultAccount);
        user->SetUserInfo(&info);
    }
    int ret = 0;
    // Existing settings in the folder are not overwritten. A failed unpack does not stop the steps
    // below; its code is returned at the end.
    if (Obd2Core::IsHasUserSetting(folder) == 0 && defUserPack != nullptr) {
        ret = Obd2Core::UnpackDefUserInfo(defUserPack, folder);
    }
    COLCtrlFactory* factory = OLGetCtrlFactory();
    Obd2Core::ICtrl* core = factory->CreateCoreCtrl(configFile, language, folder);
    // The records are copies, so the core can be released before they are stored.
    std::vector<tagOLCBNVehicleInfo_t> vehicles = CoreVehicles(core);
    factory->ReleaseCoreCtrl(core);
    // An empty list is not stored, so the vehicle count stays 0 and the next start tries again.
    if (user != nullptr && !vehicles.empty()) {
        user->SetVehicles(static_cast<int>(vehicles.size()), vehicles.data());
    }
    storage->CloseUser();
    return ret;
}

/*
 * Links the vehicle connection to the controller's current parts: lookups go to the core and the
 * user storage, events to the global sink. Nothing is cached; each call starts again from
 * OLPeekCtrl. When a part is missing, pointer lookups give null, GetSelectedVehicle gives -17, and
 * SetSelectedVehicle and the events do nothing.
 */
#include "online/accounts/COLVehicleConnectionHost.h"

#include "online/core/COLMgrCtrl.h"
#include "online/core/IOLCBSMgrSink.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/IOLIFGobalSink.h"

namespace {

IOLIFGobalSink* GlobalSink()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetGlobalSink() : nullptr;
}

}  // namespace

Obd2Core::ICtrl* COLVehicleConnectionHost::GetCoreCtrl()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetCoreCtrl() : nullptr;
}

IOLCBSMgrSinkUser* COLVehicleConnectionHost::UserStorage()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    // Controller, storage and user part can each be absent; a null at one step is carried to the
    // end, so callers need a single test.
    IOLCBSMgrSink* sto = ctrl != nullptr ? ctrl->GetStorage() : nullptr;
    return sto != nullptr ? sto->GetStoCtrlUser() : nullptr;
}

const tagOLCBNVehicleDeviceInfo_t* COLVehicleConnectionHost::GetVehicleDeviceInfoById(const _taguuid_t* vehicle)
{
    IOLCBSMgrSinkUser* user = UserStorage();
    // A null vehicle is answered here and does not reach the storage. The pointer returned is the
    // one the storage gave, not a copy.
    return user != nullptr && vehicle != nullptr ? user->GetVehicleDeviceInfoById(vehicle) : nullptr;
}

void COLVehicleConnectionHost::SetSelectedVehicle(const _taguuid_t* vehicle)
{
    // The id is passed on untested, null included, unlike in the lookup above.
    if (IOLCBSMgrSinkUser* user = UserStorage()) {
        user->SetSelectedVehicle(vehicle);
    }
}

int COLVehicleConnectionHost::GetSelectedVehicle(_taguuid_t* out)
{
    IOLCBSMgrSinkUser* user = UserStorage();
    // The order matters: user is tested before it is called. A storage that reports a selection
    // but returns a null id still gives -17, and out is written only on success.
    if (user == nullptr || out == nullptr || user->HasSelectedVehicle() == 0 || user->GetSelectedVehicle() == nullptr) {
        return -17;
    }
    *out = *user->GetSelectedVehicle();
    return 0;
}

void COLVehicleConnectionHost::OnVehicleStatusUpdated(const _taguuid_t* vehicle, int status, const char16_t* text)
{
    // The sink is fetched anew for each event, and an event that finds none is dropped, not kept
    // for later. The other event methods work the same way.
    if (IOLIFGobalSink* sink = GlobalSink()) {
        sink->OnVehicleStatusUpdated(vehicle, status, text);
    }
}

void COLVehicleConnectionHost::OnVehicleWarnUnitHappened(const _taguuid_t* vehicle, const _taguuid_t* unit, int value,
                                                         const char16_t* text)
{
    if (IOLIFGobalSink* sink = GlobalSink()) {
        sink->OnVehicleWarnUnitHappened(vehicle, unit, value, text);
    }
}

void COLVehicleConnectionHost::OnVehicleFuelUpdate(const _taguuid_t* vehicle)
{
    if (IOLIFGobalSink* sink = GlobalSink()) {
        sink->OnVehicleFuelUpdate(vehicle);
    }
}

void COLVehicleConnectionHost::OnVehicleDRUpdate(const _taguuid_t* vehicle)
{
    if (IOLIFGobalSink* sink = GlobalSink()) {
        sink->OnVehicleDRUpdate(vehicle);
    }
}

void COLVehicleConnectionHost::OnVehiclePosUpdate(const _taguuid_t* vehicle)
{
    if (IOLIFGobalSink* sink = GlobalSink()) {
        sink->OnVehiclePosUpdate(vehicle);
    }
}

void COLVehicleConnectionHost::OnVehicleMileageUpdate(const _taguuid_t* vehicle)
{
    if (IOLIFGobalSink* sink = GlobalSink()) {
        sink->OnVehicleMileageUpdate(vehicle);
    }
}

void COLVehicleConnectionHost::OnVehicleDriveInfoUpdate(const _taguuid_t* vehicle)
{
    if (IOLIFGobalSink* sink = GlobalSink()) {
        sink->OnVehicleDriveInfoUpdate(vehicle);
    }
}

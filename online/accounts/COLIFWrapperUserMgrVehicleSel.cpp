/*
 * Forwards vehicle selection, connection and phone-data calls to the user manager's selection
 * part. Two kinds of slot meet here: those whose return value is a status, and the two device
 * tests whose return value is itself the finding. Locked therefore lets the caller choose what is
 * returned while the gate is closed.
 */
#include "online/accounts/COLIFWrapperUserMgrVehicleSel.h"

#include "online/accounts/IOLIFUserMgr.h"
#include "online/accounts/OLLockedCall.h"

namespace {

// The current vehicle-selection manager, or null.
IOLIFUserVehicleSelMgr* SelOf(COLMgrCtrl* ctrl)
{
    IOLIFUserMgr* user = ctrl->GetMgrUser();
    return user != nullptr ? user->GetUserVehicleSelMgr() : nullptr;
}

// closedAnswer defaults to OL_LOCKED_CLOSED, which suits slots that return a status. A slot that
// returns a finding must pass its own value.
template <class TCall>
int Locked(TCall&& call, int closedAnswer = OL_LOCKED_CLOSED)
{
    return OLLockedCall(&SelOf, static_cast<TCall&&>(call), closedAnswer);
}

}  // namespace

int COLIFWrapperUserMgrVehicleSel::SelCurVehicle(const _taguuid_t* vehicle)
{
    return Locked([&](IOLIFUserVehicleSelMgr* m) { return m->SelCurVehicle(vehicle); });
}

int COLIFWrapperUserMgrVehicleSel::GetCurSelVehicle(_taguuid_t* out)
{
    return Locked([&](IOLIFUserVehicleSelMgr* m) { return m->GetCurSelVehicle(out); });
}

int COLIFWrapperUserMgrVehicleSel::ConnectVehicle()
{
    return Locked([&](IOLIFUserVehicleSelMgr* m) { return m->ConnectVehicle(); });
}

int COLIFWrapperUserMgrVehicleSel::DisconnectVehicle()
{
    return Locked([&](IOLIFUserVehicleSelMgr* m) { return m->DisconnectVehicle(); });
}

// The finding goes to out, so the default closed answer cannot be mistaken for it.
int COLIFWrapperUserMgrVehicleSel::IsConnectVehicle(int* out)
{
    return Locked([&](IOLIFUserVehicleSelMgr* m) { return m->IsConnectVehicle(out); });
}

// text comes without a length, so the caller must provide a buffer large enough for what the
// manager writes.
int COLIFWrapperUserMgrVehicleSel::GetVehicleConnectStatus(const _taguuid_t* vehicle, int* status, char16_t* text)
{
    return Locked([&](IOLIFUserVehicleSelMgr* m) { return m->GetVehicleConnectStatus(vehicle, status, text); });
}

int COLIFWrapperUserMgrVehicleSel::BtDeviceIsOpened(int* out)
{
    return Locked([&](IOLIFUserVehicleSelMgr* m) { return m->BtDeviceIsOpened(out); });
}

// There is no out parameter, so callers read the return value as yes or no. While the gate is
// closed the 0 makes it read as no; the default would hand them a status code instead.
int COLIFWrapperUserMgrVehicleSel::IsVehicleGenericDevice(const _taguuid_t* vehicle)
{
    return Locked([&](IOLIFUserVehicleSelMgr* m) { return m->IsVehicleGenericDevice(vehicle); }, 0);
}

// Passes 0 for the same reason as the generic test, so with the gate closed both tests answer no.
int COLIFWrapperUserMgrVehicleSel::IsVehicleYarxDevice(const _taguuid_t* vehicle)
{
    return Locked([&](IOLIFUserVehicleSelMgr* m) { return m->IsVehicleYarxDevice(vehicle); }, 0);
}

int COLIFWrapperUserMgrVehicleSel::SetPosCapability(int capability)
{
    return Locked([&](IOLIFUserVehicleSelMgr* m) { return m->SetPosCapability(capability); });
}

int COLIFWrapperUserMgrVehicleSel::GetPosCapability(int* out)
{
    return Locked([&](IOLIFUserVehicleSelMgr* m) { return m->GetPosCapability(out); });
}

// The record is raw bytes without a length, so its size must follow from the layout the manager
// expects.
int COLIFWrapperUserMgrVehicleSel::SetPos(const uint8_t* record)
{
    return Locked([&](IOLIFUserVehicleSelMgr* m) { return m->SetPos(record); });
}

int COLIFWrapperUserMgrVehicleSel::SetPhoneData(const uint8_t* record)
{
    return Locked([&](IOLIFUserVehicleSelMgr* m) { return m->SetPhoneData(record); });
}

int COLIFWrapperUserMgrVehicleSel::SetPhoneDataEx(const uint8_t* record)
{
    return Locked([&](IOLIFUserVehicleSelMgr* m) { return m->SetPhoneDataEx(record); });
}

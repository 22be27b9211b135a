/*
 * Forwards the flat calls on the selected vehicle, its connection and the position to
 * IOLIFUserVehicleSelMgr. Call finds the manager for each call and returns its answer, so nothing
 * is kept here between calls.
 */
#include "online/accounts/OLUserVehicleSelApi.h"

#include "online/accounts/IOLIFUserMgr.h"
#include "online/accounts/IOLIFUserVehicleSelMgr.h"
#include "online/core/COLCtrlLease.h"
#include "online/core/COLMgrCtrl.h"

namespace {

// A call on the vehicle-selection facade (IOLIFCtrl slot 0, then sub-getter
// 2); -7 while the controller has no account-side facade.
template <class TCall>
int Call(TCall&& call)
{
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetUserMgr, &IOLIFUserMgr::GetUserVehicleSelMgr);
}

}  // namespace

int OLUserVehicleSelSelCurVehicle(const _taguuid_t* vehicle)
{
    return Call([&](IOLIFUserVehicleSelMgr* f) { return f->SelCurVehicle(vehicle); });
}

int OLUserVehicleSelGetCurSelVehicle(_taguuid_t* out)
{
    return Call([&](IOLIFUserVehicleSelMgr* f) { return f->GetCurSelVehicle(out); });
}

// Takes no vehicle, unlike the status query below, which names one.
int OLUserVehicleSelConnectVehicle()
{
    return Call([&](IOLIFUserVehicleSelMgr* f) { return f->ConnectVehicle(); });
}

int OLUserVehicleSelDisconnectVehicle()
{
    return Call([&](IOLIFUserVehicleSelMgr* f) { return f->DisconnectVehicle(); });
}

// The state goes to out; the return value is the result code and must be checked first, as -7
// means that no manager was asked.
int OLUserVehicleSelIsConnectVehicle(int* out)
{
    return Call([&](IOLIFUserVehicleSelMgr* f) { return f->IsConnectVehicle(out); });
}

// Status and text are both outputs. No size is passed for text, so the caller's buffer must meet
// the manager's fixed length.
int OLUserVehicleSelGetVehicleConnectStatus(const _taguuid_t* vehicle, int* status, char16_t* text)
{
    return Call([&](IOLIFUserVehicleSelMgr* f) { return f->GetVehicleConnectStatus(vehicle, status, text); });
}

int OLUserVehicleSelBtDeviceIsOpened(int* out)
{
    return Call([&](IOLIFUserVehicleSelMgr* f) { return f->BtDeviceIsOpened(out); });
}

int OLUserVehicleSelSetPosCapability(int capability)
{
    return Call([&](IOLIFUserVehicleSelMgr* f) { return f->SetPosCapability(capability); });
}

// The record is passed as bare bytes without a length, so the caller must supply the full layout
// the manager reads.
int OLUserVehicleSelSetPos(const uint8_t* record)
{
    return Call([&](IOLIFUserVehicleSelMgr* f) { return f->SetPos(record); });
}

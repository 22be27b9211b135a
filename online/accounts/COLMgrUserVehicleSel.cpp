/*
 * Tracks which vehicle is current and drives one connection worker for it. Opening makes the
 * worker and picks the current vehicle: the remembered one, reconnected at once, or else the
 * core's first one, left unconnected. Selecting, connecting and disconnecting then go through that
 * worker, and the phone's data is passed on to it. While m_bOpened is set the worker exists, so
 * methods that use it test the flag first. The checks by adapter name read the account's vehicle
 * records instead and also work while the manager is closed.
 */
#include "online/accounts/COLMgrUserVehicleSel.h"

#include <cstring>

#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "online/accounts/COLVehicleConnectionHost.h"
#include "online/accounts/IOLIFUserInfoMgr.h"
#include "online/core/device/COLWorkerUserVehicleConnection.h"
#include "online/core/device/OLAdapterFamilies.h"

namespace {

constexpr int32_t kDeviceKindBT = 1;

}  // namespace

COLMgrUserVehicleSel::COLMgrUserVehicleSel(IOLIFUserInfoMgr* info, IOLVehicleConnectionHost* host)
    : m_bOpened(0), m_pInfo(info), m_bSelected(0), m_curVehicle{}, m_nPosCapability(-1), m_pHost(host)
{
    // A host passed in is borrowed and must outlive the manager. m_pOwnHost is filled only for a
    // null one, so m_pHost is set from here on.
    if (m_pHost == nullptr) {
        m_pOwnHost = std::make_unique<COLVehicleConnectionHost>();
        m_pHost = m_pOwnHost.get();
    }
}

// The worker was built with the host, and m_pOwnHost, declared last, is destroyed before
// m_pWorker. Closing here releases the worker while the host still exists.
COLMgrUserVehicleSel::~COLMgrUserVehicleSel() { Close(); }

IOLVehicleConnectionHost* COLMgrUserVehicleSel::Host() { return m_pHost; }

int COLMgrUserVehicleSel::OpenConnection(const _taguuid_t* vehicle)
{
    if (m_pWorker->Open(vehicle) != 0) {
        return -1;
    }
    // 0 is a value the phone can have given and is passed on; only the initial -1 is held back.
    // Close does not reset the value, so a manager opened again still has it.
    if (m_nPosCapability >= 0) {
        m_pWorker->SetPosCapability(m_nPosCapability);
    }
    return 0;
}

int COLMgrUserVehicleSel::Open(int, const tagOLUserLoginResult_t*)
{
    if (m_bOpened != 0) {
        return 0;
    }
    Obd2Core::ICtrl* core = Host()->GetCoreCtrl();
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    if (core == nullptr || core->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr) {
        return -1;  // no vehicle list: stays closed
    }
    // Made only after the core's vehicle list is found: a failed opening leaves no worker behind,
    // and a later Open can try again.
    m_pWorker = std::make_unique<COLWorkerUserVehicleConnection>(Host());
    m_bSelected = 0;
    std::memset(&m_curVehicle, 0, sizeof(m_curVehicle));
    _taguuid_t remembered{};
    IOLUserVehicleStore* store = Host()->GetUserVehicleStore();
    if (store != nullptr && store->GetSelectedVehicle(&remembered) == 0) {
        // A remembered vehicle that cannot be reopened leaves no current one.
        if (OpenConnection(&remembered) == 0) {
            m_curVehicle = remembered;
            m_bSelected = 1;
        }
    } else {
        // Reached when there is no store or it remembers nothing. The first vehicle only becomes
        // current; connecting it waits for ConnectVehicle. If the core yields none, the manager
        // still opens, with nothing selected.
        Obd2Core::IKestrovane* first = nullptr;
        if (vehicles->GetByIndex(0, &first) == 0 && first != nullptr && first->GetUuid(&m_curVehicle) == 0) {
            m_bSelected = 1;
        }
    }
    m_bOpened = 1;
    return 0;
}

int COLMgrUserVehicleSel::Close()
{
    if (m_bOpened == 0) {
        return 0;
    }
    if (m_pWorker) {
        // 0 ends the connection but keeps the vehicle remembered for the next Open, where the 1
        // passed by DisconnectVehicle forgets it.
        m_pWorker->Close(0);
        m_pWorker.reset();
    }
    m_bSelected = 0;
    std::memset(&m_curVehicle, 0, sizeof(m_curVehicle));
    m_bOpened = 0;
    return 0;
}

int COLMgrUserVehicleSel::Run() { return m_bOpened != 0 && m_pWorker ? m_pWorker->Run() : 10; }

int COLMgrUserVehicleSel::EnterFGRun()
{
    if (m_bOpened != 0 && m_pWorker) {
        m_pWorker->Resume();
    }
    return 0;
}

int COLMgrUserVehicleSel::EnterBGPause()
{
    if (m_bOpened != 0 && m_pWorker) {
        m_pWorker->Pause();
    }
    return 0;
}

// The new vehicle stays unconnected until ConnectVehicle, even if it was the current one already.
// The id is stored without being looked up in the core.
int COLMgrUserVehicleSel::SelCurVehicle(const _taguuid_t* vehicle)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (vehicle == nullptr) {
        return -4;
    }
    // Forgotten: the next opening of the account connects nothing.
    m_pWorker->Close(1);
    m_curVehicle = *vehicle;
    m_bSelected = 1;
    return 0;
}

int COLMgrUserVehicleSel::ClearCurVehicle()
{
    if (m_bOpened == 0) {
        return -1;
    }
    m_pWorker->Close(1);
    m_bSelected = 0;
    std::memset(&m_curVehicle, 0, sizeof(m_curVehicle));
    return 0;
}

int COLMgrUserVehicleSel::GetCurSelVehicle(_taguuid_t* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    // -17 tells an open manager with nothing selected from a closed one, which gives -1.
    if (m_bSelected == 0) {
        return -17;
    }
    *out = m_curVehicle;
    return 0;
}

int COLMgrUserVehicleSel::ConnectVehicle()
{
    if (m_bOpened == 0 || m_bSelected == 0) {
        return -1;
    }
    // An earlier connection is ended first, so connecting twice starts afresh. If the opening then
    // fails, the vehicle stays current but unconnected.
    m_pWorker->Close(1);
    return OpenConnection(&m_curVehicle);
}

int COLMgrUserVehicleSel::DisconnectVehicle()
{
    if (m_bOpened == 0 || m_bSelected == 0) {
        return -1;
    }
    m_pWorker->Close(1);
    return 0;
}

int COLMgrUserVehicleSel::IsConnectVehicle(int* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    *out = m_bSelected != 0 && m_pWorker->IsOpen() != 0 ? 1 : 0;
    return 0;
}

int COLMgrUserVehicleSel::GetVehicleConnectStatus(const _taguuid_t* vehicle, int* status, char16_t* text)
{
    if (vehicle == nullptr || status == nullptr) {
        return -4;
    }
    // Any vehicle of the core, whether this manager is open or not.
    Obd2Core::ICtrl* core = Host()->GetCoreCtrl();
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    Obd2Core::IKestrovane* kest = nullptr;
    if (core == nullptr || core->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr ||
        vehicles->GetByUuid(vehicle, &kest) != 0 || kest == nullptr) {
        return -1;
    }
    if (text == nullptr) {
        *status = kest->GetConnectState();
        return 0;
    }
    // The text goes through a local buffer whose last unit is forced to 0, so the copy finds an
    // end. The caller's text needs room for 32 units.
    char16_t state[32] = {};
    *status = kest->GetConnectStateText(state);
    state[31] = 0;
    SysWcsCpy(text, 32, state);
    return 0;
}

int COLMgrUserVehicleSel::BtDeviceIsOpened(int* out)
{
    if (out == nullptr) {
        return -4;
    }
    if (m_bOpened == 0) {
        return -1;
    }
    return m_pWorker->IsBTOpen(out);
}

bool COLMgrUserVehicleSel::BtNameOf(const _taguuid_t* vehicle, char16_t name[33])
{
    tagOLVehicleInfo_t info{};
    if (vehicle == nullptr || m_pInfo == nullptr || m_pInfo->GetVehicleById(vehicle, &info) != 0 ||
        info.device.kind != kDeviceKindBT) {
        return false;
    }
    // The stored name fills its 32 units without a terminator when it is long.
    std::memset(name, 0, 33 * sizeof(char16_t));
    // A name of 32 units fills name[0] to name[31]; name[32] stays 0 from the clearing, which the
    // string searches of the callers rely on.
    std::memcpy(name, info.device.bt.name, sizeof(info.device.bt.name));
    return true;
}

// Gives 1 for a Bluetooth adapter whose name contains neither family name and is not exactly
// kOLAdapterNameYarx. A vehicle without a record, or with another kind of device, gives 0 both
// here and in IsVehicleYarxDevice, so a 0 from one does not imply a 1 from the other.
int COLMgrUserVehicleSel::IsVehicleGenericDevice(const _taguuid_t* vehicle)
{
    char16_t name[33];
    if (!BtNameOf(vehicle, name)) {
        return 0;
    }
    if (SysWcsStr(name, kOLAdapterNameFamily9H03) != nullptr || SysWcsStr(name, kOLAdapterNameFamilyQ02) != nullptr) {
        return 0;
    }
    return SysWcsCmp(name, kOLAdapterNameYarx) != 0 ? 1 : 0;
}

int COLMgrUserVehicleSel::IsVehicleYarxDevice(const _taguuid_t* vehicle)
{
    char16_t name[33];
    return BtNameOf(vehicle, name) && SysWcsCmp(name, kOLAdapterNameYarx) == 0 ? 1 : 0;
}

int COLMgrUserVehicleSel::SetPosCapability(int capability)
{
    if (m_bOpened == 0) {
        return -1;
    }
    // Kept for the connections opened later: the phone tells it once.
    m_nPosCapability = capability;
    return m_pWorker->SetPosCapability(capability);
}

int COLMgrUserVehicleSel::GetPosCapability(int* out)
{
    if (m_bOpened == 0) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    return m_pWorker->GetPosCapability(out);
}

int COLMgrUserVehicleSel::SetPos(const uint8_t* record)
{
    return m_bOpened != 0 ? m_pWorker->SetPos(record) : -1;
}

int COLMgrUserVehicleSel::SetPhoneData(const uint8_t* record)
{
    return m_bOpened != 0 ? m_pWorker->SetPhoneData(record) : -1;
}

int COLMgrUserVehicleSel::SetPhoneDataEx(const uint8_t* record)
{
    return m_bOpened != 0 ? m_pWorker->SetPhoneDataEx(record) : -1;
}

int COLMgrUserVehicleSel::CloseConnection()
{
    if (m_bOpened == 0 || m_bSelected == 0) {
        return -1;
    }
    return m_pWorker->Close(0);
}

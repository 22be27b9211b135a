/*
 * Registers a new account in the cloud with a single request. Start fills m_result with the
 * account, the user's data and one default vehicle, Run sends that record, and Done adds what the
 * cloud returns to the same record. The mutex guards the record and the state throughout. After
 * kDone the error field tells success from failure, and Reset must come before the next Start.
 */
#include "online/accounts/COLWorkerUserRegister.h"

#include "online/accounts/OLUserInfoRecords.h"
#include "online/core/net/COLCBNActionUserRegister.h"
#include "online/core/net/OLCBNRecordHelpers.h"

COLWorkerUserRegister::COLWorkerUserRegister()
    : m_hMutex(SysCreateMutex()), m_nState(kIdle), m_nRequestId(0), m_bSendPending(0), m_result{}
{
}

COLWorkerUserRegister::~COLWorkerUserRegister()
{
    Reset(0);
    m_cancel.Flush();
    SysCloseMutex(m_hMutex);
}

// Gives the account a first vehicle to start with, under a freshly generated id; fields not set
// here stay zero.
void COLWorkerUserRegister::MakeDefaultVehicle(tagOLCBNVehicleInfo_t* vehicle)
{
    SysMemSet(vehicle, 0, sizeof(*vehicle));
    SysUuidGenerate(&vehicle->base.vehicleId);
    vehicle->base.fuelGrade = 92;
    vehicle->base.displacement = 1.4f;
    vehicle->base.fuelPrice = 8.0f;
    vehicle->base.transmissionType = 1;
    // Read once, so that the purchase and the last maintenance carry the same time and the first
    // interval starts at registration.
    int64_t now = SysGetTime();
    vehicle->base.purchaseDate = now;
    vehicle->maintain.lastMaintainDate = now;
    vehicle->maintain.lastMaintainMileage = 0;
    vehicle->maintain.intervalDistance = 5000000;
    vehicle->maintain.intervalTime = 7776000;  // 90 days
    vehicle->maintain.reminderOn = 1;
}

int COLWorkerUserRegister::Start(const char16_t* account, const char16_t* password, const tagOLUserSecondaryInfo_t* info)
{
    SysLockMutex(m_hMutex);
    int ret = -1;
    if (m_nState == kIdle) {
        OLFreeUserLoginResult(&m_result);
        OLCopyName(m_result.account.account, 64, account);
        OLCopyName(m_result.account.password, 32, password);
        // The user's data is optional: without it the account is registered all the same.
        if (info != nullptr) {
            OLUserInfoFromIF(info, nullptr, &m_result.userInfo);
        }
        tagOLCBNVehicleInfo_t vehicle;
        MakeDefaultVehicle(&vehicle);
        OLSetLoginVehicles(&m_result, 1, &vehicle);
        m_nState = kSent;
        m_bSendPending = 1;
        ret = 0;
    }
    SysUnlockMutex(m_hMutex);
    return ret;
}

void COLWorkerUserRegister::Reset(int keep)
{
    SysLockMutex(m_hMutex);
    m_cancel.Add(m_nRequestId);
    if (m_nState != kIdle && keep == 0) {
        OLFreeUserLoginResult(&m_result);
    }
    // After keep 1 the arrays have another owner; clearing the pointers keeps the next Start from
    // freeing them.
    SysMemSet(&m_result, 0, sizeof(m_result));
    m_nRequestId = 0;
    m_bSendPending = 0;
    m_nState = kIdle;
    SysUnlockMutex(m_hMutex);
}

int COLWorkerUserRegister::GetState()
{
    SysLockMutex(m_hMutex);
    int state = m_nState;
    SysUnlockMutex(m_hMutex);
    return state;
}

int COLWorkerUserRegister::Run()
{
    m_cancel.Flush();
    SysLockMutex(m_hMutex);
    if (m_nState == kSent && m_bSendPending != 0) {
        m_bSendPending = 0;
        auto* request = new COLCBNActionUserRegister;
        request->SetParam(&m_result.account, &m_result.userInfo, m_result.vehicleCount, m_result.vehicles);
        m_nRequestId = OLSendAction(request, this, &OnDone);
        if (m_nRequestId == 0) {
            // No callback will come for a request that was not sent, so the worker has to finish
            // here or it would stay in kSent.
            m_result.error = -1;
            m_nState = kDone;
        }
    }
    SysUnlockMutex(m_hMutex);
    return 0;
}

void COLWorkerUserRegister::OnDone(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerUserRegister*>(param)->Done(request);
}

void COLWorkerUserRegister::Done(IOLCBNAction* request)
{
    SysLockMutex(m_hMutex);
    if (m_nState == kSent && m_nRequestId != 0 && request->GetID() == m_nRequestId) {
        m_nRequestId = 0;
        auto* reg = static_cast<COLCBNActionUserRegister*>(request);
        m_result.error = reg->GetRet();
        if (m_result.error == 0) {
            m_result.dataVersion = reg->GetSyncTime();
            // Devices are matched by position: device i belongs to the vehicle sent as number i.
            // Where the answer has none, the vehicle keeps the device data it was sent with.
            for (int i = 0; i < m_result.vehicleCount; ++i) {
                const tagOLCBNVehicleDeviceInfo_t* device = reg->GetDeviceByIdx(i);
                if (device != nullptr) {
                    m_result.vehicles[i].device = *device;
                }
            }
            OLCopyUserEncourageStatusInfo(reg->GetScoreStatus(), &m_result.encourage);
        }
        // Set on failure too; the record then holds the error beside the data Start put in.
        m_nState = kDone;
    }
    SysUnlockMutex(m_hMutex);
}

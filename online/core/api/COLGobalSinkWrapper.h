/*
 * Turns the virtual events of the online logic into calls through a table of C function pointers.
 * Each override picks its entry and hands it to the Call template, which puts the context in front
 * and passes the arguments on unchanged. Nothing here locks or queues, so a C function runs on the
 * thread that raised the event and the override returns only after it.
 */
#pragma once
// The global event table wrapped as IOLIFGobalSink. Not kept in the registry:
// the flat interface creates it in OLGlobalInit and deletes it in
// OLGlobalRelease. An entry left null in the table is skipped.
#include "online/core/IOLIFGobalSink.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/core/api/OLIFSinkRecords.h"

class COLGobalSinkWrapper final : public IOLIFGobalSink, public COLSinkWrapperBase {
public:
    // Dereferences the table at once, so it must not be null; OLGlobalInit creates no wrapper when
    // it was given none.
    explicit COLGobalSinkWrapper(const tagOLIFGobalSink_t* table) : m_table(*table) {}

    void OnStarted() override { Call(m_table.OnStarted); }
    void OnExited() override { Call(m_table.OnExited); }
    void OnUserLoginedFailed(int error) override { Call(m_table.OnUserLoginedFailed, error); }
    void OnUserLoginedOnline(int online, const tagOLUserEncourageStatusInfo_t* status) override
    {
        Call(m_table.OnUserLoginedOnline, online, status);
    }
    void OnUserOnline(const tagOLUserEncourageStatusInfo_t* status) override { Call(m_table.OnUserOnline, status); }
    void OnUserLogout() override { Call(m_table.OnUserLogout); }
    void OnUserEncourageStatusUpdate(const tagOLUserEncourageStatusInfo_t* status) override
    {
        Call(m_table.OnUserEncourageStatusUpdate, status);
    }
    void OnNewNotify() override { Call(m_table.OnNewNotify); }
    void OnNotifyPicUpdate(unsigned notifyId) override { Call(m_table.OnNotifyPicUpdate, notifyId); }
    void OnVehicleStatusUpdated(const _taguuid_t* vehicle, int status, const char16_t* text) override
    {
        Call(m_table.OnVehicleStatusUpdated, vehicle, status, text);
    }
    void OnVehicleWarnUnitHappened(const _taguuid_t* vehicle, const _taguuid_t* unit, int value,
                                   const char16_t* text) override
    {
        Call(m_table.OnVehicleWarnUnitHappened, vehicle, unit, value, text);
    }
    void OnVehicleFuelUpdate(const _taguuid_t* vehicle) override { Call(m_table.OnVehicleFuelUpdate, vehicle); }
    void OnVehicleDRUpdate(const _taguuid_t* vehicle) override { Call(m_table.OnVehicleDRUpdate, vehicle); }
    void OnVehiclePosUpdate(const _taguuid_t* vehicle) override { Call(m_table.OnVehiclePosUpdate, vehicle); }
    void OnVehicleMileageUpdate(const _taguuid_t* vehicle) override { Call(m_table.OnVehicleMileageUpdate, vehicle); }
    void OnVehicleDriveInfoUpdate(const _taguuid_t* vehicle) override
    {
        Call(m_table.OnVehicleDriveInfoUpdate, vehicle);
    }
    void OnEnterPause() override { Call(m_table.OnEnterPause); }
    void OnRemainSecondEnterPause(int seconds) override { Call(m_table.OnRemainSecondEnterPause, seconds); }

private:
    // The arguments go by value, but for a pointer that means only the address: the status, uuid
    // or text behind it is not copied here.
    template <class F, class... A>
    void Call(F fn, A... args)
    {
        // With the entry set, OnRemainSecondEnterPause(30) becomes fn(context, 30).
        if (fn != nullptr) {
            fn(m_table.context, args...);
        }
    }

    // A private copy, so entries changed later in the caller's table have no effect.
    tagOLIFGobalSink_t m_table;
};

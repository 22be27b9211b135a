/*
 * Declares the one-way interface through which the online logic tells a receiver about start and
 * exit, the account, notifications, vehicles and the pause mode. Each event is a pure virtual
 * method of its own, so an implementer has to provide all eighteen, and none of them returns an
 * answer to the sender. The vehicle events name their vehicle by id.
 */
#pragma once
// The global events of the online logic, raised on "Obd2LogicMainThread";
// slot k-1 is event code k. Records passed by pointer are valid during the call.
#include "online/core/net/OLCBNRecords.h"
#include "systemlib/system/systemapi.h"

class IOLIFGobalSink {
public:
    // Declaration order fixes the slots, so moving or inserting a method shifts the codes of the
    // events after it; a new event goes last.
    virtual void OnStarted() = 0;                                                   // 1
    virtual void OnExited() = 0;                                                    // 2
    virtual void OnUserLoginedFailed(int error) = 0;                                // 3
    virtual void OnUserLoginedOnline(int online, const tagOLUserEncourageStatusInfo_t* status) = 0; // 4
    virtual void OnUserOnline(const tagOLUserEncourageStatusInfo_t* status) = 0;    // 5
    virtual void OnUserLogout() = 0;                                                // 6
    virtual void OnUserEncourageStatusUpdate(const tagOLUserEncourageStatusInfo_t* status) = 0; // 7
    virtual void OnNewNotify() = 0;                                                 // 8
    virtual void OnNotifyPicUpdate(unsigned notifyId) = 0;                          // 9
    virtual void OnVehicleStatusUpdated(const _taguuid_t* vehicle, int status, const char16_t* text) = 0; // 10
    virtual void OnVehicleWarnUnitHappened(const _taguuid_t* vehicle, const _taguuid_t* unit, int value,
                                           const char16_t* text) = 0;               // 11
    virtual void OnVehicleFuelUpdate(const _taguuid_t* vehicle) = 0;                // 12
    virtual void OnVehicleDRUpdate(const _taguuid_t* vehicle) = 0;                  // 13
    virtual void OnVehiclePosUpdate(const _taguuid_t* vehicle) = 0;                 // 14
    virtual void OnVehicleMileageUpdate(const _taguuid_t* vehicle) = 0;             // 15
    virtual void OnVehicleDriveInfoUpdate(const _taguuid_t* vehicle) = 0;           // 16
    virtual void OnEnterPause() = 0;                                                // 17
    virtual void OnRemainSecondEnterPause(int seconds) = 0;                         // 18

protected:
    // Protected and not virtual: it takes no slot in the table, and outside code cannot delete a
    // receiver through this interface.
    ~IOLIFGobalSink() = default;
};

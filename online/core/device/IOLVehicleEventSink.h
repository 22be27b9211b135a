#pragma once
// The vehicle events of the global event table (codes 10 to 16), as the
// vehicle connection raises them. Same operations and arguments as those
// slots of the global event sink, so the controller hands its sink in through
// a forwarding adapter. Records passed by pointer are valid during the call.
#include <cstdint>

#include "systemlib/system/systemapi.h"

class IOLVehicleEventSink {
public:
    virtual void OnVehicleStatusUpdated(const _taguuid_t* vehicle, int status, const char16_t* text) = 0;   // 10
    virtual void OnVehicleWarnUnitHappened(const _taguuid_t* vehicle, const _taguuid_t* unit, int value,
                                           const char16_t* text) = 0;                                      // 11
    virtual void OnVehicleFuelUpdate(const _taguuid_t* vehicle) = 0;                                        // 12
    virtual void OnVehicleDRUpdate(const _taguuid_t* vehicle) = 0;                                          // 13
    virtual void OnVehiclePosUpdate(const _taguuid_t* vehicle) = 0;                                         // 14
    virtual void OnVehicleMileageUpdate(const _taguuid_t* vehicle) = 0;                                     // 15
    virtual void OnVehicleDriveInfoUpdate(const _taguuid_t* vehicle) = 0;                                   // 16

protected:
    ~IOLVehicleEventSink() = default;
};

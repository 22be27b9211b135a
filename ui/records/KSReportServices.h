#pragma once

#include <functional>
#include <memory>

#include "client/facade/DEZUVTypes.h"

class DEZUVDriveRecordCurInfo;
class DEZUVDriveRecordSample;
class DEZUVFuelCurInfo;
class DEZUVFuelGasSample;
class DEZUVSearchDelegate;
class IOLIOSGobalDelegate;

namespace ui {
class View;
class ViewController;
}  // namespace ui

// What the drive-record and fuel screens ask of the facade and the shell, in
// one place so that a test can answer in their stead. By default every call
// goes to the facade's drive-record and fuel managers.
struct KSReportServices {
    std::function<bool()> isLogined;
    std::function<bool()> isOnlineLogined;
    std::function<_DEZUVUuid_t()> getCurSelVehicle;

    std::function<bool(const _DEZUVUuid_t&, double, double, int, DEZUVSearchDelegate*)> drBeginSearchSamples;
    std::function<int(const _DEZUVUuid_t&)> drGetSearchSamplesCnt;
    std::function<std::shared_ptr<DEZUVDriveRecordSample>(const _DEZUVUuid_t&, int)> drGetSearchSample;
    std::function<bool(const _DEZUVUuid_t&)> drEndSearchSamples;

    std::function<bool(const _DEZUVUuid_t&, double, double, int, DEZUVSearchDelegate*)> fuelBeginSearchSamples;
    std::function<int(const _DEZUVUuid_t&)> fuelGetSearchSamplesCnt;
    std::function<std::shared_ptr<DEZUVFuelGasSample>(const _DEZUVUuid_t&, int)> fuelGetSearchSample;
    std::function<bool(const _DEZUVUuid_t&)> fuelEndSearchSamples;

    // The running (current) and accumulated figures of a vehicle, and their
    // resets; a failed read leaves the object as it was.
    std::function<bool(DEZUVDriveRecordCurInfo*, const _DEZUVUuid_t&)> drGetCurTourInfo;
    std::function<bool(DEZUVDriveRecordCurInfo*, const _DEZUVUuid_t&)> drGetAddTourInfo;
    std::function<bool(const _DEZUVUuid_t&)> drClearCurTourInfo;
    std::function<bool(const _DEZUVUuid_t&)> drClearAddTourInfo;
    std::function<bool(DEZUVFuelCurInfo*, const _DEZUVUuid_t&)> fuelGetCurTourInfo;
    std::function<bool(DEZUVFuelCurInfo*, const _DEZUVUuid_t&)> fuelGetAddTourInfo;
    std::function<bool(const _DEZUVUuid_t&)> fuelClearCurTourInfo;
    std::function<bool(const _DEZUVUuid_t&)> fuelClearAddTourInfo;

    // Whether the vehicle's facts give a fuel price, from which its costs
    // are worked out (a vehicle left to be described later has none); true
    // when the vehicle cannot be read.
    std::function<bool(const _DEZUVUuid_t&)> hasFuelPrice;
    // Whether the vehicle's fuel figures are no estimate: its car's formula
    // needs the engine size, which the vehicle's facts do not give.
    std::function<bool(const _DEZUVUuid_t&)> lacksEngineSize;

    // The global events (listeners are not kept alive).
    std::function<void(const std::shared_ptr<IOLIOSGobalDelegate>&)> addListener;
    std::function<void(const IOLIOSGobalDelegate*)> removeListener;

    // Wall seconds since 1970.
    std::function<double()> now;

    // The share panel over a page, with the message naming what is shared.
    std::function<void(ui::View&, ui::ViewController&, const std::string&)> share;

    // The calls as the screens make them.
    static KSReportServices& shared();
    // Every call to the facade and the shell.
    static KSReportServices facade();
};

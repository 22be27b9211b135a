#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/facade/DEZUVGeoWeightSection.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemPartitionParam.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValueSamples.h"
#include "client/facade/DEZUVPartitionParams.h"
#include "client/facade/DEZUVShapePoints.h"
#include "client/facade/DEZUVTourSample.h"
#include "client/facade/DEZUVTypes.h"

class DEZUVSearchDelegate;

namespace ui {
class View;
class ViewController;
}  // namespace ui

// What the tour screens ask of the facade, the map component's address
// lookup and the shell, in one place so that a test can answer in their
// stead. By default every call goes to the drive-record manager.
struct KSTourServices {
    // The answer of an address lookup: 0 and the address when found.
    using GeoAnswer = std::function<void(int error, const std::string& address)>;

    std::function<bool()> isLogined;
    std::function<bool()> isOnlineLogined;
    std::function<_DEZUVUuid_t()> getCurSelVehicle;
    // The vehicle is connected to its car, so its trip is being recorded and
    // is listed once the connection ends it. Unset answers no.
    std::function<bool(const _DEZUVUuid_t&)> isTourRecording;
    // The last known position of a vehicle (x 0 when none).
    std::function<_DEZUVShapePoint_t(const _DEZUVUuid_t&)> getVehicleLastPos;

    std::function<bool(const _DEZUVUuid_t&, double, double, int, DEZUVSearchDelegate*)> beginSearchTours;
    std::function<bool(const _DEZUVUuid_t&)> nextSearchTours;
    std::function<bool(const _DEZUVUuid_t&)> endSearchTours;
    std::function<int(const _DEZUVUuid_t&)> getSearchToursCnt;
    std::function<std::shared_ptr<DEZUVTourSample>(const _DEZUVUuid_t&, int)> getSearchTour;
    std::function<DEZUVDate(const _DEZUVUuid_t&)> getSearchToursUpdateTime;

    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&, DEZUVSearchDelegate*)> beginDownloadTour;
    std::function<bool()> endDownloadTour;
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&)> beginRelTour;
    std::function<bool()> endRelTour;

    std::function<int()> getMonitorItemCnt;
    std::function<std::shared_ptr<DEZUVMonitorItem>(int)> getMonitorItemByIdx;
    std::function<std::shared_ptr<DEZUVMonitorItem>(uint32_t)> getMonitorItemById;
    std::function<DEZUVArray<DEZUVMonitorItemValue>(uint32_t)> getMonitorItemsInEnum;
    std::function<bool(uint32_t)> isSupportItemInRelTour;
    std::function<std::shared_ptr<DEZUVMonitorValueSamples>(uint32_t, int)> getContinuousStatInRelTour;
    std::function<std::shared_ptr<DEZUVShapePoints>()> getTrackShapePointsInRelTour;
    std::function<DEZUVArray<DEZUVMonitorItemPartitionParam>(uint32_t, int)> getEstimatePartionParams;
    std::function<DEZUVArray<DEZUVGeoWeightSection>(uint32_t, const DEZUVPartitionParams&)> getTrackWeightSections;

    // One reverse lookup of a position in the map's system (degrees); the
    // answer comes later on the main loop, at most once.
    std::function<void(double lat, double lon, GeoAnswer)> reverseGeocode;

    // The share panel over a view (its snapshot), with the message naming
    // what is shared.
    std::function<void(ui::View&, ui::ViewController&, const std::string&)> share;

    // The calls as the screens make them.
    static KSTourServices& shared();
    // Every call to the facade and the shell.
    static KSTourServices facade();
};

// KSVIUnitServices.h - what the board screens (the board lists, the board
// editor, the board and meter detail pages and the two pickers) ask of the
// facade, in one place so that a test can answer in its stead. By default
// every call goes to the running facade's managers; without one each answers
// NO, 0, nil or the all-zero id.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "client/facade/DEZUVTypes.h"

class DEZUVMonitorItem;
class DEZUVMonitorItemValue;
class DEZUVMonitorValue;
class DEZUVVehicleInfo;
class DOZERUZDashBoard;
class DOZERUZMeter;
class DOZERUZMeterBaseInfo;
class DOZERUZSkinInfo;
class DOZERUZUnitIdxInfo;

struct KSVIUnitServices {
    // The account and its vehicles.
    std::function<bool()> isLogined;
    std::function<int()> getVehicleCount;
    std::function<bool(DEZUVVehicleInfo*, int)> getVehicleAtIdx;
    std::function<std::string(uint32_t)> getVehicleTypeDesc;

    // The account's boards and those of a vehicle.
    std::function<int()> getUnitCnt;
    std::function<bool(DOZERUZUnitIdxInfo*, int)> getUnitIdxInfoAtIdx;
    std::function<bool(const _DEZUVUuid_t&, DOZERUZUnitIdxInfo*)> getUnitIdxInfo;
    std::function<int(const _DEZUVUuid_t&)> getUnitCntInVehicle;
    std::function<bool(DOZERUZUnitIdxInfo*, int, const _DEZUVUuid_t&)> getUnitIdxInfoInVehicle;
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&)> hasUnitInVehicle;
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&, int)> insertUnitToVehicle;
    std::function<bool(const _DEZUVUuid_t&)> removeUnit;
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&)> removeUnitInVehicle;
    std::function<_DEZUVUuid_t(const DOZERUZDashBoard*, const DEZUVText&, const DEZUVText&, uint32_t)>
        createUnitWithDashBoard;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVText&)> setUnitTitle;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVText&)> setUnitDesc;
    std::function<bool(const _DEZUVUuid_t&, uint32_t)> setUnitVehicleType;
    std::function<bool(const _DEZUVUuid_t&)> shareUnit;
    std::function<bool(const _DEZUVUuid_t&)> unshareUnit;
    std::function<bool(const _DEZUVUuid_t&, const std::string&)> setUnitSamplePic;

    // The monitor items a meter can show.
    std::function<int()> getRawMonitorItemCnt;
    std::function<bool(DEZUVMonitorItem*, int)> getRawMonitorItemByIdx;
    std::function<bool(DEZUVMonitorItem*, uint32_t)> getRawMonitorItemById;
    std::function<bool(DEZUVMonitorValue*, uint32_t)> getNumberMonitorItemMinValue;
    std::function<bool(DEZUVMonitorValue*, uint32_t)> getNumberMonitorItemMaxValue;
    std::function<int(uint32_t)> getRawDoubleValueGetBaseMonitorHoldDecimalBitCnt;
    std::function<DEZUVArray<DEZUVMonitorItemValue>(uint32_t)> getMonitorItemsInEnumByItemId;
    std::function<bool(int, uint32_t)> isSupportGraphicType;

    // The meters of a board (meter id, then unit id).
    std::function<int(const _DEZUVUuid_t&)> getMeterCntInUnit;
    std::function<bool(const _DEZUVUuid_t&, DOZERUZMeter*, const _DEZUVUuid_t&)> getMeterInfo;
    std::function<int(const _DEZUVUuid_t&, const _DEZUVUuid_t&)> getMeterGraphicType;
    std::function<bool(const _DEZUVUuid_t&, int, const _DEZUVUuid_t&)> isMeterStatValueShowed;
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&)> isMeterTitleShowed;
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&)> isMeterUnitShowed;
    std::function<bool(const _DEZUVUuid_t&, const DOZERUZMeterBaseInfo*, const _DEZUVUuid_t&)> setMeterBaseInfo;
    std::function<bool(const _DEZUVUuid_t&, int, const _DEZUVUuid_t&)> setMeterGraphicType;
    std::function<bool(const _DEZUVUuid_t&, int, bool, const _DEZUVUuid_t&)> setMeterStatValueShowed;
    std::function<bool(const _DEZUVUuid_t&, bool, const _DEZUVUuid_t&)> setMeterTitleShowed;
    std::function<bool(const _DEZUVUuid_t&, bool, const _DEZUVUuid_t&)> setMeterUnitShowed;

    // The skin the boards are drawn with.
    std::function<_DEZUVUuid_t()> getCurVISkin;
    std::function<bool(const _DEZUVUuid_t&, DOZERUZSkinInfo*)> getSkin;

    // The calls as the screens make them.
    static KSVIUnitServices& shared();
    // Every call to the facade.
    static KSVIUnitServices facade();
};

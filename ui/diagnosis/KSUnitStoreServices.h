#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/facade/DEZUVTypes.h"
#include "ui/diagnosis/KSStoreItem.h"

class DEZUVSearchDelegate;

// What the unit store (its list, data sources and detail) asks of the
// facade, in one place so that a test can answer in its stead. Every call
// but the first three takes the store kind (KSStoreKind) and goes to that
// kind's manager: meter boards and skins to the VI manager, diagnosis units
// to the diagnosis manager, warning units to the warning manager. Without a
// running facade each call answers false, 0 or nothing.
struct KSUnitStoreServices {
    std::function<_DEZUVUuid_t()> curSelVehicle;
    std::function<std::string(uint32_t)> getVehicleTypeDesc;
    // The name of a vehicle type; nothing when unknown.
    std::function<DEZUVText(uint32_t)> getVehicleTypeName;

    // --- The cloud search
    std::function<bool(int, int, int, DEZUVSearchDelegate*)> beginSearch;  // kind, sort kind, page size
    std::function<bool(int)> nextSearch;
    std::function<bool(int)> endSearch;
    std::function<int(int)> searchSortKind;
    std::function<DEZUVDate(int)> searchLastTime;
    std::function<int(int)> searchCnt;
    std::function<bool(int, int, KSStoreItem*)> searchItem;  // kind, index

    // --- The user's own items
    std::function<bool(int, const _DEZUVUuid_t&)> isUseParent;
    std::function<bool(int, const _DEZUVUuid_t&)> has;
    std::function<int(int)> localCnt;
    std::function<bool(int, int, KSStoreItem*)> localItem;  // kind, index
    std::function<int(int, const _DEZUVUuid_t&)> cntInVehicle;
    std::function<bool(int, const _DEZUVUuid_t&, const _DEZUVUuid_t&)> hasInVehicle;  // item, vehicle
    std::function<bool(int, const _DEZUVUuid_t&, const _DEZUVUuid_t&, int)> insertToVehicle;  // item, vehicle, pos

    // --- The download of one shared item and taking it into use
    std::function<bool(int, const _DEZUVUuid_t&, DEZUVSearchDelegate*)> beginDownload;
    std::function<bool(int)> endDownload;
    std::function<bool(int, const _DEZUVUuid_t&)> use;
    // The kind's items refuse every call for a moment (the boards, while a
    // board's picture goes up); `observeAnswer` calls `then` each time they
    // answer again, while `owner` lives. Unset: never busy.
    std::function<bool(int)> busy;
    std::function<void(int, std::weak_ptr<void>, std::function<void()>)> observeAnswer;

    // The calls as the screens make them.
    static KSUnitStoreServices& shared();
    // Every call to the facade.
    static KSUnitStoreServices facade();
};

#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "client/facade/DEZUVTypes.h"

class DEZUVNotify;
class DEZUVSearchDelegate;
class DEZUVVehicleBaseInfo;
class DEZUVVehicleDynaInfo;
class DEZUVVehicleInfo;
class IOLIOSDelegate;
class OLIOSSPBulletin;
class OLIOSSPGroup;
class OLIOSSPMaintainSession;
class OLIOSSPRepairSession;
class OLIOSSPSuccorSession;

// The three kinds of records a vehicle's service provider keeps for it.
enum class KSSessionKind { Maintain = 0, Repair = 1, Succor = 2 };

// What the service-provider screens (centre, bulletins, session lists, request
// forms, info pages) and the messages ask of the facade, in one place so that
// a test can answer in its stead. By default every call goes to the facade.
struct KSServiceServices {
    std::function<bool()> isOnlineLogined;
    std::function<bool(OLIOSSPGroup*, const _DEZUVUuid_t&)> getSP;
    std::function<bool(DEZUVVehicleInfo*, const _DEZUVUuid_t&)> getVehicleById;
    // A vehicle-type id as the car's own page reads it: a series by its
    // brand and name, a type by its series and name; nil for 0 (none chosen).
    std::function<DEZUVText(uint32_t)> getVehicleTypeDesc;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVVehicleBaseInfo*)> modifyVehicleBase;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVVehicleDynaInfo*)> modifyVehicleDyna;

    std::function<bool(const _DEZUVUuid_t&, int, const DEZUVDate&, const DEZUVDate&, DEZUVSearchDelegate*)>
        searchBulletinsBegin;
    std::function<bool(const _DEZUVUuid_t&)> searchBulletinsNext;
    std::function<bool(const _DEZUVUuid_t&)> searchBulletinsEnd;
    std::function<int(const _DEZUVUuid_t&)> getBulletinCnt;
    std::function<std::shared_ptr<OLIOSSPBulletin>(const _DEZUVUuid_t&, int)> getBulletin;
    std::function<DEZUVDate(const _DEZUVUuid_t&)> getBulletinsSearchEndTime;

    std::function<bool(KSSessionKind, const _DEZUVUuid_t&, int, const DEZUVDate&, const DEZUVDate&,
                       DEZUVSearchDelegate*)>
        searchSessionsBegin;
    std::function<bool(KSSessionKind, const _DEZUVUuid_t&)> searchSessionsNext;
    std::function<bool(KSSessionKind, const _DEZUVUuid_t&)> searchSessionsEnd;
    std::function<int(KSSessionKind, const _DEZUVUuid_t&)> getSessionCnt;
    std::function<DEZUVDate(KSSessionKind, const _DEZUVUuid_t&)> getSessionsUpdateTime;
    std::function<std::shared_ptr<OLIOSSPMaintainSession>(const _DEZUVUuid_t&, int)> getMaintainSession;
    std::function<std::shared_ptr<OLIOSSPRepairSession>(const _DEZUVUuid_t&, int)> getRepairSession;
    std::function<std::shared_ptr<OLIOSSPSuccorSession>(const _DEZUVUuid_t&, int)> getSuccorSession;
    std::function<bool(const OLIOSSPMaintainSession*, const _DEZUVUuid_t&, IOLIOSDelegate*)> commitMaintainSession;
    std::function<bool(const OLIOSSPRepairSession*, const _DEZUVUuid_t&, IOLIOSDelegate*)> commitRepairSession;
    std::function<bool(const OLIOSSPSuccorSession*, const _DEZUVUuid_t&, IOLIOSDelegate*)> commitSuccorSession;
    // A form that goes away takes its delegate back from the commit it sent.
    std::function<void(const IOLIOSDelegate*)> withdrawDelegate;

    std::function<int()> getNotifyCnt;
    std::function<DEZUVArray<DEZUVNotify>(int, int)> getNotifyByStartIdx;
    std::function<bool(uint32_t)> setNotifyReaded;
    std::function<bool(uint32_t)> delNotify;

    // The address of a place (latitude and longitude in degrees, in the
    // system the core records positions in) by the map's reverse lookup.
    // `done` is called once on the main thread, with nil when no address was
    // found; the caller keeps nothing alive through it.
    std::function<void(double, double, std::function<void(DEZUVText)>)> reverseGeocode;

    // The calls as the screens make them.
    static KSServiceServices& shared();
    // Every call to the facade.
    static KSServiceServices facade();
};

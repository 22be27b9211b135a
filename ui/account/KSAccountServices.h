#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/facade/DEZUVTypes.h"

class DEZUVUserSecondaryInfo;
class DEZUVVehicleBaseInfo;
class DEZUVVehicleDynaInfo;
class DEZUVVehicleInfo;
class DEZUVVehicleType;
class IOLIOSDelegate;
class IOLIOSGobalDelegate;

// What the account screens ask of the facade, in one place so that a test can
// answer in its stead. By default every call goes to the facade's managers.
struct KSAccountServices {
    std::function<void(const std::shared_ptr<IOLIOSGobalDelegate>&)> addListener;
    std::function<void(const IOLIOSGobalDelegate*)> removeListener;
    std::function<bool(const std::string&, const std::string&)> loginAccount;
    std::function<bool(const std::string&, const std::string&)> registerAccount;
    std::function<bool()> logoutAccount;
    std::function<bool()> isOnlineLogined;

    std::function<int()> getVehicleTypeBrandCnt;
    std::function<bool(DEZUVVehicleType&, int)> getVehicleTypeBrandAtIdx;
    std::function<int(uint32_t)> getVehicleTypeGroupCntByBrandId;
    std::function<bool(DEZUVVehicleType&, uint32_t, int)> getVehicleTypeGroupByBrandId;
    std::function<int(uint32_t)> getVehicleTypeCntByGroupId;
    std::function<bool(DEZUVVehicleType&, uint32_t, int)> getVehicleTypeByGroupId;
    std::function<std::string(uint32_t)> getVehicleTypeDesc;
    // The catalogue entry of an id (a type, a group or a brand) with its own name.
    std::function<bool(DEZUVVehicleType&, uint32_t)> getVehicleTypeById;

    std::function<std::shared_ptr<DEZUVUserSecondaryInfo>()> getSecondaryInfo;
    std::function<bool(const DEZUVUserSecondaryInfo*)> setSecondaryInfo;
    std::function<bool(const std::string&, const std::string&, IOLIOSDelegate*)> modifyPassword;
    // The code of the last refused change (-24: the old password is wrong).
    std::function<int()> passwordChangeRefusal;
    // A screen that goes away takes its delegate back from the request it began.
    std::function<void(const IOLIOSDelegate*)> withdrawDelegate;
    std::function<bool(DEZUVVehicleInfo*, int)> getVehicleAtIdx;
    std::function<bool(DEZUVVehicleInfo*, const _DEZUVUuid_t&)> getVehicleById;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVVehicleBaseInfo*)> modifyVehicleBase;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVVehicleDynaInfo*)> modifyVehicleDyna;

    // The calls as the screens make them.
    static KSAccountServices& shared();
    // Every call to the facade.
    static KSAccountServices facade();
};

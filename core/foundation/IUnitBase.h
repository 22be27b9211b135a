#pragma once
// Operations every unit kind shares (meter boards, skins, diagnosis and warning units).
// A kind's own interface derives from this one and appends its operations.

#include <cstdint>

#include "core/foundation/IEntity.h"

namespace Obd2Core {

class IUnitBase : public IEntity {
public:
    // Getters answer -1 while the unit is not initialised (GetKind answers always).
    virtual int GetParentUuid(_taguuid_t* uuid) = 0;
    virtual int GetVersion(uint32_t* version) = 0;
    virtual int GetParentVersion(uint32_t* version) = 0;
    virtual int GetAttr(uint32_t* attr) = 0;
    virtual int GetKind(int* kind) = 0;
    virtual int SetVersion(uint32_t version) = 0;
    virtual int GetVehicleType(uint32_t* type) = 0;
    virtual int SetVehicleType(uint32_t type) = 0;
    virtual int IsShared(int* shared) = 0;
    // 9 when the sharing is unchanged or the attribute cannot take it.
    virtual int SetShared(int shared) = 0;
    virtual int GetTitle(char16_t title[64]) = 0;
    virtual int SetTitle(const char16_t* title) = 0;
    virtual int GetDesc(char16_t desc[512]) = 0;
    virtual int SetDesc(const char16_t* desc) = 0;
    // Copies the picture at srcPath into the unit folder under picName (a plain file
    // name); an empty or null srcPath removes the picture.
    virtual int SetSamplePic(const char16_t* picName, const char* srcPath) = 0;
    virtual int GetSamplePicName(char16_t name[128]) = 0;
    virtual int GetSamplePicFilePath(char path[512]) = 0;
    virtual int Save() = 0;

protected:
    ~IUnitBase() = default;
};

} // namespace Obd2Core

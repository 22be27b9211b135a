#pragma once
// The vehicle-type catalogue of the interface language (COLVTInfoMgr) as the
// controller's nine vehicle-type operations read it. Results as the
// catalogue gives them; records are the 644-byte tagOLVehicleTypeInfo_t.
struct tagOLVehicleTypeInfo_t;

class IOLVehicleTypeCatalogue {
public:
    virtual int GetBrandCnt() = 0;
    virtual int GetBrandAtIdx(int index, tagOLVehicleTypeInfo_t* out) = 0;
    virtual int GetBrandById(int brandId, tagOLVehicleTypeInfo_t* out) = 0;
    virtual int GetGroupCntByBrandId(int brandId) = 0;
    virtual int GetGroupAtIdx(int brandId, int index, tagOLVehicleTypeInfo_t* out) = 0;
    virtual int GetGroupById(int groupId, tagOLVehicleTypeInfo_t* out) = 0;
    virtual int GetTypeCntByGroupId(int groupId) = 0;
    virtual int GetTypeAtIdx(int groupId, int index, tagOLVehicleTypeInfo_t* out) = 0;
    virtual int GetTypeById(int typeId, tagOLVehicleTypeInfo_t* out) = 0;

protected:
    ~IOLVehicleTypeCatalogue() = default;
};

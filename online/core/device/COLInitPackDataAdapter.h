/*
 * Forwards the controller's calls to the worker it holds and changes only what the two sides
 * express differently: empty paths become null, and ids change their integer type. GetVTInfo hands
 * out this same object as the catalogue, and the catalogue methods then reach the worker's manager
 * through Cat(). The manager is looked up anew in each call and not kept here.
 */
#pragma once
// The data-pack installer as the controller sees it: owns one
// COLWorkerInitPackData and answers the controller's installer and catalogue
// interfaces from it. The catalogue answers -1 everywhere while no catalogue
// of the language was loaded.
#include "online/core/IOLInitPackData.h"
#include "online/core/IOLVehicleTypeCatalogue.h"
#include "online/core/device/COLWorkerInitPackData.h"

class COLInitPackDataAdapter : public IOLInitPackData, public IOLVehicleTypeCatalogue {
public:
    // The worker is a plain member, so it is built from these arguments together with the adapter
    // and destroyed with it.
    COLInitPackDataAdapter(const char* srcPackPath, int languageKind) : m_worker(srcPackPath, languageKind) {}

    int Run() override { return m_worker.Run(); }

    const char* GetConfigFile() override { return Installed(m_worker.GetConfigFile()); }
    const char* GetDefUserFile() override { return Installed(m_worker.GetDefUserFile()); }
    // Returns the adapter itself and not the manager, so the pointer is valid only as long as the
    // adapter lives. Null tells the controller that there is no catalogue to ask.
    IOLVehicleTypeCatalogue* GetVTInfo() override { return m_worker.GetVTInfoMgr() != nullptr ? this : nullptr; }

    int GetSkinPackCnt() override { return m_worker.GetSkinPackCnt(); }
    int GetSkinPackAt(int index, Obd2Core::tagDataPack_t* pack) override { return m_worker.GetSkinPackAt(index, pack); }
    int GetVIUnitPackCnt() override { return m_worker.GetVIUnitPackCnt(); }
    int GetVIUnitPackAt(int index, Obd2Core::tagDataPack_t* pack) override { return m_worker.GetVIUnitPackAt(index, pack); }
    int GetDiagUnitPackCnt() override { return m_worker.GetDiagUnitPackCnt(); }
    int GetDiagUnitPackAt(int index, Obd2Core::tagDataPack_t* pack) override { return m_worker.GetDiagUnitPackAt(index, pack); }
    int GetWarnUnitPackCnt() override { return m_worker.GetWarnUnitPackCnt(); }
    int GetWarnUnitPackAt(int index, Obd2Core::tagDataPack_t* pack) override { return m_worker.GetWarnUnitPackAt(index, pack); }

    // The manager is checked in each catalogue call, even though GetVTInfo has already done so,
    // because a caller may hold the interface from elsewhere or from earlier. The -1 keeps a
    // missing catalogue apart from a count of 0.
    int GetBrandCnt() override { return Cat() ? Cat()->GetBrandCnt() : -1; }
    int GetBrandAtIdx(int index, tagOLVehicleTypeInfo_t* out) override { return Cat() ? Cat()->GetBrandAtIdx(index, out) : -1; }
    // The interface carries ids as int, the catalogue as uint32_t. The cast keeps the bits, so an
    // id of -1 is looked up as 4294967295 and is not refused here.
    int GetBrandById(int id, tagOLVehicleTypeInfo_t* out) override { return Cat() ? Cat()->GetBrandById(static_cast<uint32_t>(id), out) : -1; }
    int GetGroupCntByBrandId(int id) override { return Cat() ? Cat()->GetGroupCntByBrandId(static_cast<uint32_t>(id)) : -1; }
    int GetGroupAtIdx(int id, int index, tagOLVehicleTypeInfo_t* out) override
    {
        return Cat() ? Cat()->GetGroupAtIdx(static_cast<uint32_t>(id), index, out) : -1;
    }
    int GetGroupById(int id, tagOLVehicleTypeInfo_t* out) override { return Cat() ? Cat()->GetGroupById(static_cast<uint32_t>(id), out) : -1; }
    int GetTypeCntByGroupId(int id) override { return Cat() ? Cat()->GetTypeCntByGroupId(static_cast<uint32_t>(id)) : -1; }
    int GetTypeAtIdx(int id, int index, tagOLVehicleTypeInfo_t* out) override
    {
        return Cat() ? Cat()->GetTypeAtIdx(static_cast<uint32_t>(id), index, out) : -1;
    }
    int GetTypeById(int id, tagOLVehicleTypeInfo_t* out) override { return Cat() ? Cat()->GetTypeById(static_cast<uint32_t>(id), out) : -1; }

    // Goes around the translations above: a caller sees the worker's own empty strings and its
    // manager directly.
    COLWorkerInitPackData& Worker() { return m_worker; }

private:
    // The controller reads "nothing installed" as null, the worker as "".
    static const char* Installed(const char* path) { return (path != nullptr && path[0] != '\0') ? path : nullptr; }
    const COLVTInfoMgr* Cat() const { return m_worker.GetVTInfoMgr(); }

    COLWorkerInitPackData m_worker;
};

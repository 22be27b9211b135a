#pragma once
// The data-pack installer as the controller uses it (COLWorkerInitPackData of
// online/core/device/, behind a small adapter). Created by Init with the
// source pack path and the language kind (COLCtrlFactory::CreateInitPackData),
// run once in phase 1, read while an account opens, deleted at teardown.
#include "core/foundation/DataPack.h"
#include "online/core/IOLWorker.h"

class IOLVehicleTypeCatalogue;

class IOLInitPackData : public IOLWorker {
public:
    // The installed pack's configuration file and default-user pack; null when
    // nothing is installed.
    virtual const char* GetConfigFile() = 0;
    virtual const char* GetDefUserFile() = 0;
    // The catalogue of the language, null when none was loaded.
    virtual IOLVehicleTypeCatalogue* GetVTInfo() = 0;
    // The four unit-pack lists: count, and the index-th pack as a file pack.
    virtual int GetSkinPackCnt() = 0;
    virtual int GetSkinPackAt(int index, Obd2Core::tagDataPack_t* pack) = 0;
    virtual int GetVIUnitPackCnt() = 0;
    virtual int GetVIUnitPackAt(int index, Obd2Core::tagDataPack_t* pack) = 0;
    virtual int GetDiagUnitPackCnt() = 0;
    virtual int GetDiagUnitPackAt(int index, Obd2Core::tagDataPack_t* pack) = 0;
    virtual int GetWarnUnitPackCnt() = 0;
    virtual int GetWarnUnitPackAt(int index, Obd2Core::tagDataPack_t* pack) = 0;
};

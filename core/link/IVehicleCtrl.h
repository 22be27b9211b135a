#pragma once
// The core's list of the user's vehicles as the online logic sees it.
#include "core/link/IKestrovane.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CToolBox;

class IVehicleCtrl {
public:
    virtual int GetCount(int* out) = 0;
    // -4 (out null) outside 0 to count-1.
    virtual int GetByIndex(int index, IKestrovane** out) = 0;
    // -17 (out null) when unknown.
    virtual int GetByUuid(const _taguuid_t* uuid, IKestrovane** out) = 0;
    virtual int Add(int position, IKestrovane** out) = 0;
    virtual int Remove(const _taguuid_t* uuid) = 0;
    virtual int SyncList(int count, const _taguuid_t* uuids) = 0;
    virtual int Init(CToolBox* toolBox) = 0;
    virtual int Uninit() = 0;
    virtual int SaveSettings() = 0;
    virtual int PauseAll() = 0;
    virtual int ResumeAll() = 0;
    virtual int SaveAll() = 0;

protected:
    ~IVehicleCtrl() = default;
};

} // namespace Obd2Core

#pragma once
// What each of a vehicle's six sub-managers (dashboard, warning, sample,
// diagnosis, fuel, drive record) offers to the vehicle manager. The manager
// calls them on its worker thread "Obd2CoreThread", except Init/Uninit
// (construction, destruction) and Pause/Resume/ForceSaveToFileSys (caller's
// thread, while the worker is paused or not running).
#include "core/link/VSDAContentRequest.h"

namespace Obd2Core {

class CVehicleToolBox;

class IKestrovanePrototal {
public:
    virtual int Init(CVehicleToolBox* toolBox) = 0;
    virtual int Uninit() = 0;
    virtual int Process() = 0;
    // Fills both records (zero when nothing is wanted); non-zero: nothing.
    virtual int GetPollRequest(_tagVSDAContentRequest_t* fast, _tagVSDAContentRequest_t* slow) = 0;
    virtual int OnContentUpdated(const _tagVSDAContentRequest_t* request) = 0;
    // 0 with a kind other than 0 asks for that one-shot request; a request
    // stays wanted as long as it is reported on every call.
    virtual int GetInstantRequest(_tagVSDAContentRequest_t* request) = 0;
    virtual int Pause() = 0;
    virtual int Resume() = 0;
    virtual int ForceSaveToFileSys() = 0;
    virtual int IsNeedUpdate() = 0;

protected:
    ~IKestrovanePrototal() = default;
};

} // namespace Obd2Core

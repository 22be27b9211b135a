#pragma once
// Life-cycle protocol of every controller that the core's root object owns:
// configuration, unit controllers, vehicle list, drive-record and fuel controllers.

namespace Obd2Core {

class CToolBox;

class ICtrlProtocol {
public:
    virtual int Init(CToolBox* toolBox) = 0;
    virtual int Uninit() = 0;
    virtual int ForceSaveStaticInfo() = 0;
    virtual int Pause() = 0;
    virtual int Resume() = 0;
    virtual int ForceSaveToFileSys() = 0;

protected:
    // Controllers are deleted through their own class by their owner.
    ~ICtrlProtocol() = default;
};

} // namespace Obd2Core

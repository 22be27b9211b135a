#pragma once
// The open account's last downloaded fuel statistics: "sample.mgr" and the
// kept copy "sample.db" in "fuel/download/". Every operation, Tick included,
// runs under the controller's own recursive mutex.
#include "online/storage/CStoSearchSampleCache.h"
#include "online/storage/IOLCBSMgrSinkFuel.h"
#include "online/storage/IStoCtrl.h"

class CStoCtrlFuel final : public IOLCBSMgrSinkFuel, public IStoCtrl {
public:
    using tagSearchSampleParam_t = tagStoSearchSampleParam_t;
    using tagSearchSampleItem_t = tagStoSearchSampleItem_t;

    explicit CStoCtrlFuel(const char* userPath);
    ~CStoCtrlFuel();
    CStoCtrlFuel(const CStoCtrlFuel&) = delete;
    CStoCtrlFuel& operator=(const CStoCtrlFuel&) = delete;

    int SetSearchSampleRet(const _taguuid_t* vehicle, int beginTime, int endTime, int timeSpan, int searchTime,
                           const char* srcFile) override;
    int HasSearchSampleRet() override;
    const _taguuid_t* GetSearchSampleVehicle() override;
    int GetSearchSampleBeginTime() override;
    int GetSearchSampleEndTime() override;
    int GetSearchSampleTimeSpan() override;
    const char* GetSearchSampleFile() override;
    int GetSearchSampleTime() override;

    void Tick() override;
    void Pause() override;
    void Resume() override;

private:
    sysHandle m_hMutex;
    CStoSearchSampleCache m_sample;
};

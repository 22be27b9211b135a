#pragma once
// Replays a tour the adapter recorded by itself (its decoded mode-01 answers
// in file order) into a tour sample: a vehicle-state sample every 2 s and a
// derived sample every 6 s of record time, with the totals the live recorder
// keeps. Runs on "Obd2CoreThread" without the sample manager's lock.
#include <cstdint>

#include "core/link/driver/Obd2DeviceDefine.h"
#include "core/samples/CPSAssistToolAccSpeed.h"
#include "core/samples/CPSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolAccSpeed.h"
#include "core/samples/CVSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolDriveTime.h"
#include "core/samples/CVSAssistToolFuel.h"
#include "core/samples/CVSAssistToolHeartCarTime.h"
#include "core/samples/CVSAssistToolIdleTime.h"
#include "core/samples/CVSAssistToolUrgentAccCnt.h"
#include "core/samples/CVSAssistToolUrgentDecCnt.h"
#include "core/link/VSDAContentRequest.h"
#include "core/samples/VSSample.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CVehicleToolBox;
class CTourSample;

class CVSMDeviceTourBuilder {
public:
    static constexpr int64_t kVSSpanS = 2;
    static constexpr int64_t kApplySpanS = 6;

    CVSMDeviceTourBuilder(CVehicleToolBox* box, const char* sampleFolder);
    ~CVSMDeviceTourBuilder();
    CVSMDeviceTourBuilder(const CVSMDeviceTourBuilder&) = delete;
    CVSMDeviceTourBuilder& operator=(const CVSMDeviceTourBuilder&) = delete;

    // The tour with its one reference, or null when the records hold no tour
    // (fewer than 10 s, or no vehicle-state sample).
    CTourSample* Build(int count, const tagObd2DeviceValue_t* values);

private:
    void Begin(int count, const tagObd2DeviceValue_t* values);
    void Feed(const tagObd2DeviceValue_t& rec);
    CTourSample* End();
    void WriteApply(uint64_t timeMs);

    CVehicleToolBox* m_pBox;
    char m_szFolder[SYS_MAX_PATH];
    CTourSample* m_pTour = nullptr;
    uint8_t m_ucFile[kVSDAPidBitmapSize] = {};
    uint8_t m_ucSeen[kVSDAPidBitmapSize] = {};
    tagVSSample_t m_acc;
    int64_t m_i64LastVS = -1;
    int64_t m_i64LastApply = -1;

    CVSAssistToolDriveDistance m_vsDistance;
    CVSAssistToolDriveTime m_driveTime;
    CVSAssistToolIdleTime m_idleTime;
    CVSAssistToolHeartCarTime m_heartTime;
    CVSAssistToolUrgentAccCnt m_urgentAcc;
    CVSAssistToolUrgentDecCnt m_urgentDec;
    CVSAssistToolFuel m_fuel;
    CVSAssistToolAccSpeed m_vsAcc;
    // Kept like the live recorder's; the import has no positions to feed them.
    CPSAssistToolAccSpeed m_psAcc;
    CPSAssistToolDriveDistance m_psDistance;
};

} // namespace Obd2Core

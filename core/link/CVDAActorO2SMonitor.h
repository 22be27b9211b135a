#pragma once
// Oxygen-sensor monitoring tests (mode 05), legacy protocols only.
#include <cstdint>
#include <vector>

#include "core/link/CVDAActor.h"
#include "core/link/CVDAPidReader.h"
#include "core/link/driver/Obd2ResultDefine.h"

class CVDAActorO2SMonitor : public CVDAActor {
public:
    explicit CVDAActorO2SMonitor(Obd2Core::CConfigCtrl* config);
    ~CVDAActorO2SMonitor() override;

    int Start() override;
    int Stop() override;
    int Execute() override;

    // Takes over a copy of the sensor's reader (given at each initialisation).
    void SetSensorReader(CVDAPidReader* reader);
    int GetCount() const;
    int GetSensorNo(int index) const;
    int GetValueCount(int sensorNo) const;
    // -4 for an unknown sensor number or test position.
    int GetValue(int sensorNo, int position, uint8_t* testId, tagObd2O2TestValue_t* value) const;
    // The reads of the last Execute the car did not answer: a sensor's list
    // of tests, or a test it listed (such a test is left out, never a 0).
    int GetMissedCount() const;

private:
    struct tagTest_t {
        uint8_t ucTestId;
        tagObd2O2TestValue_t value;
    };
    struct tagSensor_t {
        int32_t nSensorNo;
        std::vector<tagTest_t> tests;
    };
    const tagSensor_t* FindSensor(int sensorNo) const;

    CVDAPidReader* m_pSensorReader;
    std::vector<tagSensor_t> m_sensors;
    int32_t m_nStarted;
    int32_t m_nMissed = 0;
};

#pragma once
// Live mode-01 values: reads the requested PIDs that are due and keeps the
// latest value of each in the value table.
#include <cstdint>

#include "core/link/CVDAActorPidTable.h"

class CVDAActorSensor : public CVDAActorPidTable {
public:
    explicit CVDAActorSensor(Obd2Core::CConfigCtrl* config);
    ~CVDAActorSensor() override;

    int Start() override;
    int Stop() override;
    int Execute() override;

    // The PID bitmap of the next mode-01 request (ignored while not started).
    void SetRequest(const uint8_t bitmap[CVDAPidReader::kBitmapSize]);
    // Every PID requested (and read or not due) since the actor started.
    void GetRequestedPids(uint8_t out[CVDAPidReader::kBitmapSize]) const;
    // A full copy of the reader for the freeze-frame and oxygen-sensor
    // actors (the caller owns it); null while not started.
    CVDAPidReader* CloneReader() const;
    int IsStarted() const;

private:
    uint8_t m_requested[CVDAPidReader::kBitmapSize];
};

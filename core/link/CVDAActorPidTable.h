#pragma once
// Common part of the actors that read a table of PID values with a reader of
// their own (live values, service 1; the freeze frame, service 2): the
// reader's start and stop and the getters of its supported PIDs and values.
#include <cstdint>

#include "core/link/CVDAActor.h"
#include "core/link/CVDAPidReader.h"

class CVDAActorPidTable : public CVDAActor {
public:
    ~CVDAActorPidTable() override;

    // ORs the supported PIDs into out; out unchanged while not started.
    void GetSupportedPids(uint8_t out[CVDAPidReader::kBitmapSize]) const;
    // The latest values; all zero while not started.
    void GetValues(tagVSDAValues_t* out) const;

protected:
    CVDAActorPidTable(Obd2Core::CConfigCtrl* config, uint32_t service);

    // Creates the reader when there is none and starts it. A reader that
    // fails to start is freed and its error returned; -1 without memory.
    // Called under the mutex.
    int StartReader();
    // Stops and frees the reader. Called under the mutex.
    void StopReader();

    CVDAPidReader* m_pReader;
    int32_t m_nStarted;

private:
    uint32_t m_uiService;
};

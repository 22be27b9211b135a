#pragma once
// Callback of a diagnosis check: mode units (with the core's stage text, only
// valid during the call), trace units, then the end with the report id (null
// when the job left no report).
#include "systemlib/system/systemapi.h"

class IOLIFDiagSink {
public:
    virtual void OnCheckModeUnitBegin(const char16_t* stage) = 0;
    virtual void OnCheckModeUnitStep(const char16_t* stage, int percent) = 0;
    virtual void OnCheckTraceUnitBegin() = 0;
    virtual void OnCheckTraceUnitStep() = 0;
    virtual void OnCheckUnitFinished(int result, const _taguuid_t* reportId) = 0;

protected:
    ~IOLIFDiagSink() = default;
};

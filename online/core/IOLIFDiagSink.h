#pragma once
// Callback of a diagnosis check: mode units, trace units, then the end with
// the report id.
#include "systemlib/system/systemapi.h"

class IOLIFDiagSink {
public:
    virtual void OnCheckModeUnitBegin(int value) = 0;
    virtual void OnCheckModeUnitStep(int value1, int value2) = 0;
    virtual void OnCheckTraceUnitBegin(int value) = 0;
    virtual void OnCheckTraceUnitStep(int value1, int value2) = 0;
    virtual void OnCheckUnitFinished(int result, const _taguuid_t* reportId) = 0;

protected:
    ~IOLIFDiagSink() = default;
};

#pragma once
// IOLIFContinuousStatSink over its C record; it leaves the registry after OnFinished.
#include "online/core/IOLIFContinuousStatSink.h"
#include "online/core/OLIFMonitorRecords.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/core/api/COLSinkWrapperMgr.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "online/core/api/OLSinkCall.h"

class COLContinuousStatSinkWrapper final : public IOLIFContinuousStatSink, public COLSinkWrapperBase {
public:
    explicit COLContinuousStatSinkWrapper(const tagOLIFContinuousStatSink_t* record) : m_record(*record) {}

    // Deletes this wrapper: nothing may touch it afterwards.
    void OnFinished(int result, int timeSpan, const tagOLMonitorValueSamples_t* samples) override
    {
        OLSinkCall(m_record.context, m_record.OnFinished, result, timeSpan, samples);
        OLRemoveSinkWrapper(GetWrapperID());
    }

private:
    tagOLIFContinuousStatSink_t m_record;
};

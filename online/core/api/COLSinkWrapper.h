#pragma once
// IOLIFSink over a tagOLIFSink_t; it leaves the registry after OnFinished.
#include "online/core/IOLIFSink.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/core/api/COLSinkWrapperMgr.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "online/core/api/OLSinkCall.h"

class COLSinkWrapper final : public IOLIFSink, public COLSinkWrapperBase {
public:
    explicit COLSinkWrapper(const tagOLIFSink_t* record) : m_record(*record) {}

    // Deletes this wrapper: nothing may touch it afterwards.
    void OnFinished(int result) override
    {
        OLSinkCall(m_record.context, m_record.OnFinished, result);
        OLRemoveSinkWrapper(GetWrapperID());
    }
    void OnStep(int value1, int value2) override { OLSinkCall(m_record.context, m_record.OnStep, value1, value2); }

private:
    tagOLIFSink_t m_record;
};

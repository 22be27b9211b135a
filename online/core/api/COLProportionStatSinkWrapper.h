#pragma once
// IOLIFProportionStatSink over its C record; it leaves the registry after OnFinished.
#include "online/core/IOLIFProportionStatSink.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/core/api/COLSinkWrapperMgr.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "online/core/api/OLSinkCall.h"

class COLProportionStatSinkWrapper final : public IOLIFProportionStatSink, public COLSinkWrapperBase {
public:
    explicit COLProportionStatSinkWrapper(const tagOLIFProportionStatSink_t* record) : m_record(*record) {}

    // Deletes this wrapper: nothing may touch it afterwards.
    void OnFinished(int result, int count, const int* ratios) override
    {
        OLSinkCall(m_record.context, m_record.OnFinished, result, count, ratios);
        OLRemoveSinkWrapper(GetWrapperID());
    }

private:
    tagOLIFProportionStatSink_t m_record;
};

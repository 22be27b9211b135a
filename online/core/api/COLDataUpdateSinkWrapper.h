#pragma once
// IOLIFDataUpdateSink over its C record; the flat function that ends the
// monitoring removes it.
#include "online/core/IOLIFDataUpdateSink.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "online/core/api/OLSinkCall.h"

class COLDataUpdateSinkWrapper final : public IOLIFDataUpdateSink, public COLSinkWrapperBase {
public:
    explicit COLDataUpdateSinkWrapper(const tagOLIFDataUpdateSink_t* record) : m_record(*record) {}

    void OnUpdated() override { OLSinkCall(m_record.context, m_record.OnUpdated); }

private:
    tagOLIFDataUpdateSink_t m_record;
};

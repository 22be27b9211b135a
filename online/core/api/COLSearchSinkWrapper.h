#pragma once
// IOLIFSearchSink over its C record. It stays registered after OnFinished
// (pictures may still arrive); the flat function that ends the search or
// download removes it.
#include "online/core/IOLIFSearchSink.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "online/core/api/OLSinkCall.h"

class COLSearchSinkWrapper final : public IOLIFSearchSink, public COLSinkWrapperBase {
public:
    explicit COLSearchSinkWrapper(const tagOLIFSearchSink_t* record) : m_record(*record) {}

    void OnFinished(int result) override { OLSinkCall(m_record.context, m_record.OnFinished, result); }
    void OnPicUpdate(int index, int allFinished) override
    {
        OLSinkCall(m_record.context, m_record.OnPicUpdate, index, allFinished);
    }

private:
    tagOLIFSearchSink_t m_record;
};

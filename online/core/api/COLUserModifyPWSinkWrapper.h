#pragma once
// IOLIFUserModifyPWSink over its C record; it leaves the registry after OnFinished.
#include "online/core/IOLIFUserModifyPWSink.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/core/api/COLSinkWrapperMgr.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "online/core/api/OLSinkCall.h"

class COLUserModifyPWSinkWrapper final : public IOLIFUserModifyPWSink, public COLSinkWrapperBase {
public:
    explicit COLUserModifyPWSinkWrapper(const tagOLIFUserModifyPWSink_t* record) : m_record(*record) {}

    // Deletes this wrapper: nothing may touch it afterwards.
    void OnFinished(int result) override
    {
        OLSinkCall(m_record.context, m_record.OnFinished, result);
        OLRemoveSinkWrapper(GetWrapperID());
    }

private:
    tagOLIFUserModifyPWSink_t m_record;
};

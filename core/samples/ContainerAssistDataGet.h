#pragma once
// The series adapters over a tour's sample containers: each reads sample i
// of its container and turns it into a series value with the kind's item
// descriptors (both times the sample's time in ms). No reference is taken:
// the container outlives the adapter.
#include <cstring>

#include "core/samples/ApplyItem.h"
#include "core/samples/ESItem.h"
#include "core/samples/IApplySampleContainer.h"
#include "core/samples/IAssistDataGet.h"
#include "core/samples/IESSampleContainer.h"
#include "core/samples/IPSSampleContainer.h"
#include "core/samples/IVSSampleContainer.h"
#include "core/samples/PSItem.h"
#include "core/samples/VSItem.h"

namespace Obd2Core {

// Families whose samples hold every value they announce.
template <class Sample>
int EverySampleHasItsValue(int, int, const Sample*)
{
    return 1;
}

template <class Container, class Sample, void (*Value)(int, int, const Sample*, tagMonitorValue_t*),
          int (*FoldKind)(int, int), int (*HasValue)(int, int, const Sample*) = EverySampleHasItsValue<Sample>>
class TContainerAssistDataGet : public IAssistDataGet {
public:
    explicit TContainerAssistDataGet(Container* container) : m_pContainer(container) {}
    virtual ~TContainerAssistDataGet() = default;

    int GetCount() override
    {
        int n = 0;
        if (m_pContainer != nullptr) {
            m_pContainer->GetCount(&n);
        }
        return n;
    }

    int GetIdxRangeInTime(int begin, int end, int* first, int* count) override
    {
        if (first == nullptr || count == nullptr) {
            return -4;
        }
        *first = 0;
        *count = 0;
        return m_pContainer != nullptr ? m_pContainer->GetIdxRangeInTime(begin, end, count, first) : 0;
    }

    int GetValue(int idx, int type, int sub, tagMonitorValueSample_t* out) override
    {
        if (out == nullptr) {
            return -4;
        }
        std::memset(out, 0, sizeof(*out));
        Sample s;
        std::memset(&s, 0, sizeof(s));
        // A sample without the item's value gives no point of the series.
        if (m_pContainer == nullptr || m_pContainer->GetSample(idx, &s) != 0 || HasValue(type, sub, &s) == 0) {
            return -1;
        }
        Value(type, sub, &s, &out->stValue);
        out->i64Begin = out->i64End = static_cast<int64_t>(s.u64Time);
        return 0;
    }

    int IsSupportItem(int type, int sub) override
    {
        int out = 0;
        if (m_pContainer != nullptr) {
            m_pContainer->IsSupportItem(type, sub, &out);
        }
        return out;
    }

    int GetValueKind(int type, int sub) override { return FoldKind(type, sub); }

private:
    Container* m_pContainer;
};

using CESContainerAssistDataGet =
    TContainerAssistDataGet<IESSampleContainer, tagESSample_t, ESItemGetValue, ESItemGetSampleValueKind>;
using CPSContainerAssistDataGet =
    TContainerAssistDataGet<IPSSampleContainer, tagPSSample_t, PSItemGetValue, PSItemGetSampleValueKind>;
using CVSContainerAssistDataGet =
    TContainerAssistDataGet<IVSSampleContainer, tagVSSample_t, VSItemGetValue, VSItemGetSampleValueKind, VSItemHasValue>;
using CApplyContainerAssistDataGet =
    TContainerAssistDataGet<IApplySampleContainer, tagApplySample_t, ApplyItemGetValue, ApplyItemGetSampleValueKind>;

} // namespace Obd2Core

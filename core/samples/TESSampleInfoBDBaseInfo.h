#pragma once
// Stored body of the phone-sensor store. Its one stored section class reads a
// section of any kind number and writes it with kind number 0.
#include <new>

#include "core/samples/CESSampleInfo.h"
#include "core/samples/CESSampleInfoSection.h"
#include "core/samples/TVSMDivSection.h"
#include "core/samples/TVSMSampleInfoBDBaseInfo.h"

namespace Obd2Core {

template <uint32_t Order>
using TESSampleInfoBDDivHead = TVSMSampleDivHead<Order, tagESBDDivSampleBaseInfo_t>;
template <uint32_t Order>
using TESSampleInfoBDDivBaseInfo = TVSMSampleDivBaseInfo<Order, tagESBDDivSample_t>;
template <uint32_t Order>
using TESSampleInfoBDSection = TVSMDivSection<Order, CESSampleInfoSection>;

template <uint32_t Order>
class TESSampleInfoBDBaseInfo : public TVSMSampleInfoBDBaseInfo<Order, CESSampleInfo> {
public:
    using typename TVSMSampleInfoBDBaseInfo<Order, CESSampleInfo>::DivSection;

    DivSection* CreateDivSection(int kind) override
    {
        (void)kind;
        return new (std::nothrow) TESSampleInfoBDSection<Order>();
    }
};

} // namespace Obd2Core

/*
 * Maps the kind number of a stored position section to a new object of the class that reads and
 * writes that kind, for the base body to use.
 */
#pragma once
// Stored body of the position store: network-fix sections (kind 1) and
// satellite-fix sections (kind 2); any other kind number refuses the body.
#include <new>

#include "core/samples/CPSSampleInfo.h"
#include "core/samples/CPSSampleInfoSectionGPS.h"
#include "core/samples/CPSSampleInfoSectionNet.h"
#include "core/samples/TVSMDivSection.h"
#include "core/samples/TVSMSampleInfoBDBaseInfo.h"

namespace Obd2Core {

template <uint32_t Order>
using TPSSampleInfoBDDivNetHead = TVSMSampleDivHead<Order, tagPSBDDivNetSampleBaseInfo_t>;
template <uint32_t Order>
using TPSSampleInfoBDDivNetBaseInfo = TVSMSampleDivBaseInfo<Order, tagPSBDDivNetSample_t>;
template <uint32_t Order>
using TPSSampleInfoBDSectionNet = TVSMDivSection<Order, CPSSampleInfoSectionNet>;
template <uint32_t Order>
using TPSSampleInfoBDDivGPSHead = TVSMSampleDivHead<Order, tagPSBDDivGPSSampleBaseInfo_t>;
template <uint32_t Order>
using TPSSampleInfoBDDivGPSBaseInfo = TVSMSampleDivBaseInfo<Order, tagPSBDDivGPSSample_t>;
// Head and delta types come from CPSSampleInfoSectionGPS itself, not from the two aliases above,
// which must be kept in step by hand.
template <uint32_t Order>
using TPSSampleInfoBDSectionGPS = TVSMDivSection<Order, CPSSampleInfoSectionGPS>;

template <uint32_t Order>
class TPSSampleInfoBDBaseInfo : public TVSMSampleInfoBDBaseInfo<Order, CPSSampleInfo> {
public:
    using typename TVSMSampleInfoBDBaseInfo<Order, CPSSampleInfo>::DivSection;

    // Nothing here keeps the new section, so releasing it falls to the caller; null means an
    // unknown kind or no memory.
    DivSection* CreateDivSection(int kind) override
    {
        if (kind == 1) {
            return new (std::nothrow) TPSSampleInfoBDSectionNet<Order>();
        }
        // A new kind needs its own branch here, with the number its section class has as kKind.
        if (kind == 2) {
            return new (std::nothrow) TPSSampleInfoBDSectionGPS<Order>();
        }
        return nullptr;
    }
};

} // namespace Obd2Core

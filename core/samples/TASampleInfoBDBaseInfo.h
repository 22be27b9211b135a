/*
 * Picks, by kind number, the section class that handles a stored section of derived samples; the
 * byte work is left to that class and the base body.
 */
#pragma once
// Stored body of the derived-sample store: idle sections (kind 1) and drive
// sections (kind 2); any other kind number refuses the body.
#include <new>

#include "core/samples/CASampleInfo.h"
#include "core/samples/CASampleInfoSectionDrive.h"
#include "core/samples/CASampleInfoSectionIdle.h"
#include "core/samples/TVSMDivSection.h"
#include "core/samples/TVSMSampleInfoBDBaseInfo.h"

namespace Obd2Core {

template <uint32_t Order>
using TASampleInfoBDDivIdleHead = TVSMSampleDivHead<Order, tagABDDivSampleBaseInfo_t>;
template <uint32_t Order>
using TASampleInfoBDDivIdleBaseInfo = TVSMSampleDivBaseInfo<Order, tagABDDivIdleSample_t>;
// The stored layout follows the record types named inside CASampleInfoSectionIdle, so changing the
// head and base-info aliases alone does not alter it.
template <uint32_t Order>
using TASampleInfoBDSectionIdle = TVSMDivSection<Order, CASampleInfoSectionIdle>;
template <uint32_t Order>
using TASampleInfoBDDivDriveHead = TVSMSampleDivHead<Order, tagABDDivDriveSampleBaseInfo_t>;
template <uint32_t Order>
using TASampleInfoBDDivDriveBaseInfo = TVSMSampleDivBaseInfo<Order, tagABDDivDriveSample_t>;
template <uint32_t Order>
using TASampleInfoBDSectionDrive = TVSMDivSection<Order, CASampleInfoSectionDrive>;

template <uint32_t Order>
class TASampleInfoBDBaseInfo : public TVSMSampleInfoBDBaseInfo<Order, CASampleInfo> {
public:
    using typename TVSMSampleInfoBDBaseInfo<Order, CASampleInfo>::DivSection;

    DivSection* CreateDivSection(int kind) override
    {
        // Must agree with the section class's kKind, which is the number its Write stores.
        if (kind == 1) {
            return new (std::nothrow) TASampleInfoBDSectionIdle<Order>();
        }
        if (kind == 2) {
            return new (std::nothrow) TASampleInfoBDSectionDrive<Order>();
        }
        // A failed allocation above gives null too, so callers cannot tell it from an unknown
        // kind.
        return nullptr;
    }
};

} // namespace Obd2Core

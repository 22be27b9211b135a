/*
 * Supplies the position-specific choices the generic sample store asks for: which section class
 * holds a fix kind, and how a sample's support bytes are merged into a bitmap.
 */
#include "core/samples/CPSSampleInfo.h"

#include <new>

#include "core/foundation/CommonTools.h"
#include "core/samples/CPSSampleInfoSectionGPS.h"
#include "core/samples/CPSSampleInfoSectionNet.h"

namespace Obd2Core {

CPSSampleInfo::SectionBase* CPSSampleInfo::CreateSection(int kind)
{
    if (kind == 1) {
        // An allocation that fails yields null just as an unknown kind does, so a null result has
        // two possible causes.
        return new (std::nothrow) CPSSampleInfoSectionNet();
    }
    if (kind == 2) {
        return new (std::nothrow) CPSSampleInfoSectionGPS();
    }
    return nullptr;
}

CPSSampleInfo::SectionBase* CPSSampleInfo::CreateSectionFor(const tagPSSample_t& sample)
{
    return CreateSection(sample.iFixKind);
}

int CPSSampleInfo::ItemToBit(int kind, int sub) const
{
    (void)sub;
    return kind;
}

void CPSSampleInfo::MergeSupport(uint8_t* bitmap, const tagPSSample_t& sample) const
{
    MergePidSupportBits(sample.ucSupport, bitmap, sizeof(sample.ucSupport));
}

int CPSSampleInfo::SubCount(int kind) const
{
    (void)kind;
    return 1;
}

} // namespace Obd2Core

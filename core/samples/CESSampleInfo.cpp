/*
 * Supplies the sample store with its phone-sensor parts: new sections, support bit numbers and the
 * merging of support bitmaps.
 */
#include "core/samples/CESSampleInfo.h"

#include <new>

#include "core/foundation/CommonTools.h"
#include "core/samples/CESSampleInfoSection.h"

namespace Obd2Core {

CESSampleInfo::SectionBase* CESSampleInfo::CreateSection(int kind)
{
    (void)kind;
    // Gives null when memory runs out, so the result needs a check before use.
    return new (std::nothrow) CESSampleInfoSection();
}

CESSampleInfo::SectionBase* CESSampleInfo::CreateSectionFor(const tagESSample_t& sample)
{
    (void)sample;
    return new (std::nothrow) CESSampleInfoSection();
}

int CESSampleInfo::ItemToBit(int kind, int sub) const
{
    (void)sub;
    return kind;
}

void CESSampleInfo::MergeSupport(uint8_t* bitmap, const tagESSample_t& sample) const
{
    // The length is that of the sample's bitmap, so the target must be at least as long.
    MergePidSupportBits(sample.ucSupport, bitmap, sizeof(sample.ucSupport));
}

int CESSampleInfo::SubCount(int kind) const
{
    (void)kind;
    return 1;
}

} // namespace Obd2Core

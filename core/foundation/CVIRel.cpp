/*
 * Looks up a meter item's title by id, passing on only negative lookup results.
 */
#include "core/foundation/CVIRel.h"

#include "core/foundation/ConfigTextLookup.h"

namespace Obd2Core {

int CVIRel::GetTitle(int n, char16_t* out)
{
    int r = ConfigLookupText(m_pStringFile, m_hMutex, "VIRel", out, kConfigTextUnits, "Title_%d", n);
    return r < 0 ? r : 0;
}

} // namespace Obd2Core

/*
 * Fetches a warning item's title by id, turning every non-negative lookup result into 0.
 */
#include "core/foundation/CWarningRel.h"

#include "core/foundation/ConfigTextLookup.h"

namespace Obd2Core {

int CWarningRel::GetTitle(int n, char16_t* out)
{
    int r = ConfigLookupText(m_pStringFile, m_hMutex, "WarningRel", out, kConfigTextUnits, "Title_%d", n);
    return r < 0 ? r : 0;
}

} // namespace Obd2Core

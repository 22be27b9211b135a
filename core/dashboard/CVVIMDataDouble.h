/*
 * Binds the shared statistics template to CVVIMTypeDouble for real-valued meters.
 */
#pragma once
#include "core/dashboard/TVVIMData.h"

namespace Obd2Core {

class CVVIMDataDouble : public TVVIMData<CVVIMTypeDouble> {};

} // namespace Obd2Core

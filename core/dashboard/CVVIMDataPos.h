/*
 * Binds the shared statistics template to CVVIMTypePos for point-valued meters.
 */
#pragma once
#include "core/dashboard/TVVIMData.h"

namespace Obd2Core {

class CVVIMDataPos : public TVVIMData<CVVIMTypePos> {};

} // namespace Obd2Core

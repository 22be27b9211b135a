/*
 * Binds the shared statistics template to CVVIMTypeInt for integer, enum and time meters.
 */
#pragma once
#include "core/dashboard/TVVIMData.h"

namespace Obd2Core {

class CVVIMDataInt : public TVVIMData<CVVIMTypeInt> {};

} // namespace Obd2Core

/*
 * Service number 2 makes the inherited readers use three header bytes, not two.
 */
#include "core/link/driver/CObd2Mode2Access.h"

namespace obd2lib_qv305 {

CObd2Mode2Access::CObd2Mode2Access() { m_ucServiceNo = 2; }

CObd2Mode2Access::~CObd2Mode2Access() = default;

}  // namespace obd2lib_qv305

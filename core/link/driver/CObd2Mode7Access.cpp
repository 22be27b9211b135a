/*
 * Sets 7 after the base constructor has run, replacing any number stored there.
 */
#include "core/link/driver/CObd2Mode7Access.h"

namespace obd2lib_qv305 {

CObd2Mode7Access::CObd2Mode7Access() { m_ucServiceNo = 7; }

CObd2Mode7Access::~CObd2Mode7Access() = default;

}  // namespace obd2lib_qv305

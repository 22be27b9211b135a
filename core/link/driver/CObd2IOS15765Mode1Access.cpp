/*
 * Sets the service number to 1 once the base constructor has run.
 */
#include "core/link/driver/CObd2IOS15765Mode1Access.h"

namespace obd2lib_qv305 {

CObd2IOS15765Mode1Access::CObd2IOS15765Mode1Access() { m_ucServiceNo = 1; }

CObd2IOS15765Mode1Access::~CObd2IOS15765Mode1Access() = default;

}  // namespace obd2lib_qv305

/*
 * Sets the service number to 2 after the base part is constructed.
 */
#include "core/link/driver/CObd2IOS15765Mode2Access.h"

namespace obd2lib_qv305 {

CObd2IOS15765Mode2Access::CObd2IOS15765Mode2Access() { m_ucServiceNo = 2; }

CObd2IOS15765Mode2Access::~CObd2IOS15765Mode2Access() = default;

}  // namespace obd2lib_qv305

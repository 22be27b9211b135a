/*
 * Reuses the inherited code reader and decoder, with service number 7 replacing the base's 3.
 */
#include "core/link/driver/CObd2IOS15765Mode7Access.h"

namespace obd2lib_qv305 {

CObd2IOS15765Mode7Access::CObd2IOS15765Mode7Access() { m_ucServiceNo = 7; }

CObd2IOS15765Mode7Access::~CObd2IOS15765Mode7Access() = default;

}  // namespace obd2lib_qv305

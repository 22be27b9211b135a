/*
 * Marks and reads field bits through the core's support-bit helpers.
 */
#include "online/core/device/OLPosValidBits.h"

#include "core/foundation/CommonTools.h"

int OLPosSetValidBit(uint8_t* bitmap, int n)
{
    if (n < 1 || n > 254) {
        return -4;
    }
    if (bitmap == nullptr) {
        return 0;
    }
    return Obd2Core::SetPidSupportBit(bitmap, n);
}

int OLPosValidBitValue(const uint8_t* bitmap, int n)
{
    if (bitmap == nullptr || Obd2Core::IsPidSupportBit(bitmap, n) == 0) {
        return 0;
    }
    // Field 10 sits in byte 1 and gives 0x80 >> 1 = 0x40.
    return 0x80 >> ((n - 1) % 8);
}

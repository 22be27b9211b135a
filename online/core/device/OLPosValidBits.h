#pragma once
// The valid-field bits of a phone position record. The facade marks field t
// (1 to 254) with OLSetPosValidBit, most significant bit first: byte (t-1)/8,
// bit value 0x80 >> ((t-1) % 8) -- the order of the core's support bitmaps.
// The position channel reads them back with the same helper, so writer and
// reader cannot disagree on the order.
#include <cstdint>

// 0; -4 for n outside 1 to 254 (nothing changed); a null bitmap does nothing
// and answers 0.
int OLPosSetValidBit(uint8_t* bitmap, int n);

// The bit's value within its byte (0x80 >> ((n-1) % 8)) when field n is
// marked, else 0; 0 also for a null bitmap or n outside 1 to 254.
int OLPosValidBitValue(const uint8_t* bitmap, int n);

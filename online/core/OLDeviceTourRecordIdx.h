#pragma once
// A tour file the maker's adapter recorded by itself, as the screens get it
// from a tour-file session. Zero-fill before use; the name is zero-terminated.
#include <cstdint>

struct tagOLDeviceTourRecordIdx_t {
    int32_t fileId;       // 1, 2, 3 ... in the order of the adapter's list
    char name[256];
    uint32_t size;        // bytes
    uint32_t firstNumber; // the adapter's own numbers; the list is ordered by the first
    uint32_t secondNumber;
};
static_assert(sizeof(tagOLDeviceTourRecordIdx_t) == 272);

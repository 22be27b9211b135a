#pragma once
// One file of the data-channel log as the screens list it: the log session it
// belongs to and the time and size taken from the file itself. Zero-fill
// before use; compared byte for byte.
#include <cstdint>

#include "systemlib/system/systemapi.h"

struct tagOLDataChunnelLogRecord_t {
    _taguuid_t session;
    int32_t time;  // seconds since 1970, from the file name
    int32_t size;  // bytes
};
static_assert(sizeof(tagOLDataChunnelLogRecord_t) == 24);

#pragma once
// A notification as the screens receive it: the stored notification with the
// full path of each stored picture instead of the picture's name.
#include <cstdint>

#include "online/core/OLNotifyRecord.h"

struct tagOLIFNotify_t {
    uint32_t id;
    int32_t time;            // seconds since 1970
    char16_t title[32];
    char16_t text[512];
    int32_t readed;          // nonzero: read
    int32_t picCount;
    char** picturePaths;     // picCount entries of 512 bytes; empty when that picture is not stored
};
static_assert(sizeof(tagOLIFNotify_t) == 1112);

// Zeroes out, copies id, time, read flag, the texts (terminated) and the
// picture count, and gives every picture a zeroed 512-byte entry holding the
// path of the same index where paths and that entry exist. 0; -4 for a null
// record; -1 out of memory (out then holds no pictures).
int OLNotifyFromSto(const tagOLNotify_t* stored, const char* const* paths, tagOLIFNotify_t* out);
// Frees every path entry and the list, then zeroes the record. Null is fine.
void OLFreeNotify(tagOLIFNotify_t* notify);

#pragma once
// A notification as the online logic hands it to the account storage and
// reads it back (1112 bytes). The picture names are an array of picCount
// 64-unit buffers; on the way out of the storage the array is new[]-allocated
// for the caller, who frees it with OLFreeNotifyPictures.
#include <cstdint>

struct tagOLNotify_t {
    uint32_t id;
    uint32_t time;              // seconds since 1970
    char16_t title[32];
    char16_t text[512];
    int32_t readed;             // 1 read
    int32_t picCount;
    char16_t (*pictures)[64];
};
static_assert(sizeof(tagOLNotify_t) == 1112);

inline void OLFreeNotifyPictures(tagOLNotify_t* notify)
{
    if (notify != nullptr) {
        delete[] notify->pictures;
        notify->pictures = nullptr;
        notify->picCount = 0;
    }
}

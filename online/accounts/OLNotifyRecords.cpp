/*
 * Converts a stored notification into the screens' record and releases it again. The picture list
 * is built aside and attached last, so a failed conversion leaves nothing to free.
 */
#include "online/accounts/OLNotifyRecords.h"

#include <cstring>
#include <new>

namespace {

// Both arrays must have the same length N, or the call does not compile. A 32-unit title keeps at
// most 31 units.
template <size_t N>
void CopyText(char16_t (&dst)[N], const char16_t (&src)[N])
{
    std::memcpy(dst, src, sizeof(dst));
    dst[N - 1] = 0;
}

}  // namespace

int OLNotifyFromSto(const tagOLNotify_t* stored, const char* const* paths, tagOLIFNotify_t* out)
{
    if (stored == nullptr || out == nullptr) {
        return -4;
    }
    // Old paths in out are overwritten, not freed; release a used record with OLFreeNotify first.
    std::memset(out, 0, sizeof(*out));
    out->id = stored->id;
    out->time = static_cast<int32_t>(stored->time);
    out->readed = stored->readed;
    CopyText(out->title, stored->title);
    CopyText(out->text, stored->text);
    int count = stored->picCount > 0 ? stored->picCount : 0;
    if (count == 0) {
        return 0;
    }
    char** list = new (std::nothrow) char*[static_cast<size_t>(count)]();
    if (list == nullptr) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        list[i] = new (std::nothrow) char[512]();
        if (list[i] == nullptr) {
            for (int j = 0; j < i; ++j) {
                delete[] list[j];
            }
            delete[] list;
            return -1;
        }
        if (paths != nullptr && paths[i] != nullptr) {
            // Copies at most 511 bytes; the zeroed last byte ends the string.
            std::strncpy(list[i], paths[i], 511);
        }
    }
    out->picCount = count;
    out->picturePaths = list;
    return 0;
}

void OLFreeNotify(tagOLIFNotify_t* notify)
{
    if (notify == nullptr) {
        return;
    }
    if (notify->picturePaths != nullptr) {
        for (int i = 0; i < notify->picCount; ++i) {
            delete[] notify->picturePaths[i];
        }
        delete[] notify->picturePaths;
    }
    // Clearing the pointer makes a second call harmless.
    std::memset(notify, 0, sizeof(*notify));
}

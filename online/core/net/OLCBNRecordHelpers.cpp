/*
 * Deep-copies and frees the records that own arrays (score status, service-provider group,
 * bulletin), and strips or wipes account records. A copy overwrites the destination's pointers
 * without freeing them, so a filled record must go through its free helper first, as
 * TOLCBNDeepRecord::Assign does. The copy helpers answer 0, -4 for a null argument or -1 without
 * memory; even after -1 the destination can go to its free helper.
 */
#include "online/core/net/OLCBNRecordHelpers.h"

#include <cstring>
#include <new>

#include "online/core/OLTextTools.h"

namespace {

// A fresh array of count copies, or null for an empty or missing source.
// *ok turns false when the memory could not be had.
template <class T>
T* CopyArray(const T* src, int32_t count, bool* ok)
{
    if (src == nullptr || count <= 0) {
        return nullptr;
    }
    T* out = new (std::nothrow) T[static_cast<size_t>(count)];
    if (out == nullptr) {
        *ok = false;
        return nullptr;
    }
    // Copies bytes only: a pointer inside T would end up shared with the source, so T must be a
    // plain record without owned memory.
    std::memcpy(static_cast<void*>(out), static_cast<const void*>(src), sizeof(T) * static_cast<size_t>(count));
    return out;
}

int32_t ArrayCount(const void* array, int32_t count) { return (array == nullptr || count < 0) ? 0 : count; }

int CopyStatus(const tagOLUserEncourageStatusInfo_t* src, tagOLUserEncourageStatusInfo_t* dst, bool cutTitles)
{
    dst->isUpLevel = src->isUpLevel;
    dst->level = src->level;
    dst->score = src->score;
    dst->driveDist = src->driveDist;
    dst->driveTime = src->driveTime;
    bool ok = true;
    int32_t count = ArrayCount(src->records, src->recordCount);
    dst->records = CopyArray(src->records, count, &ok);
    // The count follows the array: with 5 source records and no memory, dst gets null and 0, not
    // null and 5.
    dst->recordCount = dst->records != nullptr ? count : 0;
    if (cutTitles && dst->records != nullptr) {
        for (int32_t i = 0; i < count; ++i) {
            OLWcsCopyBounded(dst->records[i].title, 64, src->records[i].title, 64);
        }
    }
    return ok ? 0 : -1;
}

} // namespace

int OLCopyUserEncourageStatusInfo(const tagOLUserEncourageStatusInfo_t* src, tagOLUserEncourageStatusInfo_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return -4;
    }
    return CopyStatus(src, dst, false);
}

int OLConvertUserEncourageStatusInfo(const tagOLUserEncourageStatusInfo_t* src, tagOLUserEncourageStatusInfo_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return -4;
    }
    // Needs src and dst to be different records, because the clear comes before the copy reads
    // src.
    std::memset(dst, 0, sizeof(*dst));
    return CopyStatus(src, dst, true);
}

void OLFreeUserEncourageStatusInfo(tagOLUserEncourageStatusInfo_t* info)
{
    if (info == nullptr) {
        return;
    }
    delete[] info->records;
    // Leaves the array pointer null, so a second free does nothing; TOLCBNDeepRecord relies on it
    // when its destructor follows Free.
    std::memset(info, 0, sizeof(*info));
}

void OLClearUserEncourageStatusInfo(tagOLUserEncourageStatusInfo_t* info) { OLFreeUserEncourageStatusInfo(info); }

int OLCopyCBNSPGroup(const tagOLCBNSPGroup_t* src, tagOLCBNSPGroup_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return -4;
    }
    // Brings over the source's array pointers too; both must be replaced below, even when memory
    // runs out, or OLFreeCBNSPGroup would delete arrays the source still owns.
    std::memcpy(dst, src, sizeof(*dst));
    bool ok = true;
    int32_t hotlines = ArrayCount(src->hotlines, src->hotlineCount);
    int32_t members = ArrayCount(src->members, src->memberCount);
    dst->hotlines = CopyArray(src->hotlines, hotlines, &ok);
    dst->hotlineCount = dst->hotlines != nullptr ? hotlines : 0;
    dst->members = CopyArray(src->members, members, &ok);
    dst->memberCount = dst->members != nullptr ? members : 0;
    return ok ? 0 : -1;
}

void OLFreeCBNSPGroup(tagOLCBNSPGroup_t* group)
{
    if (group == nullptr) {
        return;
    }
    delete[] group->hotlines;
    delete[] group->members;
    std::memset(group, 0, sizeof(*group));
}

int OLCopyCBNBulletin(const tagOLCBNSPBulletin_t* src, tagOLCBNSPBulletin_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return -4;
    }
    dst->publishTime = src->publishTime;
    std::memcpy(dst->title, src->title, sizeof(dst->title));
    std::memcpy(dst->content, src->content, sizeof(dst->content));
    dst->pictureCount = 0;
    dst->pictures = nullptr;
    int32_t count = ArrayCount(src->pictures, src->pictureCount);
    if (count == 0) {
        return 0;
    }
    char16_t** list = new (std::nothrow) char16_t*[static_cast<size_t>(count)]();
    if (list == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < count; ++i) {
        list[i] = new (std::nothrow) char16_t[64];
        if (list[i] == nullptr) {
            // Undoes the earlier entries: a failure at i = 2 frees 0 and 1, then the list; dst
            // already holds null and 0.
            for (int32_t j = 0; j < i; ++j) {
                delete[] list[j];
            }
            delete[] list;
            return -1;
        }
        OLWcsCopyBounded(list[i], 64, src->pictures[i], 64);
    }
    dst->pictures = list;
    dst->pictureCount = count;
    return 0;
}

void OLFreeCBNBulletin(tagOLCBNSPBulletin_t* bulletin)
{
    if (bulletin == nullptr) {
        return;
    }
    if (bulletin->pictures != nullptr) {
        for (int32_t i = 0; i < bulletin->pictureCount; ++i) {
            delete[] bulletin->pictures[i];
        }
        delete[] bulletin->pictures;
    }
    // Title, content and publish time survive here; the other free helpers clear the whole record.
    bulletin->pictures = nullptr;
    bulletin->pictureCount = 0;
}

void OLCBNUserAccountWithoutPassword(const tagOLCBNUserAccount_t* src, tagOLCBNUserAccount_t* dst)
{
    if (dst == nullptr) {
        return;
    }
    // Whatever is not copied below stays zero, so a field added to the record is left out by
    // default.
    std::memset(dst, 0, sizeof(*dst));
    if (src != nullptr) {
        std::memcpy(dst->account, src->account, sizeof(dst->account));
    }
}

void OLWipeCBNUserAccount(tagOLCBNUserAccount_t* account)
{
    if (account == nullptr) {
        return;
    }
    // Volatile makes the compiler keep each write, where a plain memset just before the record
    // dies could be dropped as having no effect.
    volatile unsigned char* p = reinterpret_cast<volatile unsigned char*>(account);
    for (size_t i = 0; i < sizeof(*account); ++i) {
        p[i] = 0;
    }
}

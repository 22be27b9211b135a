/*
 * Converts service-provider records from their CBN form into the screens' form, adding local file
 * paths for logos, photos and pictures. Group and bulletin conversions allocate lists that belong
 * to the output record, to be released with OLFreeSPGroup and OLFreeSPBulletin. The session
 * functions only copy a record of the same type.
 */
#include "online/accounts/OLSPGroupRecords.h"

#include <cstring>
#include <new>

namespace {

// N is deduced from both arrays, so fields of different length do not compile. The last unit is
// overwritten with 0, which cuts a text that fills the whole field.
template <size_t N>
void CopyText(char16_t (&dst)[N], const char16_t (&src)[N])
{
    std::memcpy(dst, src, sizeof(dst));
    dst[N - 1] = 0;
}

// dst512 must have room for 512 bytes. A null src leaves it untouched, which means empty here
// because callers zero the target beforehand.
void CopyPath(char* dst512, const char* src)
{
    if (src != nullptr) {
        std::strncpy(dst512, src, 511);
        dst512[511] = 0;
    }
}

// A null array counts as empty whatever its count says, and a negative count becomes 0, so the
// result can be used as a size and loop limit.
template <class T>
int CountOf(const T* array, int32_t count)
{
    return array != nullptr && count > 0 ? count : 0;
}

// src and dst must be different records, because dst is zeroed before src is read. A null src
// gives a zeroed record. The copy is bytewise, so a pointer inside the record would be shared, not
// duplicated.
template <class TRecord>
void CopyWhole(const TRecord* src, TRecord* dst)
{
    if (dst == nullptr) {
        return;
    }
    std::memset(dst, 0, sizeof(*dst));
    if (src != nullptr) {
        std::memcpy(dst, src, sizeof(*dst));
    }
}

}  // namespace

void OLSPMemberFromCBN(const tagOLCBNSPMember_t* member, const char* photoPath, tagOLSPMember_t* out)
{
    if (out == nullptr) {
        return;
    }
    std::memset(out, 0, sizeof(*out));
    if (member == nullptr) {
        return;
    }
    CopyText(out->name, member->name);
    CopyText(out->phone, member->phone);
    CopyText(out->brief, member->desc);
    CopyPath(out->photoPath, photoPath);
}

// photoPaths, when given, needs one entry per member; single entries may be null. Earlier lists in
// out are overwritten without being freed.
int OLSPGroupFromCBN(const tagOLCBNSPGroup_t* group, const char* logoPath, const char* const* photoPaths,
                     tagOLSPGroup_t* out)
{
    if (group == nullptr || out == nullptr) {
        return -4;
    }
    std::memset(out, 0, sizeof(*out));
    out->providerId = static_cast<uint32_t>(group->providerId);
    out->providerType = group->providerType;
    out->longitude = group->longitude;
    out->latitude = group->latitude;
    out->services = static_cast<int32_t>(group->services);
    CopyText(out->name, group->name);
    CopyText(out->address, group->address);
    CopyPath(out->logoPath, logoPath);
    int hotlines = CountOf(group->hotlines, group->hotlineCount);
    int members = CountOf(group->members, group->memberCount);
    if (hotlines > 0) {
        out->hotlines = new (std::nothrow) tagOLSPHotline_t[static_cast<size_t>(hotlines)]();
        if (out->hotlines == nullptr) {
            OLFreeSPGroup(out);
            return -1;
        }
        for (int i = 0; i < hotlines; ++i) {
            CopyText(out->hotlines[i].name, group->hotlines[i].name);
            CopyText(out->hotlines[i].phone, group->hotlines[i].phone);
        }
        // Set only once the list exists, so a failed allocation leaves a null pointer with a count
        // of 0.
        out->hotlineCount = hotlines;
    }
    if (members > 0) {
        out->members = new (std::nothrow) tagOLSPMember_t[static_cast<size_t>(members)]();
        if (out->members == nullptr) {
            // The hotlines may already be attached at this point, so the whole record is handed
            // over for release.
            OLFreeSPGroup(out);
            return -1;
        }
        for (int i = 0; i < members; ++i) {
            OLSPMemberFromCBN(&group->members[i], photoPaths != nullptr ? photoPaths[i] : nullptr, &out->members[i]);
        }
        out->memberCount = members;
    }
    return 0;
}

int OLSPBulletinFromCBN(const tagOLCBNSPBulletin_t* bulletin, const char* const* picPaths, tagOLSPBulletin_t* out)
{
    if (bulletin == nullptr || out == nullptr) {
        return -4;
    }
    std::memset(out, 0, sizeof(*out));
    out->time = bulletin->publishTime;
    CopyText(out->title, bulletin->title);
    CopyText(out->text, bulletin->content);
    int count = bulletin->pictureCount > 0 ? bulletin->pictureCount : 0;
    if (count == 0) {
        return 0;
    }
    char** list = new (std::nothrow) char*[static_cast<size_t>(count)]();
    if (list == nullptr) {
        return -1;
    }
    // Attached before the entries are allocated so that OLFreeSPBulletin can reach them. If the
    // second of three fails, the list holds one path and two nulls, thanks to the zeroed
    // allocation.
    out->picturePaths = list;
    out->pictureCount = count;
    for (int i = 0; i < count; ++i) {
        list[i] = new (std::nothrow) char[512]();
        if (list[i] == nullptr) {
            OLFreeSPBulletin(out);
            return -1;
        }
        if (picPaths != nullptr) {
            CopyPath(list[i], picPaths[i]);
        }
    }
    return 0;
}

void OLCopySPMaintainSessionToCBN(const tagOLCBNSPMaintainSession_t* src, tagOLCBNSPMaintainSession_t* dst)
{
    CopyWhole(src, dst);
}

// Repair sessions use the maintain session type, so this does the same copy as the function above.
void OLCopySPRepairSessionToCBN(const tagOLCBNSPMaintainSession_t* src, tagOLCBNSPMaintainSession_t* dst)
{
    CopyWhole(src, dst);
}

void OLCopySPSuccorSessionToCBN(const tagOLCBNSPSuccorSession_t* src, tagOLCBNSPSuccorSession_t* dst)
{
    CopyWhole(src, dst);
}

void OLCopySPMaintainSessionFromCBN(const tagOLCBNSPMaintainSession_t* src, tagOLCBNSPMaintainSession_t* dst)
{
    CopyWhole(src, dst);
}

void OLCopySPRepairSessionFromCBN(const tagOLCBNSPMaintainSession_t* src, tagOLCBNSPMaintainSession_t* dst)
{
    CopyWhole(src, dst);
}

void OLCopySPSuccorSessionFromCBN(const tagOLCBNSPSuccorSession_t* src, tagOLCBNSPSuccorSession_t* dst)
{
    CopyWhole(src, dst);
}

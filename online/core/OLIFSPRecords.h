#pragma once
// Service-provider records as the screens receive them: the group bound to a
// vehicle and one of its bulletins. Stored pictures appear as full file paths.
// The arrays are made with new[] by whoever fills the record and freed with the
// functions below. Zero-fill before use.
#include <cstdint>

struct tagOLSPHotline_t {
    char16_t name[32];
    char16_t phone[32];
};
static_assert(sizeof(tagOLSPHotline_t) == 128);

struct tagOLSPMember_t {
    char16_t name[64];
    char16_t phone[32];
    char16_t brief[512];
    char photoPath[512];  // empty when no photo is stored
};
static_assert(sizeof(tagOLSPMember_t) == 1728);

struct tagOLSPGroup_t {
    uint32_t providerId;
    int32_t providerType;
    int32_t longitude;
    int32_t latitude;
    int32_t services;
    char16_t name[64];
    char16_t address[128];
    char logoPath[512];  // empty when no logo is stored
    int32_t hotlineCount;
    tagOLSPHotline_t* hotlines;
    int32_t memberCount;
    tagOLSPMember_t* members;
};
static_assert(sizeof(tagOLSPGroup_t) == 944);

struct tagOLSPBulletin_t {
    int32_t time;  // seconds since 1970
    char16_t title[32];
    char16_t text[512];
    int32_t pictureCount;
    char** picturePaths;  // pictureCount entries of 512 bytes each; empty when not stored
};
static_assert(sizeof(tagOLSPBulletin_t) == 1104);

// Frees both arrays and zeroes the record; null and all-zero records are fine.
void OLFreeSPGroup(tagOLSPGroup_t* group);
// Frees every picture path and the list and zeroes the record.
void OLFreeSPBulletin(tagOLSPBulletin_t* bulletin);

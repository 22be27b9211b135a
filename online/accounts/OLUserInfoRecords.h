#pragma once
// The account's secondary information in the form the screens exchange, and
// its conversion to the stored (and cloud) form.
#include <cstdint>

#include "online/core/net/OLCBNRecords.h"

struct tagOLUserSecondaryInfo_t {
    char16_t nickName[64];
    char16_t email[32];
    char16_t tel[32];
    int32_t sexType;
    int64_t birth;              // year*10000 + month*100 + day
    int64_t recvDriveCardTime;  // same form
    int32_t maintainAwoked;
    char portraitFilePath[512];
};
static_assert(sizeof(tagOLUserSecondaryInfo_t) == 800);

// Interface to stored form with the given portrait cloud name (null: empty);
// every text is cut to its field.
void OLUserInfoFromIF(const tagOLUserSecondaryInfo_t* src, const char16_t* portraitName, tagOLCBNUserInfo_t* dst);
// Stored to interface form with the given portrait path (null: empty).
void OLUserInfoToIF(const tagOLCBNUserInfo_t* src, const char* portraitPath, tagOLUserSecondaryInfo_t* dst);

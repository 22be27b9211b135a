/*
 * Copies the account's secondary information field by field between the screens' form and the
 * stored form, which name the same values differently. The portrait is not converted: each
 * direction takes its cloud name or file path from the caller.
 */
#include "online/accounts/OLUserInfoRecords.h"

#include "online/accounts/OLAccountTools.h"
#include "systemlib/system/systemapi.h"

void OLUserInfoFromIF(const tagOLUserSecondaryInfo_t* src, const char16_t* portraitName, tagOLCBNUserInfo_t* dst)
{
    // Leaves no old bytes behind short texts or in fields not set below.
    SysMemSet(dst, 0, sizeof(*dst));
    OLCopyName(dst->nickname, 64, src->nickName);
    OLCopyName(dst->email, 32, src->email);
    OLCopyName(dst->phone, 32, src->tel);
    dst->gender = src->sexType;
    dst->birthday = src->birth;
    dst->licenceDate = src->recvDriveCardTime;
    dst->maintainReminder = src->maintainAwoked;
    OLCopyName(dst->portraitName, 64, portraitName);
}

void OLUserInfoToIF(const tagOLCBNUserInfo_t* src, const char* portraitPath, tagOLUserSecondaryInfo_t* dst)
{
    SysMemSet(dst, 0, sizeof(*dst));
    OLCopyName(dst->nickName, 64, src->nickname);
    OLCopyName(dst->email, 32, src->email);
    OLCopyName(dst->tel, 32, src->phone);
    dst->sexType = src->gender;
    dst->birth = src->birthday;
    dst->recvDriveCardTime = src->licenceDate;
    dst->maintainAwoked = src->maintainReminder;
    if (portraitPath != nullptr) {
        // Stops at 511 bytes, so the last byte of the 512-byte field keeps the zero from the fill
        // above.
        for (int i = 0; i < 511 && portraitPath[i] != 0; ++i) {
            dst->portraitFilePath[i] = portraitPath[i];
        }
    }
}

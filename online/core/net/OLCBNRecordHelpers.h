#pragma once
// Deep copies and frees of the cloud records with arrays (score status,
// service-provider group, bulletin) and the account record's password guards.
// Arrays are made with new[] and freed with delete[]. Counts come from the
// cloud: a negative count, or a count without its array, copies as empty.
#include "online/core/net/OLCBNRecords.h"

// Copies the six numbers and a new array of copies of the records. Does not
// free what dst held. 0; -4 null argument; -1 out of memory (dst then has no
// records).
int OLCopyUserEncourageStatusInfo(const tagOLUserEncourageStatusInfo_t* src, tagOLUserEncourageStatusInfo_t* dst);
// Zeroes dst, then copies as above with every title cut to 63 units and terminated.
int OLConvertUserEncourageStatusInfo(const tagOLUserEncourageStatusInfo_t* src, tagOLUserEncourageStatusInfo_t* dst);
// Frees the records and zeroes the whole head; safe on an all-zero record.
void OLFreeUserEncourageStatusInfo(tagOLUserEncourageStatusInfo_t* info);
void OLClearUserEncourageStatusInfo(tagOLUserEncourageStatusInfo_t* info);

// Copies the record and new copies of its hotline and member arrays. Does not
// free what dst held. 0, -4, -1 as above.
int OLCopyCBNSPGroup(const tagOLCBNSPGroup_t* src, tagOLCBNSPGroup_t* dst);
// Frees both arrays and zeroes the record.
void OLFreeCBNSPGroup(tagOLCBNSPGroup_t* group);

// Copies time, title, content and picture count, and a new list with a new
// 64-unit copy of every picture name (cut to 63 units). 0, -4, -1 as above.
int OLCopyCBNBulletin(const tagOLCBNSPBulletin_t* src, tagOLCBNSPBulletin_t* dst);
// Frees every picture name and the list; the list becomes null and the picture
// count 0, the texts stay.
void OLFreeCBNBulletin(tagOLCBNSPBulletin_t* bulletin);

// The account name alone, for anything that is stored or logged.
void OLCBNUserAccountWithoutPassword(const tagOLCBNUserAccount_t* src, tagOLCBNUserAccount_t* dst);
// Overwrites the whole record with zeros in a way the compiler keeps.
void OLWipeCBNUserAccount(tagOLCBNUserAccount_t* account);

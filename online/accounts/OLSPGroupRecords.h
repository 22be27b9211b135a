#pragma once
// Conversions between the cloud's service-provider records (as the requests
// and the account storage hold them) and the records the screens receive.
// Every conversion zeroes its output first and terminates every text it
// copies; counts below 0, or counts without their array, convert as empty.
#include "online/core/OLIFSPRecords.h"
#include "online/core/net/OLCBNRecords.h"

// Name, telephone, brief, and the photo path when given (cut to 511 bytes).
void OLSPMemberFromCBN(const tagOLCBNSPMember_t* member, const char* photoPath, tagOLSPMember_t* out);
// The fixed fields and texts, the logo path when given, copies of the
// hotlines, and every staff member with the photo path of the same index
// where the list and its entry exist. 0; -4 null argument; -1 out of memory
// (out then empty).
int OLSPGroupFromCBN(const tagOLCBNSPGroup_t* group, const char* logoPath, const char* const* photoPaths,
                     tagOLSPGroup_t* out);
// Time, title, text and one zeroed 512-byte path entry per picture, holding
// the path of the same index where the list and its entry exist. 0, -4, -1.
int OLSPBulletinFromCBN(const tagOLCBNSPBulletin_t* bulletin, const char* const* picPaths, tagOLSPBulletin_t* out);

// The session records hold no pointers: each copy zeroes the destination and
// copies the whole record.
void OLCopySPMaintainSessionToCBN(const tagOLCBNSPMaintainSession_t* src, tagOLCBNSPMaintainSession_t* dst);
void OLCopySPRepairSessionToCBN(const tagOLCBNSPMaintainSession_t* src, tagOLCBNSPMaintainSession_t* dst);
void OLCopySPSuccorSessionToCBN(const tagOLCBNSPSuccorSession_t* src, tagOLCBNSPSuccorSession_t* dst);
void OLCopySPMaintainSessionFromCBN(const tagOLCBNSPMaintainSession_t* src, tagOLCBNSPMaintainSession_t* dst);
void OLCopySPRepairSessionFromCBN(const tagOLCBNSPMaintainSession_t* src, tagOLCBNSPMaintainSession_t* dst);
void OLCopySPSuccorSessionFromCBN(const tagOLCBNSPSuccorSession_t* src, tagOLCBNSPSuccorSession_t* dst);

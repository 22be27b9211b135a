// DEZUVNetSinkGroup.h - the service-provider entries of the network table
// (54-64): the vehicle's provider, its logo, staff and bulletin pictures, its
// bulletins, and filing and listing maintenance and repair appointments and
// rescue requests. Unlike the other entries these log their outcome line
// before they call the completion.
#pragma once

#include "online/core/net/OLCBNSinkMgr.h"

int DEZUVNetSearchMyGroups(void* context, const char16_t* text, const _taguuid_t* vehicleID,
                           OLCBNNetSearchMyGroupsDone_t done);
int DEZUVNetGroupDownloadLogo(void* context, const char16_t* picName, const char* dstFile,
                              OLCBNNetGroupDownloadLogoDone_t done);
int DEZUVNetGroupDownloadMemberPhoto(void* context, const char16_t* picName, const char* dstFile,
                                     OLCBNNetGroupDownloadMemberPhotoDone_t done);
int DEZUVNetGroupGetBulletins(void* context, int providerID, int offset, int count, int startTime, int endTime,
                              OLCBNNetGroupGetBulletinsDone_t done);
int DEZUVNetGroupGetBulletinPic(void* context, const char16_t* picName, const char* dstFile,
                                OLCBNNetGroupGetBulletinPicDone_t done);
int DEZUVNetCommitMaintainSession(void* context, int providerID, const _taguuid_t* vehicleID,
                                  const tagOLCBNSPMaintainSession_t* session, OLCBNNetCommitMaintainSessionDone_t done);
int DEZUVNetCommitRepairSession(void* context, int providerID, const _taguuid_t* vehicleID,
                                const tagOLCBNSPMaintainSession_t* session, OLCBNNetCommitRepairSessionDone_t done);
int DEZUVNetCommitSuccorSession(void* context, int providerID, const _taguuid_t* vehicleID,
                                const tagOLCBNSPSuccorSession_t* session, OLCBNNetCommitSuccorSessionDone_t done);
// Note the order: the number wanted (the service's limit) before the start
// offset.
int DEZUVNetQueryMaintainSessions(void* context, int providerID, const _taguuid_t* vehicleID, int startTime,
                                  int endTime, int count, int offset, OLCBNNetQueryMaintainSessionsDone_t done);
int DEZUVNetQueryRepairSessions(void* context, int providerID, const _taguuid_t* vehicleID, int startTime,
                                int endTime, int count, int offset, OLCBNNetQueryRepairSessionsDone_t done);
int DEZUVNetQuerySuccorSessions(void* context, int providerID, const _taguuid_t* vehicleID, int startTime,
                                int endTime, int count, int offset, OLCBNNetQuerySuccorSessionsDone_t done);

// DEZUVNetGroupRecords.h - the core's service-provider records and the
// cloud's provider, bulletin, appointment and rescue models, both ways.
// Records made here own their arrays; the matching Release frees them.
#pragma once

#include <memory>

#include "client/cloud/OBDAppointmentInfo.h"
#include "client/cloud/OBDRescueRequestInfo.h"
#include "client/cloud/OBDSPModel.h"
#include "client/cloud/OBDSPProclamationModel.h"
#include "online/core/net/OLCBNRecords.h"

// The status texts of a listed appointment or rescue request.
inline constexpr const char* kDEZUVNetConfirmedText = "已确认";
inline constexpr const char* kDEZUVNetAwaitingText = "等待确认";

// Degrees to the core's degrees x 100,000: in double, toward zero, held to int32.
int32_t DEZUVNetDegreesToRecord(const ARNumber& degrees);

void DEZUVNetSPHotlineFromModel(const OBDSPHotlineModel& model, tagOLCBNSPHotline_t* record);
void DEZUVNetSPMemberFromModel(const OBDSPWaiterModel& model, tagOLCBNSPMember_t* record);
// Zeroes the record and fills it, hotline and member arrays included.
void DEZUVNetSPGroupFromModel(const OBDSPModel& model, tagOLCBNSPGroup_t* record);
void DEZUVNetSPGroupRelease(tagOLCBNSPGroup_t* record);

// Zeroes the record and fills it, one picture text per image id.
void DEZUVNetSPBulletinFromModel(const OBDSPProclamationModel& model, tagOLCBNSPBulletin_t* record);
void DEZUVNetSPBulletinRelease(tagOLCBNSPBulletin_t* record);

// From an appointment as filed or as listed; only a listed one
// (OBDAppointmentInfo) gets a status text.
void DEZUVNetMaintainSessionFromModel(const OBDAppointmentModel& model, tagOLCBNSPMaintainSession_t* record);
void DEZUVNetSuccorSessionFromModel(const OBDRescueRequestModel& model, tagOLCBNSPSuccorSession_t* record);

std::shared_ptr<OBDAppointmentModel> DEZUVNetMaintainSessionToModel(const tagOLCBNSPMaintainSession_t& record);
inline std::shared_ptr<OBDAppointmentModel> DEZUVNetRepairSessionToModel(const tagOLCBNSPMaintainSession_t& record) {
  return DEZUVNetMaintainSessionToModel(record);
}
std::shared_ptr<OBDRescueRequestModel> DEZUVNetSuccorSessionToModel(const tagOLCBNSPSuccorSession_t& record);

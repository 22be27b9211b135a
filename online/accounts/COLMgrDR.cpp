/*
 * Adds to the shared tour-record manager what is particular to drive records: the screen order of
 * the items, the upload worker and the last position. The upload worker exists only while the
 * account is online; it is made by OnOpen or later by SetOnline, stepped by OnRun and destroyed by
 * OnClose.
 */
#include "online/accounts/COLMgrDR.h"

#include "core/dashboard/IVehicleVIMgr.h"

namespace {

// The screens show the drive-record items in this order: the driving figures
// first, then the engine and the remaining sensor values.
const int kItemOrder[COLMgrDR::kItemCount] = {
    1052, 4101, 4102, 4100, 1051, 4109, 4110, 1050, 1056, 1135, 1039, 1040,
    1049, 1054, 1076, 1103, 4103, 4104, 4105, 4106, 4107, 4108, 4096, 4097,
    4098, 4099, 1024, 1025, 1077, 1146, 1100, 1101, 1147, 1055, 1053, 1096,
    1097, 1098, 1099, 1102, 1075, 1078, 1079, 4111, 4112, 1057, 1037, 1038,
    1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1136, 1137, 1138, 1139,
    1140, 1141, 1142, 1143, 1144, 1145, 1120, 1121, 1122, 1123, 1026, 1027,
    1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1124, 1125, 1126,
    1127, 1128, 1129, 1130, 1131, 1132, 1133, 1134, 1074, 1058, 1059, 1060,
    1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069, 1070, 1071, 1072,
    1073, 1080, 1081, 1082, 1083, 1084, 1085, 1086, 1087, 1088, 1089, 1090,
    1091, 1092, 1093, 1094, 1095, 1104, 1105, 1106, 1107, 1108, 1109, 1110,
    1111, 1112, 1113, 1114, 1115, 1116, 1117, 1118, 1119,
};

}  // namespace

int tagOLMgrDRTraits_t::ItemIdAt(int index, int* id)
{
    // Index 0 gives 1052 and index 140 gives 1119; -1 and 141 are refused with -4 and leave *id
    // untouched.
    if (index < 0 || index >= COLMgrDR::kItemCount) {
        return -4;
    }
    *id = kItemOrder[index];
    return 0;
}

COLMgrDR::COLMgrDR(IOLDRHost* host) : TOLMgrTourRecords(host) {}

// Close has to be called here: once the base destructor runs, virtual calls no longer reach this
// class's OnClose.
COLMgrDR::~COLMgrDR() { Close(); }

void COLMgrDR::OnOpen(int online)
{
    if (online != 0) {
        m_pUpload = std::make_unique<COLWorkerDRUploadTour>(m_pHost);
    }
}

void COLMgrDR::OnClose() { m_pUpload.reset(); }

void COLMgrDR::OnRun()
{
    // Null while the account is offline, when there is nothing to step.
    if (m_pUpload != nullptr) {
        m_pUpload->Run();
    }
}

int COLMgrDR::SetOnline(const tagOLUserLoginResult_t*)
{
    if (m_bOpened == 0) {
        return -1;
    }
    // A worker that already exists is kept, so a repeated call does not disturb an upload under
    // way.
    if (m_pUpload == nullptr) {
        m_pUpload = std::make_unique<COLWorkerDRUploadTour>(m_pHost);
    }
    return 0;
}

int COLMgrDR::GetLastValidPos(const _taguuid_t* vehicle, tagPoint_t* pos)
{
    if (vehicle == nullptr || pos == nullptr) {
        return -4;
    }
    if (m_bOpened == 0) {
        return -1;
    }
    Obd2Core::IKestrovane* v = nullptr;
    Obd2Core::IVehicleVIMgr* vi = nullptr;
    // An unknown vehicle, or one without this manager, is answered with 0 and *pos keeps the
    // caller's value.
    if (OLDRFindVehicle(m_pVehicles, vehicle, &v) != 0 || OLDRGetVIMgr(v, &vi) != 0) {
        return 0;
    }
    // Starts as zeros, and is copied out whatever GetCurPos returns; the kind and time are
    // dropped.
    tagPoint_t point{};
    int kind = 0;
    int time = 0;
    const int ret = vi->GetCurPos(&point, &kind, &time);
    *pos = point;
    return ret;
}

int COLMgrDR::GetEstimatePartionParamsInRelTour(int itemId, int timeSpanKind, int* count,
                                                tagOLMonitorItemPartitionParam_t* params)
{
    if (count == nullptr || params == nullptr) {
        return -4;
    }
    return m_bOpened != 0 ? m_pRel->GetEstimatePartionParams(itemId, timeSpanKind, count, params) : -1;
}

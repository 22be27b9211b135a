/*
 * Fixes the binary contract between the app's request code and the cloud client: function pointer
 * types, grouped by subject into structs that nest into one flat table of pointers. A request goes
 * out through a slot of the table and its answer comes back through the done pointer passed as the
 * last argument, so each request type is declared right after the type of its done callback. A
 * slot is found by its position alone, which makes the order of members part of the contract. The
 * aliases name plain function pointer types, so two entries with the same parameters are one type
 * to the compiler, and a function put into the wrong slot of that type builds without a message.
 * The size checks catch an added or removed entry, not a swapped one.
 */
#pragma once
// The cloud client's network function table: 67 C entries, six head entries then eight
// sub-tables embedded by value. The facade fills it and OLGlobalInit hands it to
// COLNetSinkWrapper, which keeps its own copy.
//
// A request entry is entry(context, parameters..., done). The context is opaque: the table
// hands it back unchanged as done's first argument and never looks into it (the bridge
// passes a call token of its own, not the request). Pointer parameters point into the
// request and stay valid until done has run. done(context, code, results...) is called
// exactly once, from any thread or before the entry returns; result values are read only
// when the code is 0. After the Stop entry has returned a done call is ignored. Return
// values of request entries and of done are not examined.
#include "online/core/net/OLCBNRecords.h"

// The four control entries take no context and no done, so unlike the requests they can report
// only through their return value. As they share one type, Start, Stop, Pause and Resume are told
// apart by slot position alone.
typedef int (*OLCBNNetHead_t)();

typedef int (*OLCBNNetSearchDeviceVersionDone_t)(void* context, int code, const char16_t* version);
// The smallest form of a request: the context goes in, and the answer brings back one UTF-16 text
// without a length, so its end is found by the terminator.
typedef int (*OLCBNNetSearchDeviceVersion_t)(void* context, OLCBNNetSearchDeviceVersionDone_t done);
typedef int (*OLCBNNetDownloadDeviceSoftwareDone_t)(void* context, int code);
// The answer has no data of its own: what was downloaded can reach the caller only through the
// file at dstFile. Local paths are char text throughout the table, while names and texts from the
// service are char16_t.
typedef int (*OLCBNNetDownloadDeviceSoftware_t)(void* context, const char* dstFile, OLCBNNetDownloadDeviceSoftwareDone_t done);

// Group 1: account.
typedef int (*OLCBNNetRegisterDone_t)(void* context, int code, int deviceCount, const tagOLCBNVehicleDeviceInfo_t* devices, const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime);
// Vehicles go in as one block of vehicleCount records of 496 bytes, so two vehicles take 992
// bytes. The account holds the plain password and must stay readable until done has run, so the
// request can wipe it only after that.
typedef int (*OLCBNNetRegister_t)(void* context, const tagOLCBNUserAccount_t* account, const tagOLCBNUserInfo_t* userInfo, int vehicleCount, const tagOLCBNVehicleInfo_t* vehicles, OLCBNNetRegisterDone_t done);
// Brings the account's stored state back in one answer: user data, vehicles and score status. The
// vehicle count belongs to this answer, as the request sends only the account.
typedef int (*OLCBNNetLogonDone_t)(void* context, int code, const tagOLCBNUserInfo_t* userInfo, int vehicleCount, const tagOLCBNVehicleInfo_t* vehicles, const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime);
typedef int (*OLCBNNetLogon_t)(void* context, const tagOLCBNUserAccount_t* account, OLCBNNetLogonDone_t done);
typedef int (*OLCBNNetLogoffDone_t)(void* context, int code);
typedef int (*OLCBNNetLogoff_t)(void* context, OLCBNNetLogoffDone_t done);
typedef int (*OLCBNNetUpdatePWDone_t)(void* context, int code);
// Both passwords are bare pointers without a length and need a terminator. The 32-unit password
// array of tagOLCBNUserAccount_t has none when all 32 units are used, so such a text has to be
// copied to a buffer of at least 33 units before it is passed here.
typedef int (*OLCBNNetUpdatePW_t)(void* context, const char16_t* oldPW, const char16_t* newPW, OLCBNNetUpdatePWDone_t done);
typedef int (*OLCBNNetUpdateUserSecdaryInfoDone_t)(void* context, int code, const void* value);
// With const void* for parameter and result, the compiler accepts a pointer to any object here.
// Both sides must agree on the record behind it, and a change on one side gives no build error.
// The same holds for the other entries declared with param1 and value.
typedef int (*OLCBNNetUpdateUserSecdaryInfo_t)(void* context, const void* param1, OLCBNNetUpdateUserSecdaryInfoDone_t done);
// Delivers the service's name for the uploaded picture, which is not the local path that was sent.
// That name is the kind of text GetUserPortrait takes to fetch the picture again.
typedef int (*OLCBNNetUpdateUserPortraitDone_t)(void* context, int code, const char16_t* picName, const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime);
typedef int (*OLCBNNetUpdateUserPortrait_t)(void* context, const char* picFile, OLCBNNetUpdateUserPortraitDone_t done);
typedef int (*OLCBNNetGetUserPortraitDone_t)(void* context, int code);
// The first text is the service's picture name in UTF-16, the second the local target path in
// char. The differing types keep the two from being swapped unnoticed.
typedef int (*OLCBNNetGetUserPortrait_t)(void* context, const char16_t* picName, const char* dstFile, OLCBNNetGetUserPortraitDone_t done);
typedef int (*OLCBNNetGetVehiclePortraitDone_t)(void* context, int code, const void* value);
typedef int (*OLCBNNetGetVehiclePortrait_t)(void* context, const void* param1, const void* param2, OLCBNNetGetVehiclePortraitDone_t done);
typedef int (*OLCBNNetUpdateVehicleBaseInfoDone_t)(void* context, int code, const void* value);
typedef int (*OLCBNNetUpdateVehicleBaseInfo_t)(void* context, const void* param1, OLCBNNetUpdateVehicleBaseInfoDone_t done);
typedef int (*OLCBNNetUpdateVehiclePortraitDone_t)(void* context, int code, const void* value);
typedef int (*OLCBNNetUpdateVehiclePortrait_t)(void* context, const void* param1, const void* param2, OLCBNNetUpdateVehiclePortraitDone_t done);
typedef int (*OLCBNNetDelVehicleDone_t)(void* context, int code, const void* value);
typedef int (*OLCBNNetDelVehicle_t)(void* context, const void* param1, OLCBNNetDelVehicleDone_t done);
typedef int (*OLCBNNetAddVehicleDone_t)(void* context, int code, const void* value);
typedef int (*OLCBNNetAddVehicle_t)(void* context, const void* param1, OLCBNNetAddVehicleDone_t done);
typedef int (*OLCBNNetUpdateVehicleMaintainInfoDone_t)(void* context, int code, const void* value);
typedef int (*OLCBNNetUpdateVehicleMaintainInfo_t)(void* context, const void* param1, const void* param2, OLCBNNetUpdateVehicleMaintainInfoDone_t done);
// The score status holds a pointer to its record array, so a plain struct copy would share that
// array with the sender. To keep it, use OLCopyUserEncourageStatusInfo, and free an earlier copy
// first, because the copy function does not free what the target held.
typedef int (*OLCBNNetUpdateVehicleDynaInfoDone_t)(void* context, int code, const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime);
typedef int (*OLCBNNetUpdateVehicleDynaInfo_t)(void* context, const _taguuid_t* vehicleID, const tagOLCBNVehicleDynaInfo_t* dynaInfo, OLCBNNetUpdateVehicleDynaInfoDone_t done);
typedef int (*OLCBNNetUpdateVehicleDeviceInfoDone_t)(void* context, int code, const void* value);
typedef int (*OLCBNNetUpdateVehicleDeviceInfo_t)(void* context, const void* param1, const void* param2, OLCBNNetUpdateVehicleDeviceInfoDone_t done);
// Unlike the answer to Register, this one has no device count. The only count in the exchange is
// the vehicleCount sent with the request, so the receiver must still have that number when done
// runs.
typedef int (*OLCBNNetSyncUserDone_t)(void* context, int code, const tagOLCBNVehicleDeviceInfo_t* devices, const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime);
typedef int (*OLCBNNetSyncUser_t)(void* context, const tagOLCBNUserInfo_t* userInfo, int vehicleCount, const tagOLCBNVehicleInfo_t* vehicles, OLCBNNetSyncUserDone_t done);
// Position in this struct plus 6 gives the table index: Register is 6, Logon 7 and SyncUser, the
// sixteenth member, 21. Inserting a member moves the ones behind it and the seven sub-tables that
// follow, so both sides must be rebuilt together.
struct tagOLCBNSinkUserMgr_t {
    OLCBNNetRegister_t Register;
    OLCBNNetLogon_t Logon;
    OLCBNNetLogoff_t Logoff;
    OLCBNNetUpdatePW_t UpdatePW;
    OLCBNNetUpdateUserSecdaryInfo_t UpdateUserSecdaryInfo;
    OLCBNNetUpdateUserPortrait_t UpdateUserPortrait;
    OLCBNNetGetUserPortrait_t GetUserPortrait;
    OLCBNNetGetVehiclePortrait_t GetVehiclePortrait;
    OLCBNNetUpdateVehicleBaseInfo_t UpdateVehicleBaseInfo;
    OLCBNNetUpdateVehiclePortrait_t UpdateVehiclePortrait;
    OLCBNNetDelVehicle_t DelVehicle;
    OLCBNNetAddVehicle_t AddVehicle;
    OLCBNNetUpdateVehicleMaintainInfo_t UpdateVehicleMaintainInfo;
    OLCBNNetUpdateVehicleDynaInfo_t UpdateVehicleDynaInfo;
    OLCBNNetUpdateVehicleDeviceInfo_t UpdateVehicleDeviceInfo;
    OLCBNNetSyncUser_t SyncUser;
};
// 16 pointers of 8 bytes. The check passes only where pointers have 64 bits; with 32-bit pointers
// the struct would be 64 bytes and the build would stop here.
static_assert(sizeof(tagOLCBNSinkUserMgr_t) == 128);

// Group 2: drive tours.
typedef int (*OLCBNNetUploadSampleDone_t)(void* context, int code);
// The tour travels in two parts: the fixed 104-byte record with the summary values and the file
// named by tourFile. The vehicle id has to be passed beside them because the record has no field
// for it.
typedef int (*OLCBNNetUploadSample_t)(void* context, const _taguuid_t* vehicleID, const tagOLCBNTourInfo_t* tourInfo, const char* tourFile, OLCBNNetUploadSampleDone_t done);
// The length of the tours array is count. Neither total nor the count asked for may be used to
// walk it, as the answer can hold fewer records than either.
typedef int (*OLCBNNetSearchSamplesDone_t)(void* context, int code, int total, int count, const tagOLCBNTourInfo_t* tours);
// The last four arguments are all int, so a wrong order compiles. Here it is start, end, offset,
// count; the bulletin, report and session searches each have to be checked against their own
// declaration, as they order these values differently.
typedef int (*OLCBNNetSearchSamples_t)(void* context, const _taguuid_t* vehicleID, int startTime, int endTime, int offset, int count, OLCBNNetSearchSamplesDone_t done);
typedef int (*OLCBNNetDownloadSampleDone_t)(void* context, int code);
// A tour is fetched by its id alone, without a vehicle. The records delivered by SearchSamples
// carry that id in tourId.
typedef int (*OLCBNNetDownloadSample_t)(void* context, const _taguuid_t* tourID, const char* dstFile, OLCBNNetDownloadSampleDone_t done);
struct tagOLCBNSinkSampleMgr_t {
    OLCBNNetUploadSample_t UploadSample;
    OLCBNNetSearchSamples_t SearchSamples;
    OLCBNNetDownloadSample_t DownloadSample;
};
static_assert(sizeof(tagOLCBNSinkSampleMgr_t) == 24);

// Group 3: meter boards and skins.
typedef int (*OLCBNNetSearchSkinDone_t)(void* context, int code, int total, int count, const tagOLCBNUnitIdxWithPic_t* records);
// sortType stands between offset and count. For ten records from offset 20 with sort type 1 the
// call passes 20, 1, 10; written as 20, 10, 1 it would still compile but ask for one record with
// sort type 10.
typedef int (*OLCBNNetSearchSkin_t)(void* context, int offset, int sortType, int count, OLCBNNetSearchSkinDone_t done);
typedef int (*OLCBNNetDownloadSkinPicDone_t)(void* context, int code);
// Pictures are fetched by name, the unit itself by id. The name comes from the picName field of a
// search record, and a name that fills all 64 units there has no terminator, so it needs a
// terminated copy before it is passed on.
typedef int (*OLCBNNetDownloadSkinPic_t)(void* context, const char16_t* picName, const char* dstFile, OLCBNNetDownloadSkinPicDone_t done);
typedef int (*OLCBNNetDownLoadSkinDone_t)(void* context, int code);
typedef int (*OLCBNNetDownLoadSkin_t)(void* context, const _taguuid_t* unitID, const char* dstFile, OLCBNNetDownLoadSkinDone_t done);
typedef int (*OLCBNNetSearchMBUnitDone_t)(void* context, int code, int total, int count, const tagOLCBNUnitIdxWithPic_t* records);
typedef int (*OLCBNNetSearchMBUnit_t)(void* context, int offset, int sortType, int count, OLCBNNetSearchMBUnitDone_t done);
typedef int (*OLCBNNetDownloadMBUnitPicDone_t)(void* context, int code);
typedef int (*OLCBNNetDownloadMBUnitPic_t)(void* context, const char16_t* picName, const char* dstFile, OLCBNNetDownloadMBUnitPicDone_t done);
typedef int (*OLCBNNetDownloadMBUnitDone_t)(void* context, int code);
typedef int (*OLCBNNetDownloadMBUnit_t)(void* context, const _taguuid_t* unitID, const char* dstFile, OLCBNNetDownloadMBUnitDone_t done);
typedef int (*OLCBNNetUploadMBUnitPicDone_t)(void* context, int code, const char16_t* picName);
// Sends a local file and gets back the name the service gave the picture, so the caller learns the
// name only from a done call with code 0.
typedef int (*OLCBNNetUploadMBUnitPic_t)(void* context, const _taguuid_t* unitID, const char* picFile, OLCBNNetUploadMBUnitPicDone_t done);
typedef int (*OLCBNNetVIGetMyUnitsSyncTimeDone_t)(void* context, int code, int syncTime);
typedef int (*OLCBNNetVIGetMyUnitsSyncTime_t)(void* context, OLCBNNetVIGetMyUnitsSyncTimeDone_t done);
// The record is only the 72-byte head of several arrays. With 3 units and 2 vehicles it leads to 3
// ids, states, paths and index records, then 2 vehicle ids, 2 list lengths and 2 id lists. Keeping
// the answer needs a copy of each of these arrays, down to the single paths and lists.
typedef int (*OLCBNNetVIDownloadMyUnitsDone_t)(void* context, int code, const tagOLCBNMyUnits_t* myUnits);
// This answer carries no sync time. A caller that needs the time belonging to the lists has to ask
// for it with VIGetMyUnitsSyncTime.
typedef int (*OLCBNNetVIDownloadMyUnits_t)(void* context, OLCBNNetVIDownloadMyUnitsDone_t done);
typedef int (*OLCBNNetVIUploadMyUnitsDone_t)(void* context, int code, int syncTime);
// The rule that parameters stay valid until done covers the nested arrays too: freeing one id list
// or path early breaks the upload even if the head is still there. The answer brings the new sync
// time, so no second request is needed for it.
typedef int (*OLCBNNetVIUploadMyUnits_t)(void* context, const tagOLCBNMyUnits_t* myUnits, OLCBNNetVIUploadMyUnitsDone_t done);
// Skins and meter boards have separate slots with the same signatures, and the three my-units
// entries match those of the diagnosis and warning groups. Assign by member name when filling the
// table, since the compiler cannot notice a mix-up between them.
struct tagOLCBNSinkMBMgr_t {
    OLCBNNetSearchSkin_t SearchSkin;
    OLCBNNetDownloadSkinPic_t DownloadSkinPic;
    OLCBNNetDownLoadSkin_t DownLoadSkin;
    OLCBNNetSearchMBUnit_t SearchMBUnit;
    OLCBNNetDownloadMBUnitPic_t DownloadMBUnitPic;
    OLCBNNetDownloadMBUnit_t DownloadMBUnit;
    OLCBNNetUploadMBUnitPic_t UploadMBUnitPic;
    OLCBNNetVIGetMyUnitsSyncTime_t VIGetMyUnitsSyncTime;
    OLCBNNetVIDownloadMyUnits_t VIDownloadMyUnits;
    OLCBNNetVIUploadMyUnits_t VIUploadMyUnits;
};
static_assert(sizeof(tagOLCBNSinkMBMgr_t) == 80);

// Group 4: diagnosis units and reports.
typedef int (*OLCBNNetSearchDiagUnitDone_t)(void* context, int code, int total, int count, const tagOLCBNUnitIdxWithPic_t* records);
typedef int (*OLCBNNetSearchDiagUnit_t)(void* context, int offset, int sortType, int count, OLCBNNetSearchDiagUnitDone_t done);
typedef int (*OLCBNNetDownloadDiagUnitPicDone_t)(void* context, int code);
typedef int (*OLCBNNetDownloadDiagUnitPic_t)(void* context, const char16_t* picName, const char* dstFile, OLCBNNetDownloadDiagUnitPicDone_t done);
typedef int (*OLCBNNetDownloadDiagUnitDone_t)(void* context, int code);
typedef int (*OLCBNNetDownloadDiagUnit_t)(void* context, const _taguuid_t* unitID, const char* dstFile, OLCBNNetDownloadDiagUnitDone_t done);
typedef int (*OLCBNNetUploadDiagUnitPicDone_t)(void* context, int code, const void* value);
typedef int (*OLCBNNetUploadDiagUnitPic_t)(void* context, const void* param1, const void* param2, OLCBNNetUploadDiagUnitPicDone_t done);
typedef int (*OLCBNNetDiagGetMyUnitsSyncTimeDone_t)(void* context, int code, int syncTime);
typedef int (*OLCBNNetDiagGetMyUnitsSyncTime_t)(void* context, OLCBNNetDiagGetMyUnitsSyncTimeDone_t done);
typedef int (*OLCBNNetDiagDownloadMyUnitsDone_t)(void* context, int code, const tagOLCBNMyUnits_t* myUnits);
typedef int (*OLCBNNetDiagDownloadMyUnits_t)(void* context, OLCBNNetDiagDownloadMyUnitsDone_t done);
typedef int (*OLCBNNetDiagUploadMyUnitsDone_t)(void* context, int code, int syncTime);
typedef int (*OLCBNNetDiagUploadMyUnits_t)(void* context, const tagOLCBNMyUnits_t* myUnits, OLCBNNetDiagUploadMyUnitsDone_t done);
typedef int (*OLCBNNetUploadDiagReportDone_t)(void* context, int code);
// The unit id travels twice, as unitID and as unitId inside the report record, so the caller has
// to keep both the same. The vehicle id is passed only as a parameter, because the record has no
// place for it.
typedef int (*OLCBNNetUploadDiagReport_t)(void* context, const _taguuid_t* vehicleID, const _taguuid_t* unitID, const tagOLCBNDiagReport_t* report, const char* reportFile, OLCBNNetUploadDiagReportDone_t done);
typedef int (*OLCBNNetSearchDiagReportDone_t)(void* context, int code, int total, int count, const tagOLCBNDiagReport_t* reports);
// The page comes before the time range here: offset, count, start, end. SearchSamples takes the
// range first, so arguments copied from there compile but send times as page values.
typedef int (*OLCBNNetSearchDiagReport_t)(void* context, const _taguuid_t* vehicleID, const _taguuid_t* unitID, int offset, int count, int startTime, int endTime, OLCBNNetSearchDiagReportDone_t done);
typedef int (*OLCBNNetDownloadDiagReportDone_t)(void* context, int code);
// Needs the whole path of ids, where a tour needs only its own. All three have the same pointer
// type, so their order of vehicle, unit, report is not checked by the compiler.
typedef int (*OLCBNNetDownloadDiagReport_t)(void* context, const _taguuid_t* vehicleID, const _taguuid_t* unitID, const _taguuid_t* reportID, const char* dstFile, OLCBNNetDownloadDiagReportDone_t done);
struct tagOLCBNSinkDiagnoseMgr_t {
    OLCBNNetSearchDiagUnit_t SearchDiagUnit;
    OLCBNNetDownloadDiagUnitPic_t DownloadDiagUnitPic;
    OLCBNNetDownloadDiagUnit_t DownloadDiagUnit;
    OLCBNNetUploadDiagUnitPic_t UploadDiagUnitPic;
    OLCBNNetDiagGetMyUnitsSyncTime_t DiagGetMyUnitsSyncTime;
    OLCBNNetDiagDownloadMyUnits_t DiagDownloadMyUnits;
    OLCBNNetDiagUploadMyUnits_t DiagUploadMyUnits;
    OLCBNNetUploadDiagReport_t UploadDiagReport;
    OLCBNNetSearchDiagReport_t SearchDiagReport;
    OLCBNNetDownloadDiagReport_t DownloadDiagReport;
};
static_assert(sizeof(tagOLCBNSinkDiagnoseMgr_t) == 80);

// Group 5: warning units.
typedef int (*OLCBNNetSearchWarnUnitDone_t)(void* context, int code, int total, int count, const tagOLCBNUnitIdx_t* records);
// Warning units come as tagOLCBNUnitIdx_t, which has no picture name and is 128 bytes shorter than
// the record of the skin, meter board and diagnosis searches. Their handlers cannot be shared:
// version lies at byte 1108 here and at 1236 there, and the distance between records is 1132
// instead of 1260.
typedef int (*OLCBNNetSearchWarnUnit_t)(void* context, int offset, int sortType, int count, OLCBNNetSearchWarnUnitDone_t done);
typedef int (*OLCBNNetDownloadWarnUnitPicDone_t)(void* context, int code, const void* value);
typedef int (*OLCBNNetDownloadWarnUnitPic_t)(void* context, const void* param1, const void* param2, OLCBNNetDownloadWarnUnitPicDone_t done);
typedef int (*OLCBNNetDownloadWarnUnitDone_t)(void* context, int code);
typedef int (*OLCBNNetDownloadWarnUnit_t)(void* context, const _taguuid_t* unitID, const char* dstFile, OLCBNNetDownloadWarnUnitDone_t done);
typedef int (*OLCBNNetUploadWarnUnitPicDone_t)(void* context, int code, const void* value);
typedef int (*OLCBNNetUploadWarnUnitPic_t)(void* context, const void* param1, const void* param2, OLCBNNetUploadWarnUnitPicDone_t done);
typedef int (*OLCBNNetWarnGetMyUnitsSyncTimeDone_t)(void* context, int code, int syncTime);
// Warning units have a sync time call of their own, apart from those of the meter board and
// diagnosis groups, so a time obtained from one group must not be taken for another's.
typedef int (*OLCBNNetWarnGetMyUnitsSyncTime_t)(void* context, OLCBNNetWarnGetMyUnitsSyncTimeDone_t done);
typedef int (*OLCBNNetWarnDownloadMyUnitsDone_t)(void* context, int code, const tagOLCBNMyUnits_t* myUnits);
typedef int (*OLCBNNetWarnDownloadMyUnits_t)(void* context, OLCBNNetWarnDownloadMyUnitsDone_t done);
typedef int (*OLCBNNetWarnUploadMyUnitsDone_t)(void* context, int code, int syncTime);
typedef int (*OLCBNNetWarnUploadMyUnits_t)(void* context, const tagOLCBNMyUnits_t* myUnits, OLCBNNetWarnUploadMyUnitsDone_t done);
struct tagOLCBNSinkWarnMgr_t {
    OLCBNNetSearchWarnUnit_t SearchWarnUnit;
    OLCBNNetDownloadWarnUnitPic_t DownloadWarnUnitPic;
    OLCBNNetDownloadWarnUnit_t DownloadWarnUnit;
    OLCBNNetUploadWarnUnitPic_t UploadWarnUnitPic;
    OLCBNNetWarnGetMyUnitsSyncTime_t WarnGetMyUnitsSyncTime;
    OLCBNNetWarnDownloadMyUnits_t WarnDownloadMyUnits;
    OLCBNNetWarnUploadMyUnits_t WarnUploadMyUnits;
};
static_assert(sizeof(tagOLCBNSinkWarnMgr_t) == 56);

// Group 6: statistics.
typedef int (*OLCBNNetGetFuelSamplesDone_t)(void* context, int code, float value1, float value2);
typedef int (*OLCBNNetGetFuelSamples_t)(void* context, const _taguuid_t* vehicleID, int startTime, int endTime, int timeSpan, const char* dstFile, OLCBNNetGetFuelSamplesDone_t done);
typedef int (*OLCBNNetGetTourSamplesDone_t)(void* context, int code);
// Takes the same arguments as GetFuelSamples, but its answer has only a code, so the two requests
// need different done functions.
typedef int (*OLCBNNetGetTourSamples_t)(void* context, const _taguuid_t* vehicleID, int startTime, int endTime, int timeSpan, const char* dstFile, OLCBNNetGetTourSamplesDone_t done);
struct tagOLCBNSinkStatMgr_t {
    OLCBNNetGetFuelSamples_t GetFuelSamples;
    OLCBNNetGetTourSamples_t GetTourSamples;
};
static_assert(sizeof(tagOLCBNSinkStatMgr_t) == 16);

// Group 7: service-provider groups.
typedef int (*OLCBNNetSearchMyGroupsDone_t)(void* context, int code, const tagOLCBNSPGroup_t* group);
typedef int (*OLCBNNetSearchMyGroups_t)(void* context, const char16_t* text, const _taguuid_t* vehicleID, OLCBNNetSearchMyGroupsDone_t done);
typedef int (*OLCBNNetGroupDownloadLogoDone_t)(void* context, int code);
// The logo, member photo and bulletin picture requests have one signature; what differs is the
// record the name comes from: logoName of the group, portraitName of a member, or an entry of a
// bulletin's pictures list.
typedef int (*OLCBNNetGroupDownloadLogo_t)(void* context, const char16_t* picName, const char* dstFile, OLCBNNetGroupDownloadLogoDone_t done);
typedef int (*OLCBNNetGroupDownloadMemberPhotoDone_t)(void* context, int code);
typedef int (*OLCBNNetGroupDownloadMemberPhoto_t)(void* context, const char16_t* picName, const char* dstFile, OLCBNNetGroupDownloadMemberPhotoDone_t done);
// Each bulletin in the array has its own list of picture names, so copying the block of records is
// not enough to keep it. Three bulletins need three calls of OLCopyCBNBulletin and, later, three
// of OLFreeCBNBulletin.
typedef int (*OLCBNNetGroupGetBulletinsDone_t)(void* context, int code, int total, int count, const tagOLCBNSPBulletin_t* bulletins);
// The order is offset, count, start, end, as in SearchDiagReport. The provider is named by its
// integer id, not by a uuid, and there is no vehicle.
typedef int (*OLCBNNetGroupGetBulletins_t)(void* context, int providerID, int offset, int count, int startTime, int endTime, OLCBNNetGroupGetBulletinsDone_t done);
typedef int (*OLCBNNetGroupGetBulletinPicDone_t)(void* context, int code);
typedef int (*OLCBNNetGroupGetBulletinPic_t)(void* context, const char16_t* picName, const char* dstFile, OLCBNNetGroupGetBulletinPicDone_t done);
typedef int (*OLCBNNetCommitMaintainSessionDone_t)(void* context, int code);
typedef int (*OLCBNNetCommitMaintainSession_t)(void* context, int providerID, const _taguuid_t* vehicleID, const tagOLCBNSPMaintainSession_t* session, OLCBNNetCommitMaintainSessionDone_t done);
typedef int (*OLCBNNetCommitRepairSessionDone_t)(void* context, int code);
// Same record and same signature as CommitMaintainSession. The record has no field for the kind of
// appointment, so the slot called is all that tells a repair from a maintenance.
typedef int (*OLCBNNetCommitRepairSession_t)(void* context, int providerID, const _taguuid_t* vehicleID, const tagOLCBNSPMaintainSession_t* session, OLCBNNetCommitRepairSessionDone_t done);
typedef int (*OLCBNNetCommitSuccorSessionDone_t)(void* context, int code);
typedef int (*OLCBNNetCommitSuccorSession_t)(void* context, int providerID, const _taguuid_t* vehicleID, const tagOLCBNSPSuccorSession_t* session, OLCBNNetCommitSuccorSessionDone_t done);
typedef int (*OLCBNNetQueryMaintainSessionsDone_t)(void* context, int code, int total, int count, const tagOLCBNSPMaintainSession_t* records);
// The range comes first and then count before offset, the reverse of the other paged searches. Ten
// records from offset 20 end the call with 10, 20; the order used by SearchSamples would ask for
// twenty records from offset 10.
typedef int (*OLCBNNetQueryMaintainSessions_t)(void* context, int providerID, const _taguuid_t* vehicleID, int startTime, int endTime, int count, int offset, OLCBNNetQueryMaintainSessionsDone_t done);
typedef int (*OLCBNNetQueryRepairSessionsDone_t)(void* context, int code, int total, int count, const tagOLCBNSPMaintainSession_t* records);
typedef int (*OLCBNNetQueryRepairSessions_t)(void* context, int providerID, const _taguuid_t* vehicleID, int startTime, int endTime, int count, int offset, OLCBNNetQueryRepairSessionsDone_t done);
typedef int (*OLCBNNetQuerySuccorSessionsDone_t)(void* context, int code, int total, int count, const tagOLCBNSPSuccorSession_t* records);
// Same argument order as the two queries above, count before offset, but the answer has rescue
// records of 1104 bytes instead of 840, so it needs its own done function.
typedef int (*OLCBNNetQuerySuccorSessions_t)(void* context, int providerID, const _taguuid_t* vehicleID, int startTime, int endTime, int count, int offset, OLCBNNetQuerySuccorSessionsDone_t done);
// The eleven entries take indexes 54 to 64. Maintenance and repair use the same types both for
// commit and for query, so crossing their slots would file or list the wrong kind without any
// error.
struct tagOLCBNSinkGroupMgr_t {
    OLCBNNetSearchMyGroups_t SearchMyGroups;
    OLCBNNetGroupDownloadLogo_t GroupDownloadLogo;
    OLCBNNetGroupDownloadMemberPhoto_t GroupDownloadMemberPhoto;
    OLCBNNetGroupGetBulletins_t GroupGetBulletins;
    OLCBNNetGroupGetBulletinPic_t GroupGetBulletinPic;
    OLCBNNetCommitMaintainSession_t CommitMaintainSession;
    OLCBNNetCommitRepairSession_t CommitRepairSession;
    OLCBNNetCommitSuccorSession_t CommitSuccorSession;
    OLCBNNetQueryMaintainSessions_t QueryMaintainSessions;
    OLCBNNetQueryRepairSessions_t QueryRepairSessions;
    OLCBNNetQuerySuccorSessions_t QuerySuccorSessions;
};
static_assert(sizeof(tagOLCBNSinkGroupMgr_t) == 88);

// Group 8: notifications.
typedef int (*OLCBNNetSearchNotifyDone_t)(void* context, int code, const void* value);
typedef int (*OLCBNNetSearchNotify_t)(void* context, const void* param1, const void* param2, OLCBNNetSearchNotifyDone_t done);
typedef int (*OLCBNNetNotifyRequest2Done_t)(void* context, int code, const void* value);
typedef int (*OLCBNNetNotifyRequest2_t)(void* context, const void* param1, const void* param2, OLCBNNetNotifyRequest2Done_t done);
struct tagOLCBNSinkNotifyMgr_t {
    OLCBNNetSearchNotify_t SearchNotify;
    OLCBNNetNotifyRequest2_t NotifyRequest2;
};
static_assert(sizeof(tagOLCBNSinkNotifyMgr_t) == 16);

// Since the sub-tables are embedded and hold only pointers, the table has no padding and an
// entry's byte offset is its index times 8: group starts at 54 * 8 = 432 and notify at 520. A new
// entry in a sub-table moves everything after it. As the wrapper works on its own copy, a pointer
// changed in the source table after the hand-over has no effect there.
struct tagOLCBNSinkMgr_t {
    OLCBNNetHead_t Start;                        // 0
    OLCBNNetHead_t Stop;                         // 1: no done call may follow it
    OLCBNNetHead_t Pause;                        // 2
    OLCBNNetHead_t Resume;                       // 3
    OLCBNNetSearchDeviceVersion_t SearchDeviceVersion;       // 4
    OLCBNNetDownloadDeviceSoftware_t DownloadDeviceSoftware; // 5
    tagOLCBNSinkUserMgr_t user;                  // 6-21
    tagOLCBNSinkSampleMgr_t sample;              // 22-24
    tagOLCBNSinkMBMgr_t mb;                      // 25-34
    tagOLCBNSinkDiagnoseMgr_t diag;              // 35-44
    tagOLCBNSinkWarnMgr_t warn;                  // 45-51
    tagOLCBNSinkStatMgr_t stat;                  // 52-53
    tagOLCBNSinkGroupMgr_t group;                // 54-64
    tagOLCBNSinkNotifyMgr_t notify;              // 65-66
};
static_assert(sizeof(tagOLCBNSinkMgr_t) == 536, "67 pointers");

// Number of entries.
constexpr int kOLCBNSinkEntryCount = 67;
// Ties the constant to the struct, so adding an entry without raising the count stops the build.
// Unlike the check for 536 it does not depend on the pointer size.
static_assert(sizeof(tagOLCBNSinkMgr_t) == kOLCBNSinkEntryCount * sizeof(void*));

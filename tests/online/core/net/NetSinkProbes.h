/*
 * Supplies the requests and the call list for testing how a bridge forwards online requests. A
 * probe joins a request interface, through TOLCBNAction, with the storage of CNetProbeSlots, so an
 * answer read at the far end of the bridge tells which getter was reached and, if it is an
 * address, on which probe object. A row of the table at the end ties this together: its make
 * creates the probe and its send hands that probe to the matching method of a manager sink or of
 * one of its sub-sinks. Request and SetParam change no state, so the getters answer the same at
 * any time, and only SetResult leaves a trace, in m_nRet and results.
 */
#pragma once
// Stand-in requests for the bridge tests, one per request-kind interface: every number
// getter answers its slot number, every pointer getter a distinct address inside the
// probe (slot n at offset 64 n), getters by index null. SetResult counts its calls and
// keeps the code. Only the wiring of the bridge is tested with them; the real request
// classes live in online/core/net.
#include "online/core/net/COLNetSinkWrapper.h"
#include "online/core/net/TOLCBNAction.h"
#include "online/core/net/IOLCBNActionDiagDownloadMyUnits.h"
#include "online/core/net/IOLCBNActionDiagDownloadReport.h"
#include "online/core/net/IOLCBNActionDiagDownloadUnit.h"
#include "online/core/net/IOLCBNActionDiagDownloadUnitPic.h"
#include "online/core/net/IOLCBNActionDiagGetMyUnitsSyncTime.h"
#include "online/core/net/IOLCBNActionDiagSearchReports.h"
#include "online/core/net/IOLCBNActionDiagSearchUnit.h"
#include "online/core/net/IOLCBNActionDiagUploadMyUnits.h"
#include "online/core/net/IOLCBNActionDiagUploadReport.h"
#include "online/core/net/IOLCBNActionDownloadDeviceSoftware.h"
#include "online/core/net/IOLCBNActionGroupCommitMaintainSession.h"
#include "online/core/net/IOLCBNActionGroupCommitRepairSession.h"
#include "online/core/net/IOLCBNActionGroupCommitSuccorSession.h"
#include "online/core/net/IOLCBNActionGroupDownloadBulletinPic.h"
#include "online/core/net/IOLCBNActionGroupDownloadLogo.h"
#include "online/core/net/IOLCBNActionGroupDownloadMemberPhoto.h"
#include "online/core/net/IOLCBNActionGroupGetBulletins.h"
#include "online/core/net/IOLCBNActionGroupQueryMaintainSessions.h"
#include "online/core/net/IOLCBNActionGroupQueryRepairSessions.h"
#include "online/core/net/IOLCBNActionGroupQuerySuccorSessions.h"
#include "online/core/net/IOLCBNActionGroupSearchMyGroups.h"
#include "online/core/net/IOLCBNActionMBDownLoadSkin.h"
#include "online/core/net/IOLCBNActionMBDownloadMyUnits.h"
#include "online/core/net/IOLCBNActionMBDownloadSkinPic.h"
#include "online/core/net/IOLCBNActionMBDownloadUnit.h"
#include "online/core/net/IOLCBNActionMBDownloadUnitPic.h"
#include "online/core/net/IOLCBNActionMBGetMyUnitsSyncTime.h"
#include "online/core/net/IOLCBNActionMBSearchSkin.h"
#include "online/core/net/IOLCBNActionMBSearchUnit.h"
#include "online/core/net/IOLCBNActionMBUploadMyUnitPic.h"
#include "online/core/net/IOLCBNActionMBUploadMyUnits.h"
#include "online/core/net/IOLCBNActionOpaqueP1.h"
#include "online/core/net/IOLCBNActionOpaqueP2.h"
#include "online/core/net/IOLCBNActionOpaqueP2R13.h"
#include "online/core/net/IOLCBNActionOpaqueR9.h"
#include "online/core/net/IOLCBNActionSampleDownloadSample.h"
#include "online/core/net/IOLCBNActionSampleSearchSamples.h"
#include "online/core/net/IOLCBNActionSampleUploadSample.h"
#include "online/core/net/IOLCBNActionSearchDeviceVersion.h"
#include "online/core/net/IOLCBNActionStatGetFuelSamples.h"
#include "online/core/net/IOLCBNActionStatGetTourSamples.h"
#include "online/core/net/IOLCBNActionUserGetPortrait.h"
#include "online/core/net/IOLCBNActionUserLogin.h"
#include "online/core/net/IOLCBNActionUserLogoff.h"
#include "online/core/net/IOLCBNActionUserRegister.h"
#include "online/core/net/IOLCBNActionUserSyncUserInfo.h"
#include "online/core/net/IOLCBNActionUserUpdatePW.h"
#include "online/core/net/IOLCBNActionUserUpdatePortrait.h"
#include "online/core/net/IOLCBNActionUserUpdateVehicleDynaInfo.h"
#include "online/core/net/IOLCBNActionWarnDownloadMyUnits.h"
#include "online/core/net/IOLCBNActionWarnDownloadUnit.h"
#include "online/core/net/IOLCBNActionWarnGetMyUnitsSyncTime.h"
#include "online/core/net/IOLCBNActionWarnSearchUnit.h"
#include "online/core/net/IOLCBNActionWarnUploadMyUnits.h"

// Common part of the probes.
struct CNetProbeSlots {
    // There are 24 cells of 64 bytes, 1536 bytes in all, numbered 0 to 23. The highest address
    // handed out below is Slot(19) at offset 1216, so numbers up to 23 still fit before the array
    // must grow. The array is aligned to 16 and the cells lie a multiple of 16 apart, so each cell
    // is aligned to 16 too, enough for the casts to types that need no more than that. The zero
    // fill makes a stray read through such an address find zeros.
    alignas(16) unsigned char slots[24 * 64] = {};
    // Does plain address arithmetic with no range check, so n must stay within 0 to 23; Slot(10)
    // is slots + 640 and Slot(11) is slots + 704. Two probes have separate arrays, so the same n
    // gives a different address on each, and an address is good only while its probe is alive. The
    // result is untyped, and a getter casts it to the pointer type of its interface.
    const void* Slot(int n) const { return slots + 64 * n; }
    // Goes up by one for each SetResult, whatever the code, so a result lost on the way leaves 0
    // and one delivered twice leaves 2. The code itself goes to m_nRet, which holds just the
    // latest one.
    int results = 0;
};

// The getter numbers follow the order of the overrides, with Request counted as 8: here SetResult
// takes 9 and GetMyUnits 10. The same count holds in the probes below, where a method that answers
// no number still uses one up. The numbers are literals, so a method added in the middle of an
// interface means renumbering the later getters by hand.
class CProbeOLCBNActionDiagDownloadMyUnits final : public TOLCBNAction<IOLCBNActionDiagDownloadMyUnits, 0>, public CNetProbeSlots {
public:
    // Returns 0 without starting any transfer, so calling it through the bridge leaves m_nRet,
    // results and the slots as they were.
    int Request() override { return 0; }
    // The record pointer is dropped, so null will do for it, and GetMyUnits goes on answering slot
    // 10 instead of what was passed. The return value is 0 for any code, which leaves m_nRet and
    // results as the places to see that the call arrived.
    int SetResult(int code, const tagOLCBNMyUnits_t*) override { m_nRet = code; ++results; return 0; }
    // The cast only gives the slot address another type. No record is ever built there, so the
    // pointer is meant to be compared with Slot(10), not read for its fields.
    const tagOLCBNMyUnits_t* GetMyUnits() override { return static_cast<const tagOLCBNMyUnits_t*>(Slot(10)); }
};

// Three IDs of the same type stand side by side here, and the compiler would accept them in any
// order. Their addresses tell them apart: vehicle at offset 640, unit at 704, report at 768, then
// the file name at 832.
class CProbeOLCBNActionDiagDownloadReport final : public TOLCBNAction<IOLCBNActionDiagDownloadReport, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    // Drops all four arguments. Because nothing is stored, the getters never return what a test
    // passed in, and null arguments are fine.
    int SetParam(const _taguuid_t*, const _taguuid_t*, const _taguuid_t*, const char*) override { return 0; }
    const _taguuid_t* GetVehicleID() override { return static_cast<const _taguuid_t*>(Slot(10)); }
    const _taguuid_t* GetUnitID() override { return static_cast<const _taguuid_t*>(Slot(11)); }
    const _taguuid_t* GetReportID() override { return static_cast<const _taguuid_t*>(Slot(12)); }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(13)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// One ID and one file name: SetParam takes number 9, so the getters answer slots 10 and 11, and
// SetResult closes the count at 12. The two getters differ in type as well as in address.
class CProbeOLCBNActionDiagDownloadUnit final : public TOLCBNAction<IOLCBNActionDiagDownloadUnit, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const _taguuid_t*, const char*) override { return 0; }
    const _taguuid_t* GetUnitID() override { return static_cast<const _taguuid_t*>(Slot(10)); }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(11)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// The picture name is char16_t text and the target file plain char text, so the two getters cannot
// be swapped without a type error; the slots 10 and 11 show in addition that the right method was
// called.
class CProbeOLCBNActionDiagDownloadUnitPic final : public TOLCBNAction<IOLCBNActionDiagDownloadUnitPic, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const char16_t*, const char*) override { return 0; }
    const char16_t* GetPicName() override { return static_cast<const char16_t*>(Slot(10)); }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(11)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// With no SetParam in this request, SetResult moves up to number 9 and the sync time getter
// answers 10.
class CProbeOLCBNActionDiagGetMyUnitsSyncTime final : public TOLCBNAction<IOLCBNActionDiagGetMyUnitsSyncTime, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    // The time argument is ignored: after SetResult(0, 500) GetSyncTime still answers 10, m_nRet
    // is 0 and results has gone up by one.
    int SetResult(int code, int) override { m_nRet = code; ++results; return 0; }
    int GetSyncTime() override { return 10; }
};

// Four integers in a row make this request easy to cross-wire: offset 12, count 13, start 14 and
// end 15 keep them apart. SetResult uses up 16, so the total answers 17 and the result count 18.
// CProbeOLCBNActionSampleSearchSamples has the times ahead of the offset, so its numbers must not
// be copied from here.
class CProbeOLCBNActionDiagSearchReports final : public TOLCBNAction<IOLCBNActionDiagSearchReports, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const _taguuid_t*, const _taguuid_t*, int, int, int, int) override { return 0; }
    const _taguuid_t* GetVehicleID() override { return static_cast<const _taguuid_t*>(Slot(10)); }
    const _taguuid_t* GetUnitID() override { return static_cast<const _taguuid_t*>(Slot(11)); }
    int GetOffset() override { return 12; }
    int GetCount() override { return 13; }
    int GetStartTime() override { return 14; }
    int GetEndTime() override { return 15; }
    // Total, count and record array are all dropped, so the count passed in need not match any
    // real array, and GetTotal and GetResultCount stay at 17 and 18 afterwards.
    int SetResult(int code, int, int, const tagOLCBNDiagReport_t*) override { m_nRet = code; ++results; return 0; }
    int GetTotal() override { return 17; }
    int GetResultCount() override { return 18; }
    // Null for every index, although GetResultCount answers 18. Code that loops up to the count
    // gets 18 null pointers, so it must not dereference them; the null also cannot show which
    // index was asked for.
    const tagOLCBNDiagReport_t* GetResultByIdx(int) override { return nullptr; }
};

// The sort type sits between offset and count, so the numbers run 10, 11, 12 in that order.
// SetResult takes 13, which puts the total at 14 and the result count at 15.
class CProbeOLCBNActionDiagSearchUnit final : public TOLCBNAction<IOLCBNActionDiagSearchUnit, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    // All three values are plain integers and are ignored, so even SetParam(0, 0, 0) leaves the
    // getters at 10, 11 and 12.
    int SetParam(int, int, int) override { return 0; }
    int GetOffset() override { return 10; }
    int GetSortType() override { return 11; }
    int GetCount() override { return 12; }
    int SetResult(int code, int, int, const tagOLCBNUnitIdxWithPic_t*) override { m_nRet = code; ++results; return 0; }
    int GetTotal() override { return 14; }
    int GetResultCount() override { return 15; }
    const tagOLCBNUnitIdxWithPic_t* GetResultByIdx(int) override { return nullptr; }
};

// The upload direction has both a parameter and a result: the record to send is slot 10, SetResult
// takes 11, and the sync time that would come back answers 12. In the request that only asks for
// the sync time the same getter answers 10.
class CProbeOLCBNActionDiagUploadMyUnits final : public TOLCBNAction<IOLCBNActionDiagUploadMyUnits, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const tagOLCBNMyUnits_t*) override { return 0; }
    const tagOLCBNMyUnits_t* GetMyUnits() override { return static_cast<const tagOLCBNMyUnits_t*>(Slot(10)); }
    int SetResult(int code, int) override { m_nRet = code; ++results; return 0; }
    int GetSyncTime() override { return 12; }
};

// The file getter is named GetReportFile here, not GetDstFile, since the file is the source of an
// upload. It answers slot 13, after vehicle 10, unit 11 and the report record 12.
class CProbeOLCBNActionDiagUploadReport final : public TOLCBNAction<IOLCBNActionDiagUploadReport, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const _taguuid_t*, const _taguuid_t*, const tagOLCBNDiagReport_t*, const char*) override { return 0; }
    const _taguuid_t* GetVehicleID() override { return static_cast<const _taguuid_t*>(Slot(10)); }
    const _taguuid_t* GetUnitID() override { return static_cast<const _taguuid_t*>(Slot(11)); }
    // Slot 12 is the same position that GetReportID has in the download probe, but here the type
    // is a report record and not an ID.
    const tagOLCBNDiagReport_t* GetReport() override { return static_cast<const tagOLCBNDiagReport_t*>(Slot(12)); }
    const char* GetReportFile() override { return static_cast<const char*>(Slot(13)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// The version is an input here, given through SetParam ahead of the file name.
// CProbeOLCBNActionSearchDeviceVersion also answers slot 10 from GetVersion, but there it is the
// result of the search.
class CProbeOLCBNActionDownloadDeviceSoftware final : public TOLCBNAction<IOLCBNActionDownloadDeviceSoftware, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const char16_t*, const char*) override { return 0; }
    const char16_t* GetVersion() override { return static_cast<const char16_t*>(Slot(10)); }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(11)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// Starts with a number and not a pointer: the provider ID answers the integer 10, while the
// vehicle ID and the session are the addresses of slots 11 and 12.
class CProbeOLCBNActionGroupCommitMaintainSession final : public TOLCBNAction<IOLCBNActionGroupCommitMaintainSession, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(int, const _taguuid_t*, const tagOLCBNSPMaintainSession_t*) override { return 0; }
    int GetProviderID() override { return 10; }
    const _taguuid_t* GetVehicleID() override { return static_cast<const _taguuid_t*>(Slot(11)); }
    const tagOLCBNSPMaintainSession_t* GetSession() override { return static_cast<const tagOLCBNSPMaintainSession_t*>(Slot(12)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// Takes the same tagOLCBNSPMaintainSession_t record as the maintain commit and gives the same
// answers in the same places. The getters alone therefore cannot tell the two requests apart; the
// probe class and the table row do.
class CProbeOLCBNActionGroupCommitRepairSession final : public TOLCBNAction<IOLCBNActionGroupCommitRepairSession, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(int, const _taguuid_t*, const tagOLCBNSPMaintainSession_t*) override { return 0; }
    int GetProviderID() override { return 10; }
    const _taguuid_t* GetVehicleID() override { return static_cast<const _taguuid_t*>(Slot(11)); }
    const tagOLCBNSPMaintainSession_t* GetSession() override { return static_cast<const tagOLCBNSPMaintainSession_t*>(Slot(12)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// Laid out like the other two commits, provider 10, vehicle 11 and session 12, but with
// tagOLCBNSPSuccorSession_t as the record, so a session pointer of the wrong kind does not
// compile.
class CProbeOLCBNActionGroupCommitSuccorSession final : public TOLCBNAction<IOLCBNActionGroupCommitSuccorSession, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(int, const _taguuid_t*, const tagOLCBNSPSuccorSession_t*) override { return 0; }
    int GetProviderID() override { return 10; }
    const _taguuid_t* GetVehicleID() override { return static_cast<const _taguuid_t*>(Slot(11)); }
    const tagOLCBNSPSuccorSession_t* GetSession() override { return static_cast<const tagOLCBNSPSuccorSession_t*>(Slot(12)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// Served by the table row that calls GroupGetBulletinPic, whose name differs from that of the
// class. The picture name is slot 10 and the target file slot 11.
class CProbeOLCBNActionGroupDownloadBulletinPic final : public TOLCBNAction<IOLCBNActionGroupDownloadBulletinPic, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const char16_t*, const char*) override { return 0; }
    const char16_t* GetPicName() override { return static_cast<const char16_t*>(Slot(10)); }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(11)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// Has the same method list as the bulletin picture and member photo downloads, so it answers with
// the same slot numbers. What still differs is the object: the addresses lie in this probe's own
// array.
class CProbeOLCBNActionGroupDownloadLogo final : public TOLCBNAction<IOLCBNActionGroupDownloadLogo, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const char16_t*, const char*) override { return 0; }
    const char16_t* GetPicName() override { return static_cast<const char16_t*>(Slot(10)); }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(11)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// Both texts are inputs; the download would leave its data in the named file, so SetResult carries
// just the code and there is no result getter after it.
class CProbeOLCBNActionGroupDownloadMemberPhoto final : public TOLCBNAction<IOLCBNActionGroupDownloadMemberPhoto, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const char16_t*, const char*) override { return 0; }
    const char16_t* GetPicName() override { return static_cast<const char16_t*>(Slot(10)); }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(11)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// Unlike the session queries, this one has no vehicle ID, so everything after the provider moves
// up by one: offset 11, count 12, start 13, end 14. SetResult takes 15, and the total and result
// count answer 16 and 17.
class CProbeOLCBNActionGroupGetBulletins final : public TOLCBNAction<IOLCBNActionGroupGetBulletins, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(int, int, int, int, int) override { return 0; }
    int GetProviderID() override { return 10; }
    int GetOffset() override { return 11; }
    int GetCount() override { return 12; }
    int GetStartTime() override { return 13; }
    int GetEndTime() override { return 14; }
    int SetResult(int code, int, int, const tagOLCBNSPBulletin_t*) override { m_nRet = code; ++results; return 0; }
    int GetTotal() override { return 16; }
    int GetResultCount() override { return 17; }
    // The index is ignored and no bulletin record exists, so null comes back for 0 as well as for
    // an index past the 17 that GetResultCount gives.
    const tagOLCBNSPBulletin_t* GetResultByIdx(int) override { return nullptr; }
};

// The vehicle ID at slot 11 is the only address among the inputs; the other five are the numbers
// 10, 12, 13, 14 and 15. Because 11 is missing from the integers, a getter that skips a place is
// seen at once: an offset read as 13 would really be the count.
class CProbeOLCBNActionGroupQueryMaintainSessions final : public TOLCBNAction<IOLCBNActionGroupQueryMaintainSessions, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(int, const _taguuid_t*, int, int, int, int) override { return 0; }
    int GetProviderID() override { return 10; }
    const _taguuid_t* GetVehicleID() override { return static_cast<const _taguuid_t*>(Slot(11)); }
    int GetOffset() override { return 12; }
    int GetCount() override { return 13; }
    int GetStartTime() override { return 14; }
    int GetEndTime() override { return 15; }
    int SetResult(int code, int, int, const tagOLCBNSPMaintainSession_t*) override { m_nRet = code; ++results; return 0; }
    int GetTotal() override { return 17; }
    int GetResultCount() override { return 18; }
    const tagOLCBNSPMaintainSession_t* GetResultByIdx(int) override { return nullptr; }
};

// Returns maintain session records, as the repair commit sends them, so this probe matches the
// maintain query in every type and number. Only the table row, through QueryRepairSessions, sets
// it apart.
class CProbeOLCBNActionGroupQueryRepairSessions final : public TOLCBNAction<IOLCBNActionGroupQueryRepairSessions, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(int, const _taguuid_t*, int, int, int, int) override { return 0; }
    int GetProviderID() override { return 10; }
    const _taguuid_t* GetVehicleID() override { return static_cast<const _taguuid_t*>(Slot(11)); }
    int GetOffset() override { return 12; }
    int GetCount() override { return 13; }
    int GetStartTime() override { return 14; }
    int GetEndTime() override { return 15; }
    int SetResult(int code, int, int, const tagOLCBNSPMaintainSession_t*) override { m_nRet = code; ++results; return 0; }
    int GetTotal() override { return 17; }
    int GetResultCount() override { return 18; }
    const tagOLCBNSPMaintainSession_t* GetResultByIdx(int) override { return nullptr; }
};

// Keeps the layout of the other two session queries, with SetResult at 16 between the end time 15
// and the total 17, while the records are of the succor type.
class CProbeOLCBNActionGroupQuerySuccorSessions final : public TOLCBNAction<IOLCBNActionGroupQuerySuccorSessions, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(int, const _taguuid_t*, int, int, int, int) override { return 0; }
    int GetProviderID() override { return 10; }
    const _taguuid_t* GetVehicleID() override { return static_cast<const _taguuid_t*>(Slot(11)); }
    int GetOffset() override { return 12; }
    int GetCount() override { return 13; }
    int GetStartTime() override { return 14; }
    int GetEndTime() override { return 15; }
    int SetResult(int code, int, int, const tagOLCBNSPSuccorSession_t*) override { m_nRet = code; ++results; return 0; }
    int GetTotal() override { return 17; }
    int GetResultCount() override { return 18; }
    // Uses up number 19 without showing it, since a null answer carries no slot.
    const tagOLCBNSPSuccorSession_t* GetResultByIdx(int) override { return nullptr; }
};

// The search text comes first at slot 10 and the vehicle ID second at slot 11. SetResult takes 12,
// so the group it would deliver is at slot 13, offset 832.
class CProbeOLCBNActionGroupSearchMyGroups final : public TOLCBNAction<IOLCBNActionGroupSearchMyGroups, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const char16_t*, const _taguuid_t*) override { return 0; }
    const char16_t* GetText() override { return static_cast<const char16_t*>(Slot(10)); }
    const _taguuid_t* GetVehicleID() override { return static_cast<const _taguuid_t*>(Slot(11)); }
    int SetResult(int code, const tagOLCBNSPGroup_t*) override { m_nRet = code; ++results; return 0; }
    // A single record and not a list, hence a real slot address; the searches that go by index
    // answer null at this point.
    const tagOLCBNSPGroup_t* GetGroup() override { return static_cast<const tagOLCBNSPGroup_t*>(Slot(13)); }
};

// The class name spells DownLoad with a capital L, as its interface and the sink method do, and a
// search for Download with exact case will miss it. Its ID getter is GetUnitID although the
// request is for a skin.
class CProbeOLCBNActionMBDownLoadSkin final : public TOLCBNAction<IOLCBNActionMBDownLoadSkin, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const _taguuid_t*, const char*) override { return 0; }
    const _taguuid_t* GetUnitID() override { return static_cast<const _taguuid_t*>(Slot(10)); }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(11)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// Has no SetParam, so the record getter comes right after SetResult, at slot 10. The upload
// counterpart answers slot 10 too, but there the record is the input.
class CProbeOLCBNActionMBDownloadMyUnits final : public TOLCBNAction<IOLCBNActionMBDownloadMyUnits, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetResult(int code, const tagOLCBNMyUnits_t*) override { m_nRet = code; ++results; return 0; }
    const tagOLCBNMyUnits_t* GetMyUnits() override { return static_cast<const tagOLCBNMyUnits_t*>(Slot(10)); }
};

// Asks for the picture by its char16_t name, while the skin download next to it in the table goes
// by ID; both use slot 10 for the key and slot 11 for the file.
class CProbeOLCBNActionMBDownloadSkinPic final : public TOLCBNAction<IOLCBNActionMBDownloadSkinPic, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const char16_t*, const char*) override { return 0; }
    const char16_t* GetPicName() override { return static_cast<const char16_t*>(Slot(10)); }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(11)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// The ID at offset 640 and the file name at 704 are both addresses in the same array, 64 bytes
// apart, so a test can also name a wrong answer: an offset of 704 in place of 640 means that the
// getter after the intended one ran.
class CProbeOLCBNActionMBDownloadUnit final : public TOLCBNAction<IOLCBNActionMBDownloadUnit, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const _taguuid_t*, const char*) override { return 0; }
    const _taguuid_t* GetUnitID() override { return static_cast<const _taguuid_t*>(Slot(10)); }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(11)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// Used for entry 29, with the unit picture name at slot 10. The reverse direction,
// CProbeOLCBNActionMBUploadMyUnitPic, gives its picture name from slot 13, because there it is
// part of the result.
class CProbeOLCBNActionMBDownloadUnitPic final : public TOLCBNAction<IOLCBNActionMBDownloadUnitPic, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const char16_t*, const char*) override { return 0; }
    const char16_t* GetPicName() override { return static_cast<const char16_t*>(Slot(10)); }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(11)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// Answers the small integer 10 from GetSyncTime, the number that the first getter after a SetParam
// also has in other probes. A test must therefore compare it in the context of this request and
// not take 10 as unique across probes.
class CProbeOLCBNActionMBGetMyUnitsSyncTime final : public TOLCBNAction<IOLCBNActionMBGetMyUnitsSyncTime, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetResult(int code, int) override { m_nRet = code; ++results; return 0; }
    int GetSyncTime() override { return 10; }
};

// Shares its record type and its whole layout with the unit search below, so a skin search sent to
// the unit method would not show in these numbers. The pairing of class and sink method in the
// table has to be right for that.
class CProbeOLCBNActionMBSearchSkin final : public TOLCBNAction<IOLCBNActionMBSearchSkin, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(int, int, int) override { return 0; }
    int GetOffset() override { return 10; }
    int GetSortType() override { return 11; }
    int GetCount() override { return 12; }
    int SetResult(int code, int, int, const tagOLCBNUnitIdxWithPic_t*) override { m_nRet = code; ++results; return 0; }
    int GetTotal() override { return 14; }
    int GetResultCount() override { return 15; }
    const tagOLCBNUnitIdxWithPic_t* GetResultByIdx(int) override { return nullptr; }
};

// Offset 10, sort type 11 and count 12 are the inputs, total 14 and result count 15 the outputs;
// the gap at 13 is SetResult, so the two groups can be told apart at a glance.
class CProbeOLCBNActionMBSearchUnit final : public TOLCBNAction<IOLCBNActionMBSearchUnit, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(int, int, int) override { return 0; }
    int GetOffset() override { return 10; }
    int GetSortType() override { return 11; }
    int GetCount() override { return 12; }
    int SetResult(int code, int, int, const tagOLCBNUnitIdxWithPic_t*) override { m_nRet = code; ++results; return 0; }
    int GetTotal() override { return 14; }
    int GetResultCount() override { return 15; }
    const tagOLCBNUnitIdxWithPic_t* GetResultByIdx(int) override { return nullptr; }
};

// The local picture file is the input at slot 11, in plain char text, and the picture name is the
// output at slot 13, in char16_t text. SetResult lies between them at 12.
class CProbeOLCBNActionMBUploadMyUnitPic final : public TOLCBNAction<IOLCBNActionMBUploadMyUnitPic, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const _taguuid_t*, const char*) override { return 0; }
    const _taguuid_t* GetUnitID() override { return static_cast<const _taguuid_t*>(Slot(10)); }
    const char* GetPicFile() override { return static_cast<const char*>(Slot(11)); }
    // The name passed with the result is not kept. GetPicName answers slot 13 before and after
    // this call, so the forwarding of the name itself has to be checked by other means than this
    // probe.
    int SetResult(int code, const char16_t*) override { m_nRet = code; ++results; return 0; }
    const char16_t* GetPicName() override { return static_cast<const char16_t*>(Slot(13)); }
};

// GetSyncTime answers 12 because SetParam, GetMyUnits and SetResult stand before it as 9, 10 and
// 11.
class CProbeOLCBNActionMBUploadMyUnits final : public TOLCBNAction<IOLCBNActionMBUploadMyUnits, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const tagOLCBNMyUnits_t*) override { return 0; }
    const tagOLCBNMyUnits_t* GetMyUnits() override { return static_cast<const tagOLCBNMyUnits_t*>(Slot(10)); }
    int SetResult(int code, int) override { m_nRet = code; ++results; return 0; }
    int GetSyncTime() override { return 12; }
};

// One input and one result, both untyped, for calls whose records have no type of their own here.
// The table uses this class for entries 10, 14, 16 and 17, so a change to it reaches all four of
// them.
class CProbeOLCBNActionOpaqueP1 final : public TOLCBNAction<IOLCBNActionOpaqueP1, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const void*) override { return 0; }
    // Offset 640 for the input against 768 for the result value. Both are const void*, so the
    // address is the sole thing that separates the two getters.
    const void* GetParam1() override { return static_cast<const void*>(Slot(10)); }
    int SetResult(int code, const void*) override { m_nRet = code; ++results; return 0; }
    const void* GetResultValue() override { return static_cast<const void*>(Slot(12)); }
};

// The most reused probe: entries 15, 18, 20, 38, 46, 48 and 65 all create it. With two untyped
// inputs and an untyped result, the slots 10, 11 and 13 are what reveals a swap, as the compiler
// sees three equal signatures.
class CProbeOLCBNActionOpaqueP2 final : public TOLCBNAction<IOLCBNActionOpaqueP2, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const void*, const void*) override { return 0; }
    const void* GetParam1() override { return static_cast<const void*>(Slot(10)); }
    const void* GetParam2() override { return static_cast<const void*>(Slot(11)); }
    int SetResult(int code, const void*) override { m_nRet = code; ++results; return 0; }
    const void* GetResultValue() override { return static_cast<const void*>(Slot(13)); }
};

// Differs from CProbeOLCBNActionOpaqueP2 in the order of the last two methods: the result value
// comes first, at 12, and SetResult last, at 13. Merging the two classes would make GetResultValue
// answer 13 where this interface has 12.
class CProbeOLCBNActionOpaqueP2R13 final : public TOLCBNAction<IOLCBNActionOpaqueP2R13, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const void*, const void*) override { return 0; }
    const void* GetParam1() override { return static_cast<const void*>(Slot(10)); }
    const void* GetParam2() override { return static_cast<const void*>(Slot(11)); }
    const void* GetResultValue() override { return static_cast<const void*>(Slot(12)); }
    // Number 13 belongs to this method, the last of the class, so no getter answers 13 here.
    int SetResult(int code, const void*) override { m_nRet = code; ++results; return 0; }
};

// SetResult comes first, at number 9, and SetParam follows at 10. That pushes the inputs to 11 and
// 12, one later than in the other two-input probes, while the result value ends up at 13.
class CProbeOLCBNActionOpaqueR9 final : public TOLCBNAction<IOLCBNActionOpaqueR9, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetResult(int code, const void*) override { m_nRet = code; ++results; return 0; }
    int SetParam(const void*, const void*) override { return 0; }
    const void* GetParam1() override { return static_cast<const void*>(Slot(11)); }
    const void* GetParam2() override { return static_cast<const void*>(Slot(12)); }
    const void* GetResultValue() override { return static_cast<const void*>(Slot(13)); }
};

// Keyed by a tour ID, not by a vehicle ID. The ID is slot 10 and the target file slot 11, and
// SetResult carries nothing but the code.
class CProbeOLCBNActionSampleDownloadSample final : public TOLCBNAction<IOLCBNActionSampleDownloadSample, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const _taguuid_t*, const char*) override { return 0; }
    const _taguuid_t* GetTourID() override { return static_cast<const _taguuid_t*>(Slot(10)); }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(11)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// The time range stands ahead of the paging values: start 11, end 12, offset 13, count 14. With
// SetResult at 15, the total answers 16 and the result count 17, each one lower than in the report
// search, which has a second ID.
class CProbeOLCBNActionSampleSearchSamples final : public TOLCBNAction<IOLCBNActionSampleSearchSamples, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const _taguuid_t*, int, int, int, int) override { return 0; }
    const _taguuid_t* GetVehicleID() override { return static_cast<const _taguuid_t*>(Slot(10)); }
    int GetStartTime() override { return 11; }
    int GetEndTime() override { return 12; }
    int GetOffset() override { return 13; }
    int GetCount() override { return 14; }
    int SetResult(int code, int, int, const tagOLCBNTourInfo_t*) override { m_nRet = code; ++results; return 0; }
    int GetTotal() override { return 16; }
    int GetResultCount() override { return 17; }
    const tagOLCBNTourInfo_t* GetResultByIdx(int) override { return nullptr; }
};

// Vehicle ID, tour record and source file fill slots 10 to 12 in the order of the SetParam
// arguments.
class CProbeOLCBNActionSampleUploadSample final : public TOLCBNAction<IOLCBNActionSampleUploadSample, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const _taguuid_t*, const tagOLCBNTourInfo_t*, const char*) override { return 0; }
    const _taguuid_t* GetVehicleID() override { return static_cast<const _taguuid_t*>(Slot(10)); }
    const tagOLCBNTourInfo_t* GetTourInfo() override { return static_cast<const tagOLCBNTourInfo_t*>(Slot(11)); }
    const char* GetTourFile() override { return static_cast<const char*>(Slot(12)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// Nothing is passed in, so there is no SetParam and SetResult takes number 9. The version found is
// then the first getter, at slot 10.
class CProbeOLCBNActionSearchDeviceVersion final : public TOLCBNAction<IOLCBNActionSearchDeviceVersion, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetResult(int code, const char16_t*) override { m_nRet = code; ++results; return 0; }
    const char16_t* GetVersion() override { return static_cast<const char16_t*>(Slot(10)); }
};

// The file name comes after the three integers 11, 12 and 13, at slot 14, and the request also has
// two float results after SetResult at 15.
class CProbeOLCBNActionStatGetFuelSamples final : public TOLCBNAction<IOLCBNActionStatGetFuelSamples, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const _taguuid_t*, int, int, int, const char*) override { return 0; }
    const _taguuid_t* GetVehicleID() override { return static_cast<const _taguuid_t*>(Slot(10)); }
    int GetStartTime() override { return 11; }
    int GetEndTime() override { return 12; }
    int GetTimeSpan() override { return 13; }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(14)); }
    int SetResult(int code, float, float) override { m_nRet = code; ++results; return 0; }
    // Whole numbers this small are exact in a float, so 16.0f can be compared with == after a trip
    // through the bridge. A getter wired as an integer function would not give this value
    // reliably, which is what makes the float type worth probing.
    float GetValue1() override { return 16.0f; }
    float GetValue2() override { return 17.0f; }
};

// Takes the same inputs as the fuel request, with slot 14 for the file, but returns only a code,
// so the class ends at SetResult with number 15.
class CProbeOLCBNActionStatGetTourSamples final : public TOLCBNAction<IOLCBNActionStatGetTourSamples, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const _taguuid_t*, int, int, int, const char*) override { return 0; }
    const _taguuid_t* GetVehicleID() override { return static_cast<const _taguuid_t*>(Slot(10)); }
    int GetStartTime() override { return 11; }
    int GetEndTime() override { return 12; }
    int GetTimeSpan() override { return 13; }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(14)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// SetResult is ahead of SetParam here, so the picture name and the file are at slots 11 and 12.
// The other picture downloads with the same two getters have them at 10 and 11.
class CProbeOLCBNActionUserGetPortrait final : public TOLCBNAction<IOLCBNActionUserGetPortrait, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
    int SetParam(const char16_t*, const char*) override { return 0; }
    const char16_t* GetPicName() override { return static_cast<const char16_t*>(Slot(11)); }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(12)); }
};

// One account goes in and a mixed result comes out. After SetResult at 11 come the user info 12,
// the vehicle count 13, the vehicle by index 14, the score status 15 and the sync time 16.
class CProbeOLCBNActionUserLogin final : public TOLCBNAction<IOLCBNActionUserLogin, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const tagOLCBNUserAccount_t*) override { return 0; }
    const tagOLCBNUserAccount_t* GetAccount() override { return static_cast<const tagOLCBNUserAccount_t*>(Slot(10)); }
    // Six arguments, of which only the code is kept. The two integers, the vehicle count in third
    // place and the last one, are equal in type and both dropped, so a swap between them does not
    // show in this probe.
    int SetResult(int code, const tagOLCBNUserInfo_t*, int, const tagOLCBNVehicleInfo_t*, const tagOLUserEncourageStatusInfo_t*, int) override { m_nRet = code; ++results; return 0; }
    const tagOLCBNUserInfo_t* GetUserInfo() override { return static_cast<const tagOLCBNUserInfo_t*>(Slot(12)); }
    int GetVehicleCount() override { return 13; }
    // Number 14 is used up here but never answered. The count getter says 13 while each vehicle is
    // null, so a loop over the vehicles must cope with null entries.
    const tagOLCBNVehicleInfo_t* GetVehicleByIdx(int) override { return nullptr; }
    const tagOLUserEncourageStatusInfo_t* GetScoreStatus() override { return static_cast<const tagOLUserEncourageStatusInfo_t*>(Slot(15)); }
    int GetSyncTime() override { return 16; }
};

// The smallest probe: no input and no result beyond the code. Its wiring can be seen only through
// m_nRet and results.
class CProbeOLCBNActionUserLogoff final : public TOLCBNAction<IOLCBNActionUserLogoff, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// The longest method list here, running up to number 19. Inputs take 10 to 14 and results 16 to
// 19, with SetResult at 15 as the border. It sets the lower bound for the slot array: slot 19 ends
// at byte 1280, within the 1536 available.
class CProbeOLCBNActionUserRegister final : public TOLCBNAction<IOLCBNActionUserRegister, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const tagOLCBNUserAccount_t*, const tagOLCBNUserInfo_t*, int, const tagOLCBNVehicleInfo_t*) override { return 0; }
    const tagOLCBNUserAccount_t* GetAccount() override { return static_cast<const tagOLCBNUserAccount_t*>(Slot(10)); }
    const tagOLCBNUserInfo_t* GetUserInfo() override { return static_cast<const tagOLCBNUserInfo_t*>(Slot(11)); }
    int GetVehicleCount() override { return 12; }
    const tagOLCBNVehicleInfo_t* GetVehicleByIdx(int) override { return nullptr; }
    // Gives the start of the vehicle array as one address, slot 14, while GetVehicleByIdx answers
    // null even for index 0. A test must not expect the two to agree as they would on a real
    // array.
    const tagOLCBNVehicleInfo_t* GetVehicles() override { return static_cast<const tagOLCBNVehicleInfo_t*>(Slot(14)); }
    int SetResult(int code, int, const tagOLCBNVehicleDeviceInfo_t*, const tagOLUserEncourageStatusInfo_t*, int) override { m_nRet = code; ++results; return 0; }
    int GetDeviceCount() override { return 16; }
    const tagOLCBNVehicleDeviceInfo_t* GetDeviceByIdx(int) override { return nullptr; }
    // Stands before the score status in this class, so the time is 18 and the status slot 19. In
    // the login and sync probes the status comes first.
    int GetSyncTime() override { return 18; }
    const tagOLUserEncourageStatusInfo_t* GetScoreStatus() override { return static_cast<const tagOLUserEncourageStatusInfo_t*>(Slot(19)); }
};

// Like the registration without the account, so the inputs start one earlier: user info 10,
// vehicle count 11, vehicle by index 12 and the vehicle array 13. SetResult at 14 is followed by
// the score status 15 and the sync time 16.
class CProbeOLCBNActionUserSyncUserInfo final : public TOLCBNAction<IOLCBNActionUserSyncUserInfo, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const tagOLCBNUserInfo_t*, int, const tagOLCBNVehicleInfo_t*) override { return 0; }
    const tagOLCBNUserInfo_t* GetUserInfo() override { return static_cast<const tagOLCBNUserInfo_t*>(Slot(10)); }
    int GetVehicleCount() override { return 11; }
    const tagOLCBNVehicleInfo_t* GetVehicleByIdx(int) override { return nullptr; }
    const tagOLCBNVehicleInfo_t* GetVehicles() override { return static_cast<const tagOLCBNVehicleInfo_t*>(Slot(13)); }
    int SetResult(int code, const tagOLCBNVehicleDeviceInfo_t*, const tagOLUserEncourageStatusInfo_t*, int) override { m_nRet = code; ++results; return 0; }
    const tagOLUserEncourageStatusInfo_t* GetScoreStatus() override { return static_cast<const tagOLUserEncourageStatusInfo_t*>(Slot(15)); }
    int GetSyncTime() override { return 16; }
    // Stands last and takes number 17. The interface has no device count to go with it, and
    // SetResult receives the device pointer without a count as well.
    const tagOLCBNVehicleDeviceInfo_t* GetDeviceByIdx(int) override { return nullptr; }
};

// SetResult takes 9 and SetParam 10, so the two texts start at 11.
class CProbeOLCBNActionUserUpdatePW final : public TOLCBNAction<IOLCBNActionUserUpdatePW, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
    int SetParam(const char16_t*, const char16_t*) override { return 0; }
    // The new password comes before the old one, at offset 704 against 768. Both have the same
    // type, so a swap compiles and is caught only by comparing the addresses.
    const char16_t* GetNewPW() override { return static_cast<const char16_t*>(Slot(11)); }
    const char16_t* GetOldPW() override { return static_cast<const char16_t*>(Slot(12)); }
};

// Goes from a local file at slot 10 to a stored picture name at slot 12, with SetResult at 11 in
// between; the score status and the sync time follow as 13 and 14.
class CProbeOLCBNActionUserUpdatePortrait final : public TOLCBNAction<IOLCBNActionUserUpdatePortrait, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const char*) override { return 0; }
    const char* GetPicFile() override { return static_cast<const char*>(Slot(10)); }
    int SetResult(int code, const char16_t*, const tagOLUserEncourageStatusInfo_t*, int) override { m_nRet = code; ++results; return 0; }
    const char16_t* GetPicName() override { return static_cast<const char16_t*>(Slot(12)); }
    const tagOLUserEncourageStatusInfo_t* GetScoreStatus() override { return static_cast<const tagOLUserEncourageStatusInfo_t*>(Slot(13)); }
    int GetSyncTime() override { return 14; }
};

// SetResult at 12 splits the inputs, vehicle ID 10 and dynamic info 11, from the score status 13
// and the sync time 14. The status is an address and the time an integer, so each is checked in
// its own way.
class CProbeOLCBNActionUserUpdateVehicleDynaInfo final : public TOLCBNAction<IOLCBNActionUserUpdateVehicleDynaInfo, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const _taguuid_t*, const tagOLCBNVehicleDynaInfo_t*) override { return 0; }
    const _taguuid_t* GetVehicleID() override { return static_cast<const _taguuid_t*>(Slot(10)); }
    const tagOLCBNVehicleDynaInfo_t* GetDynaInfo() override { return static_cast<const tagOLCBNVehicleDynaInfo_t*>(Slot(11)); }
    int SetResult(int code, const tagOLUserEncourageStatusInfo_t*, int) override { m_nRet = code; ++results; return 0; }
    const tagOLUserEncourageStatusInfo_t* GetScoreStatus() override { return static_cast<const tagOLUserEncourageStatusInfo_t*>(Slot(13)); }
    int GetSyncTime() override { return 14; }
};

// Uses the same tagOLCBNMyUnits_t record as the download probes of the Diag and MB groups and the
// same slot 10. The sub-sink chosen in the table row makes the difference.
class CProbeOLCBNActionWarnDownloadMyUnits final : public TOLCBNAction<IOLCBNActionWarnDownloadMyUnits, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetResult(int code, const tagOLCBNMyUnits_t*) override { m_nRet = code; ++results; return 0; }
    const tagOLCBNMyUnits_t* GetMyUnits() override { return static_cast<const tagOLCBNMyUnits_t*>(Slot(10)); }
};

// The typed probe of entry 47. Its neighbours in the table, entries 46 and 48 for the pictures, go
// through CProbeOLCBNActionOpaqueP2 instead.
class CProbeOLCBNActionWarnDownloadUnit final : public TOLCBNAction<IOLCBNActionWarnDownloadUnit, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const _taguuid_t*, const char*) override { return 0; }
    const _taguuid_t* GetUnitID() override { return static_cast<const _taguuid_t*>(Slot(10)); }
    const char* GetDstFile() override { return static_cast<const char*>(Slot(11)); }
    int SetResult(int code) override { m_nRet = code; ++results; return 0; }
};

// Equal in shape to the sync time probes of the other two groups, so 10 arriving from GetSyncTime
// proves the getter but not the group that was called.
class CProbeOLCBNActionWarnGetMyUnitsSyncTime final : public TOLCBNAction<IOLCBNActionWarnGetMyUnitsSyncTime, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetResult(int code, int) override { m_nRet = code; ++results; return 0; }
    int GetSyncTime() override { return 10; }
};

// The records are tagOLCBNUnitIdx_t, without the picture part in the type name that the Diag and
// MB searches have, so this class cannot stand in for them. The numbers are the same: 10 to 12 for
// the inputs, 14 and 15 for the totals.
class CProbeOLCBNActionWarnSearchUnit final : public TOLCBNAction<IOLCBNActionWarnSearchUnit, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(int, int, int) override { return 0; }
    int GetOffset() override { return 10; }
    int GetSortType() override { return 11; }
    int GetCount() override { return 12; }
    int SetResult(int code, int, int, const tagOLCBNUnitIdx_t*) override { m_nRet = code; ++results; return 0; }
    int GetTotal() override { return 14; }
    int GetResultCount() override { return 15; }
    const tagOLCBNUnitIdx_t* GetResultByIdx(int) override { return nullptr; }
};

// Closes the probe classes with the upload layout again: record at slot 10, SetResult 11, sync
// time 12.
class CProbeOLCBNActionWarnUploadMyUnits final : public TOLCBNAction<IOLCBNActionWarnUploadMyUnits, 0>, public CNetProbeSlots {
public:
    int Request() override { return 0; }
    int SetParam(const tagOLCBNMyUnits_t*) override { return 0; }
    const tagOLCBNMyUnits_t* GetMyUnits() override { return static_cast<const tagOLCBNMyUnits_t*>(Slot(10)); }
    int SetResult(int code, int) override { m_nRet = code; ++results; return 0; }
    int GetSyncTime() override { return 12; }
};

// One row ties a table entry to its probe and to the call that carries it. The lambdas in the rows
// capture nothing, which is what lets them convert to plain function pointers; a row that captured
// a variable would not compile.
struct tagNetProbe_t {
    // Runs from 4 to 66 without a gap, so a row's index is its entry minus 4; entry 23, for
    // example, is kNetProbes[19]. A row inserted out of order breaks that relation.
    int entry;
    // The upper part goes with the sink the row calls and the lower part counts from 1 within it:
    // 0x10001 to 0x10010 are the rows on GetUserSink(), 0x20001 begins those on GetSampleSink(),
    // and 0x90001 and 0x90002 go to the manager sink itself. The value is held here and not in the
    // probe class, since one opaque class serves rows of several kinds.
    int kind;
    // Creates a new probe with each call and returns the bare pointer, so ownership passes to the
    // caller. To reach results or Slot, go back through the concrete probe class or a
    // dynamic_cast: CNetProbeSlots is a separate base, and reinterpreting the IOLCBNAction address
    // as that type would not point at it.
    IOLCBNAction* (*make)();
    // Passes the request on and returns the sink method's value unchanged. The sink must not be
    // null, and the sub-sink that a row fetches must exist too, as it is called directly. Pass the
    // request made by the same row, since the parameter type IOLCBNAction would accept any probe
    // and the compiler cannot spot a mismatch.
    int (*send)(IOLCBNMgrSink* sink, IOLCBNAction* request);
};

// Every request entry of the table, in entry order.
inline const tagNetProbe_t kNetProbes[] = {
    {4, 0x90001, []() -> IOLCBNAction* { return new CProbeOLCBNActionSearchDeviceVersion; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->SearchDeviceVersion(r); }},
    {5, 0x90002, []() -> IOLCBNAction* { return new CProbeOLCBNActionDownloadDeviceSoftware; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->DownloadDeviceSoftware(r); }},
    {6, 0x10001, []() -> IOLCBNAction* { return new CProbeOLCBNActionUserRegister; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->Register(r); }},
    {7, 0x10002, []() -> IOLCBNAction* { return new CProbeOLCBNActionUserLogin; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->Logon(r); }},
    {8, 0x10003, []() -> IOLCBNAction* { return new CProbeOLCBNActionUserLogoff; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->Logoff(r); }},
    {9, 0x10004, []() -> IOLCBNAction* { return new CProbeOLCBNActionUserUpdatePW; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->UpdatePW(r); }},
    {10, 0x10005, []() -> IOLCBNAction* { return new CProbeOLCBNActionOpaqueP1; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->UpdateUserSecdaryInfo(r); }},
    {11, 0x10006, []() -> IOLCBNAction* { return new CProbeOLCBNActionUserUpdatePortrait; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->UpdateUserPortrait(r); }},
    {12, 0x10007, []() -> IOLCBNAction* { return new CProbeOLCBNActionUserGetPortrait; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->GetUserPortrait(r); }},
    {13, 0x10008, []() -> IOLCBNAction* { return new CProbeOLCBNActionOpaqueR9; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->GetVehiclePortrait(r); }},
    {14, 0x10009, []() -> IOLCBNAction* { return new CProbeOLCBNActionOpaqueP1; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->UpdateVehicleBaseInfo(r); }},
    {15, 0x1000a, []() -> IOLCBNAction* { return new CProbeOLCBNActionOpaqueP2; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->UpdateVehiclePortrait(r); }},
    {16, 0x1000b, []() -> IOLCBNAction* { return new CProbeOLCBNActionOpaqueP1; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->DelVehicle(r); }},
    {17, 0x1000c, []() -> IOLCBNAction* { return new CProbeOLCBNActionOpaqueP1; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->AddVehicle(r); }},
    {18, 0x1000d, []() -> IOLCBNAction* { return new CProbeOLCBNActionOpaqueP2; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->UpdateVehicleMaintainInfo(r); }},
    {19, 0x1000e, []() -> IOLCBNAction* { return new CProbeOLCBNActionUserUpdateVehicleDynaInfo; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->UpdateVehicleDynaInfo(r); }},
    {20, 0x1000f, []() -> IOLCBNAction* { return new CProbeOLCBNActionOpaqueP2; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->UpdateVehicleDeviceInfo(r); }},
    {21, 0x10010, []() -> IOLCBNAction* { return new CProbeOLCBNActionUserSyncUserInfo; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetUserSink()->SyncUser(r); }},
    {22, 0x20001, []() -> IOLCBNAction* { return new CProbeOLCBNActionSampleUploadSample; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetSampleSink()->UploadSample(r); }},
    {23, 0x20002, []() -> IOLCBNAction* { return new CProbeOLCBNActionSampleSearchSamples; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetSampleSink()->SearchSamples(r); }},
    {24, 0x20003, []() -> IOLCBNAction* { return new CProbeOLCBNActionSampleDownloadSample; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetSampleSink()->DownloadSample(r); }},
    {25, 0x30001, []() -> IOLCBNAction* { return new CProbeOLCBNActionMBSearchSkin; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetMBSink()->SearchSkin(r); }},
    {26, 0x30002, []() -> IOLCBNAction* { return new CProbeOLCBNActionMBDownloadSkinPic; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetMBSink()->DownloadSkinPic(r); }},
    {27, 0x30003, []() -> IOLCBNAction* { return new CProbeOLCBNActionMBDownLoadSkin; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetMBSink()->DownLoadSkin(r); }},
    {28, 0x30004, []() -> IOLCBNAction* { return new CProbeOLCBNActionMBSearchUnit; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetMBSink()->SearchMBUnit(r); }},
    {29, 0x30005, []() -> IOLCBNAction* { return new CProbeOLCBNActionMBDownloadUnitPic; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetMBSink()->DownloadMBUnitPic(r); }},
    {30, 0x30006, []() -> IOLCBNAction* { return new CProbeOLCBNActionMBDownloadUnit; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetMBSink()->DownloadMBUnit(r); }},
    {31, 0x30007, []() -> IOLCBNAction* { return new CProbeOLCBNActionMBUploadMyUnitPic; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetMBSink()->UploadMBUnitPic(r); }},
    {32, 0x30008, []() -> IOLCBNAction* { return new CProbeOLCBNActionMBGetMyUnitsSyncTime; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetMBSink()->VIGetMyUnitsSyncTime(r); }},
    {33, 0x30009, []() -> IOLCBNAction* { return new CProbeOLCBNActionMBDownloadMyUnits; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetMBSink()->VIDownloadMyUnits(r); }},
    {34, 0x3000a, []() -> IOLCBNAction* { return new CProbeOLCBNActionMBUploadMyUnits; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetMBSink()->VIUploadMyUnits(r); }},
    {35, 0x40001, []() -> IOLCBNAction* { return new CProbeOLCBNActionDiagSearchUnit; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetDiagSink()->SearchDiagUnit(r); }},
    {36, 0x40002, []() -> IOLCBNAction* { return new CProbeOLCBNActionDiagDownloadUnitPic; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetDiagSink()->DownloadDiagUnitPic(r); }},
    {37, 0x40003, []() -> IOLCBNAction* { return new CProbeOLCBNActionDiagDownloadUnit; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetDiagSink()->DownloadDiagUnit(r); }},
    {38, 0x40004, []() -> IOLCBNAction* { return new CProbeOLCBNActionOpaqueP2; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetDiagSink()->UploadDiagUnitPic(r); }},
    {39, 0x40005, []() -> IOLCBNAction* { return new CProbeOLCBNActionDiagGetMyUnitsSyncTime; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetDiagSink()->DiagGetMyUnitsSyncTime(r); }},
    {40, 0x40006, []() -> IOLCBNAction* { return new CProbeOLCBNActionDiagDownloadMyUnits; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetDiagSink()->DiagDownloadMyUnits(r); }},
    {41, 0x40007, []() -> IOLCBNAction* { return new CProbeOLCBNActionDiagUploadMyUnits; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetDiagSink()->DiagUploadMyUnits(r); }},
    {42, 0x40008, []() -> IOLCBNAction* { return new CProbeOLCBNActionDiagUploadReport; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetDiagSink()->UploadDiagReport(r); }},
    {43, 0x40009, []() -> IOLCBNAction* { return new CProbeOLCBNActionDiagSearchReports; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetDiagSink()->SearchDiagReport(r); }},
    {44, 0x4000a, []() -> IOLCBNAction* { return new CProbeOLCBNActionDiagDownloadReport; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetDiagSink()->DownloadDiagReport(r); }},
    {45, 0x50001, []() -> IOLCBNAction* { return new CProbeOLCBNActionWarnSearchUnit; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetWarnSink()->SearchWarnUnit(r); }},
    {46, 0x50002, []() -> IOLCBNAction* { return new CProbeOLCBNActionOpaqueP2; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetWarnSink()->DownloadWarnUnitPic(r); }},
    {47, 0x50003, []() -> IOLCBNAction* { return new CProbeOLCBNActionWarnDownloadUnit; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetWarnSink()->DownloadWarnUnit(r); }},
    {48, 0x50004, []() -> IOLCBNAction* { return new CProbeOLCBNActionOpaqueP2; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetWarnSink()->UploadWarnUnitPic(r); }},
    {49, 0x50005, []() -> IOLCBNAction* { return new CProbeOLCBNActionWarnGetMyUnitsSyncTime; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetWarnSink()->WarnGetMyUnitsSyncTime(r); }},
    {50, 0x50006, []() -> IOLCBNAction* { return new CProbeOLCBNActionWarnDownloadMyUnits; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetWarnSink()->WarnDownloadMyUnits(r); }},
    {51, 0x50007, []() -> IOLCBNAction* { return new CProbeOLCBNActionWarnUploadMyUnits; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetWarnSink()->WarnUploadMyUnits(r); }},
    {52, 0x60001, []() -> IOLCBNAction* { return new CProbeOLCBNActionStatGetFuelSamples; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetStatSink()->GetFuelSamples(r); }},
    {53, 0x60002, []() -> IOLCBNAction* { return new CProbeOLCBNActionStatGetTourSamples; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetStatSink()->GetTourSamples(r); }},
    {54, 0x70001, []() -> IOLCBNAction* { return new CProbeOLCBNActionGroupSearchMyGroups; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetGroupSink()->SearchMyGroups(r); }},
    {55, 0x70002, []() -> IOLCBNAction* { return new CProbeOLCBNActionGroupDownloadLogo; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetGroupSink()->GroupDownloadLogo(r); }},
    {56, 0x70003, []() -> IOLCBNAction* { return new CProbeOLCBNActionGroupDownloadMemberPhoto; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetGroupSink()->GroupDownloadMemberPhoto(r); }},
    {57, 0x70004, []() -> IOLCBNAction* { return new CProbeOLCBNActionGroupGetBulletins; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetGroupSink()->GroupGetBulletins(r); }},
    {58, 0x70005, []() -> IOLCBNAction* { return new CProbeOLCBNActionGroupDownloadBulletinPic; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetGroupSink()->GroupGetBulletinPic(r); }},
    {59, 0x70006, []() -> IOLCBNAction* { return new CProbeOLCBNActionGroupCommitMaintainSession; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetGroupSink()->CommitMaintainSession(r); }},
    {60, 0x70007, []() -> IOLCBNAction* { return new CProbeOLCBNActionGroupCommitRepairSession; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetGroupSink()->CommitRepairSession(r); }},
    {61, 0x70008, []() -> IOLCBNAction* { return new CProbeOLCBNActionGroupCommitSuccorSession; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetGroupSink()->CommitSuccorSession(r); }},
    {62, 0x70009, []() -> IOLCBNAction* { return new CProbeOLCBNActionGroupQueryMaintainSessions; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetGroupSink()->QueryMaintainSessions(r); }},
    {63, 0x7000a, []() -> IOLCBNAction* { return new CProbeOLCBNActionGroupQueryRepairSessions; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetGroupSink()->QueryRepairSessions(r); }},
    {64, 0x7000b, []() -> IOLCBNAction* { return new CProbeOLCBNActionGroupQuerySuccorSessions; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetGroupSink()->QuerySuccorSessions(r); }},
    {65, 0x80001, []() -> IOLCBNAction* { return new CProbeOLCBNActionOpaqueP2; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetNotifySink()->SearchNotify(r); }},
    {66, 0x80002, []() -> IOLCBNAction* { return new CProbeOLCBNActionOpaqueP2R13; }, [](IOLCBNMgrSink* s, IOLCBNAction* r) { return s->GetNotifySink()->NotifyRequest2(r); }},
};

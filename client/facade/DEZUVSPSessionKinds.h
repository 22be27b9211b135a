// DEZUVSPSessionKinds.h - the three kinds of service session (maintenance,
// repair, rescue) as the session family template uses them: the value
// object, the record, the flat functions of the kind and the one rule in
// which they differ, when a searched range's end time reads as a date.
#pragma once

#include <cstdint>

#include "client/facade/OLIOSSPMaintainSession.h"
#include "client/facade/OLIOSSPRepairSession.h"
#include "client/facade/OLIOSSPSuccorSession.h"
#include "online/accounts/OLUserGroupApi.h"

// Gives the three kinds of service session one common shape, so that a template can take the kind
// as a parameter and use the same member names for each. The structs hold no state: they consist
// of type aliases, constant pointers to the online logic's functions and static helpers. Commit
// stands alone, while Begin, Next and End drive a search and Count, At, UpdateTime and Param read
// its result.
struct DEZUVSPMaintainKind {
  using Object = OLIOSSPMaintainSession;
  using Record = tagOLCBNSPMaintainSession_t;
  static constexpr auto Commit = &OLUserGroupCommitMaintainSession;
  static constexpr auto Begin = &OLUserGroupSearchMaintainSessionsBeginByVehicle;
  static constexpr auto Next = &OLUserGroupSearchMaintainSessionsNextByVehicle;
  static constexpr auto End = &OLUserGroupSearchMaintainSessionsEndByVehicle;
  static constexpr auto Count = &OLUserGroupGetSearchMaintainSessionsRetRecordCnt;
  static constexpr auto At = &OLUserGroupGetSearchMaintainSessionsRetRecord;
  static constexpr auto UpdateTime = &OLUserGroupGetSearchMaintainSessionsRetUpdateTime;
  static constexpr auto Param = &OLUserGroupGetSearchMaintainSessionsRetSearchParam;
  // Wraps the kind's own conversion, so that a caller needs no kind-specific function name; the
  // record is the output here and the input in FromRecord.
  static void ToRecord(const Object& o, Record& r) { OLIOSSPMaintainSessionToRecord(o, r); }
  static void FromRecord(const Record& r, Object& o) { OLIOSSPMaintainSessionFromRecord(r, o); }
  // Only 0 means no date here, so a negative time such as -1 still reads as a date, unlike in the
  // other two kinds.
  static bool EndTimeIsDate(int32_t seconds) { return seconds != 0; }
};

// Shares the record type of the maintenance kind but has its own object type, so the Record type
// alone does not tell the two apart; the functions and conversions must be taken from the same
// struct.
struct DEZUVSPRepairKind {
  using Object = OLIOSSPRepairSession;
  using Record = tagOLCBNSPMaintainSession_t;
  static constexpr auto Commit = &OLUserGroupCommitRepairSession;
  static constexpr auto Begin = &OLUserGroupSearchRepairSessionsBeginByVehicle;
  static constexpr auto Next = &OLUserGroupSearchRepairSessionsNextByVehicle;
  static constexpr auto End = &OLUserGroupSearchRepairSessionsEndByVehicle;
  static constexpr auto Count = &OLUserGroupGetSearchRepairSessionsRetRecordCnt;
  static constexpr auto At = &OLUserGroupGetSearchRepairSessionsRetRecord;
  static constexpr auto UpdateTime = &OLUserGroupGetSearchRepairSessionsRetUpdateTime;
  static constexpr auto Param = &OLUserGroupGetSearchRepairSessionsRetSearchParam;
  static void ToRecord(const Object& o, Record& r) { OLIOSSPRepairSessionToRecord(o, r); }
  static void FromRecord(const Record& r, Object& o) { OLIOSSPRepairSessionFromRecord(r, o); }
  // Zero and negative times both mean no date: -1 gives false here and true for maintenance.
  static bool EndTimeIsDate(int32_t seconds) { return seconds > 0; }
};

// The one kind with a record type of its own; code written for all kinds should name it through
// Record.
struct DEZUVSPSuccorKind {
  using Object = OLIOSSPSuccorSession;
  using Record = tagOLCBNSPSuccorSession_t;
  static constexpr auto Commit = &OLUserGroupCommitSuccorSession;
  static constexpr auto Begin = &OLUserGroupSearchSuccorSessionsBeginByVehicle;
  static constexpr auto Next = &OLUserGroupSearchSuccorSessionsNextByVehicle;
  static constexpr auto End = &OLUserGroupSearchSuccorSessionsEndByVehicle;
  static constexpr auto Count = &OLUserGroupGetSearchSuccorSessionsRetRecordCnt;
  static constexpr auto At = &OLUserGroupGetSearchSuccorSessionsRetRecord;
  static constexpr auto UpdateTime = &OLUserGroupGetSearchSuccorSessionsRetUpdateTime;
  static constexpr auto Param = &OLUserGroupGetSearchSuccorSessionsRetSearchParam;
  static void ToRecord(const Object& o, Record& r) { OLIOSSPSuccorSessionToRecord(o, r); }
  static void FromRecord(const Record& r, Object& o) { OLIOSSPSuccorSessionFromRecord(r, o); }
  // The same rule as for repair: 1 is a date, 0 and -1 are not.
  static bool EndTimeIsDate(int32_t seconds) { return seconds > 0; }
};

#pragma once
// Conversions between the vehicle core's records, the online interface's
// records (tagOL...) and the cloud's records (tagOLCBN...): wider or narrower
// texts, a 16-byte or a 24-byte typed value, unit contents as files or as
// memory. Every conversion clears its output first. Arrays are made with new[]
// and freed by the matching free function. Texts are read only within their
// arrays.
#include <cstdint>

#include "core/foundation/MonitorValue.h"
#include "core/foundation/UnitMgrSyncInfo.h"
#include "core/samples/MonitorSeries.h"
#include "online/core/OLIFMonitorRecords.h"
#include "online/core/net/OLCBNRecords.h"

// A kind 0 to 4 stays; anything else becomes 0.
int OLValueKindToIF(int kind);

// Id, kind (mapped), name cut to 31 characters, unit cut to 15.
void OLMonitorItemToIF(const tagMonitorItem_t* src, tagOLMonitorItem_t* dst);
// The mapped kind and the value in the kind's place; kinds above 4 give kind 0, no value.
void OLMonitorValueToIF(const tagMonitorValue_t* src, tagOLMonitorValue_t* dst);
// The kind and the kind's value at offset 8.
void OLMonitorValueFromIF(const tagOLMonitorValue_t* src, tagMonitorValue_t* dst);
// The 512-unit text and the converted value.
void OLMonitorItemValueToIF(const tagMonitorItemValue_t* src, tagOLMonitorItemValue_t* dst);

// Mapped kind, begin time, count, new copies of the two time arrays and of the
// value array into the kind's place. 0; -4 null argument or negative count;
// -1 out of memory (dst stays empty).
int OLMonitorValueSamplesToIF(const tagMonitorValueSamples_t* src, tagOLMonitorValueSamples_t* dst);
// Frees the three arrays of the core form and zeroes it.
void OLFreeCoreValueSamples(tagMonitorValueSamples_t* samples);
// Frees the five arrays of the interface form and zeroes it.
void OLFreeMonitorValueSamples(tagOLMonitorValueSamples_t* samples);

// Interface value range to the core's form, each bound through OLMonitorValueFromIF.
void OLStatPartitionFromIF(const tagOLMonitorItemPartitionParam_t* src, tagMonitorPartitionParam_t* dst);
// A core track point with its value to the interface's form, the value through OLMonitorValueToIF.
void OLMeterStatValueToIF(const tagGeoImportantPoi_t* src, tagOLGeoImportantPoi_t* dst);

// One unit index record each way: id, title (all 32 cloud units into 64; cut
// to 31 characters going to the cloud), description (512 units), vehicle type,
// version, parent id and parent version.
void OLCoreUnitIdxFromCBN(const tagOLCBNUnitIdx_t* src, Obd2Core::tagUnitSyncIdx_t* dst);
void OLCBNUnitIdxFromCore(const Obd2Core::tagUnitSyncIdx_t* src, tagOLCBNUnitIdx_t* dst);

// Deep copy of a cloud my-units list: new arrays, new 512-byte paths, new
// vehicle lists. Does not free what dst held. 0; -4 null argument or a list
// whose counts and arrays disagree (dst stays empty); -1 out of memory.
int OLCopyCBNMyUnits(const tagOLCBNMyUnits_t* src, tagOLCBNMyUnits_t* dst);
// Frees every array and path and zeroes the record.
void OLFreeCBNMyUnits(tagOLCBNMyUnits_t* units);

// Cloud list to core list: ids and states copied, each path a file-kind data
// pack, index records through OLCoreUnitIdxFromCBN, vehicle lists copied.
// 0, -4, -1 as for OLCopyCBNMyUnits.
int OLCoreMyUnitsFromCBN(const tagOLCBNMyUnits_t* src, Obd2Core::tagUnitMgrSyncInfo_t* dst);
// Core list to cloud list. Each unit's file is folder + fmt filled with the
// unit id's text ("%s.unit"); a file-kind pack is copied there, a memory pack
// written there whole. 0; -4 null argument or inconsistent list; -1 when a
// path does not fit in 512 bytes (nothing is written for that unit) or a file
// cannot be written; on a failure dst stays empty.
int OLCBNMyUnitsFromCore(const char* folder, const char* fmt, const Obd2Core::tagUnitMgrSyncInfo_t* src,
                         tagOLCBNMyUnits_t* dst);
// Frees the memory of memory packs and every array of a core list; zeroes it.
void OLFreeCoreMyUnits(Obd2Core::tagUnitMgrSyncInfo_t* units);

// Plain copies (source, destination) of a 6-byte date record, a monitor item,
// a 48-byte phone data record and a 72-byte phone position record (an 8-byte
// head and the 64-byte position).
void OLCopyDate6(const void* src, void* dst);
void OLCopyMonitorItem104(const tagOLMonitorItem_t* src, tagOLMonitorItem_t* dst);
void OLCopyPhoneData48(const void* src, void* dst);
void OLCopyPosInfo(const void* src, void* dst);

// Identity mappings: a result code, a statistics time-span kind, a statistic
// kind and the position capability bits cross unchanged.
int OLRetToIF(int ret);
int OLTimeSpanKindFromIF(int kind);
int OLStatKindFromIF(int kind);
int OLPosCapabilityFromIF(int bits);

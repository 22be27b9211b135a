#pragma once
// Conversions between the core's meter-board records and the interface's
// (OLVIRecords.h). Every conversion starts from an all-zero target; texts are
// read within their arrays and cut to the target's size minus one.
#include "core/dashboard/IVIMeter.h"
#include "core/dashboard/VIMeterInfo.h"
#include "core/foundation/IUnitBase.h"
#include "online/dashboards/OLVIRecords.h"

// Core base info to the interface's: title cut to 31 characters, description
// and unit copied, the five values converted, the five integers copied.
void OLVIMeterToIF(const tagVIMeterBaseInfo_t* src, tagOLVIMeterBaseInfo_t* dst);
// The interface's base info to the core's (title up to 31 characters fits the 64).
void OLVIMeterFromIF(const tagOLVIMeterBaseInfo_t* src, tagVIMeterBaseInfo_t* dst);
// Id, title (31 characters), description, vehicle type, sample picture path,
// attr, version, parent id and parent version of a core unit.
void OLVIUnitIdxInfoFromCore(Obd2Core::IUnitBase* unit, tagOLVIUnitIdxInfo_t* dst);
// Id, version, item id and the converted base info of a core meter.
void OLVIMeterInfoFromCore(Obd2Core::IVIMeter* meter, tagOLVIMeterInfo_t* dst);

#pragma once
// A core skin to the skin interface's records. Each converter clears its
// target first.
#include "core/dashboard/IVISkin.h"
#include "online/dashboards/OLVISkinRecords.h"

// Id, title (cut to 31 characters), description, vehicle type, sample
// picture path, version, parent id and parent version.
void OLVISkinIdxInfoFromCore(Obd2Core::IUnitBase* skin, tagOLVISkinIdxInfo_t* dst);
// The index record, the background and the five blocks.
void OLVISkinInfoFromCore(Obd2Core::IVISkin* skin, tagOLVISkinInfo_t* dst);
// Every field before the pointer, then the pointer by its kind.
void OLVISkinCirFromCore(const tabVISkinCir_t* src, tagOLVISkinCir_t* dst);
void OLVISkinHalfCirFromCore(const tabVISkinHalfCir_t* src, tagOLVISkinHalfCir_t* dst);
// The kind; for kind 0 the drawn part, for any other kind the picture part;
// the other part stays zero.
void OLVIMeterPointerFromCore(const tagVIMeterPointer_t* src, tagOLVIMeterPointer_t* dst);

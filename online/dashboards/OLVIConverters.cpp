/*
 * Translates meter-board records between the core's layout and the interface's, and fills
 * interface records from core units and meters by calling their getters. OLVIMeterInfoFromCore
 * reads a core record and sends it through OLVIMeterToIF, so the base info is mapped in one place
 * for that direction. Callers must pass valid pointers to all four functions.
 */
#include "online/dashboards/OLVIConverters.h"

#include "online/core/OLRecordConverters.h"
#include "online/core/OLTextTools.h"

// The title shrinks from 64 to 32 characters: one of 40 arrives as its first 31. Going back
// through OLVIMeterFromIF does not restore the rest. A field added here belongs in that function
// too.
void OLVIMeterToIF(const tagVIMeterBaseInfo_t* src, tagOLVIMeterBaseInfo_t* dst)
{
    SysMemSet(dst, 0, sizeof(*dst));
    OLWcsCopyBounded(dst->title, 32, src->title, 64);
    OLWcsCopyBounded(dst->desc, 512, src->desc, 512);
    OLWcsCopyBounded(dst->unit, 16, src->unit, 16);
    OLMonitorValueToIF(&src->minValue, &dst->minValue);
    OLMonitorValueToIF(&src->maxValue, &dst->maxValue);
    OLMonitorValueToIF(&src->normalMinValue, &dst->normalMinValue);
    OLMonitorValueToIF(&src->normalMaxValue, &dst->normalMaxValue);
    OLMonitorValueToIF(&src->myInitValue, &dst->myInitValue);
    dst->scaleCnt = src->scaleCnt;
    dst->unitMultipeBit = src->unitMultipeBit;
    dst->holdDecimalBitCnt = src->holdDecimalBitCnt;
    dst->dynaXAxisSecond = src->dynaXAxisSecond;
    dst->dynaXAxisScaleCnt = src->dynaXAxisScaleCnt;
}

void OLVIMeterFromIF(const tagOLVIMeterBaseInfo_t* src, tagVIMeterBaseInfo_t* dst)
{
    SysMemSet(dst, 0, sizeof(*dst));
    OLWcsCopyBounded(dst->title, 64, src->title, 32);
    OLWcsCopyBounded(dst->desc, 512, src->desc, 512);
    OLWcsCopyBounded(dst->unit, 16, src->unit, 16);
    OLMonitorValueFromIF(&src->minValue, &dst->minValue);
    OLMonitorValueFromIF(&src->maxValue, &dst->maxValue);
    OLMonitorValueFromIF(&src->normalMinValue, &dst->normalMinValue);
    OLMonitorValueFromIF(&src->normalMaxValue, &dst->normalMaxValue);
    OLMonitorValueFromIF(&src->myInitValue, &dst->myInitValue);
    dst->scaleCnt = src->scaleCnt;
    dst->unitMultipeBit = src->unitMultipeBit;
    dst->holdDecimalBitCnt = src->holdDecimalBitCnt;
    dst->dynaXAxisSecond = src->dynaXAxisSecond;
    dst->dynaXAxisScaleCnt = src->dynaXAxisScaleCnt;
}

// The getters' results are not looked at; a field whose getter writes nothing keeps the zero from
// the clearing.
void OLVIUnitIdxInfoFromCore(Obd2Core::IUnitBase* unit, tagOLVIUnitIdxInfo_t* dst)
{
    SysMemSet(dst, 0, sizeof(*dst));
    unit->GetUuid(&dst->id);
    // The core's title may be longer than the record's, so it passes through a 64-character
    // scratch.
    char16_t title[64];
    SysMemSet(title, 0, sizeof(title));
    unit->GetTitle(title);
    OLWcsCopyBounded(dst->title, 32, title, 64);
    unit->GetDesc(dst->desc);
    dst->desc[511] = 0;
    unit->GetVehicleType(&dst->vehicleType);
    unit->GetSamplePicFilePath(dst->samplePicPath);
    dst->samplePicPath[511] = 0;
    // The getter fills an unsigned value while the record's field is signed, hence the detour.
    uint32_t attr = 0;
    unit->GetAttr(&attr);
    dst->attr = static_cast<int32_t>(attr);
    unit->GetVersion(&dst->version);
    unit->GetParentUuid(&dst->parentId);
    unit->GetParentVersion(&dst->parentVersion);
}

void OLVIMeterInfoFromCore(Obd2Core::IVIMeter* meter, tagOLVIMeterInfo_t* dst)
{
    SysMemSet(dst, 0, sizeof(*dst));
    meter->GetUuid(&dst->id);
    int version = 0;
    meter->GetVersion(&version);
    dst->version = static_cast<uint32_t>(version);
    meter->GetItemId(&dst->itemId);
    tagVIMeterBaseInfo_t base;
    // Zeroed first, so that if GetBaseInfo writes nothing, zeros are converted and not stack
    // contents.
    SysMemSet(&base, 0, sizeof(base));
    meter->GetBaseInfo(&base);
    OLVIMeterToIF(&base, &dst->baseInfo);
}

#pragma once
// Plain records of a meter: its place on the board, its base info (texts,
// ranges, scale) and the whole meter record that boards store. Copied and
// compared byte-wise: zero-fill before use.

#include <cstdint>

#include "core/foundation/MonitorValue.h"
#include "systemlib/system/systemapi.h"

// The board's canvas.
struct tagVIDashBoard_t {
    int32_t dialWidth;
    int32_t dialHeight;
};
static_assert(sizeof(tagVIDashBoard_t) == 8);

// Edges of a meter as fractions of the board's dial width and height.
struct tagVIMeterPosInfo_t {
    float leftVertexRatio;
    float rightVertexRatio;
    float topVertexRatio;
    float bottomVertexRatio;
};
static_assert(sizeof(tagVIMeterPosInfo_t) == 16);

struct tagVIMeterBaseInfo_t {
    char16_t title[64];
    char16_t desc[512];
    char16_t unit[16];
    tagMonitorValue_t minValue;
    tagMonitorValue_t maxValue;
    tagMonitorValue_t normalMinValue;
    tagMonitorValue_t normalMaxValue;
    tagMonitorValue_t myInitValue;
    int32_t scaleCnt;
    int32_t unitMultipeBit;    // values are shown divided by it; 1 means none
    int32_t holdDecimalBitCnt; // decimals shown
    int32_t dynaXAxisSecond;
    int32_t dynaXAxisScaleCnt;
};

// Flag bits of tagVIUnitMeterInfo_t::flags.
constexpr uint32_t VI_METER_FLAG_SHOWED = 0x01;
constexpr uint32_t VI_METER_FLAG_STAT1 = 0x02; // current value
constexpr uint32_t VI_METER_FLAG_STAT2 = 0x04; // minimum
constexpr uint32_t VI_METER_FLAG_STAT3 = 0x08; // maximum
constexpr uint32_t VI_METER_FLAG_STAT4 = 0x10; // average
constexpr uint32_t VI_METER_FLAG_TITLE = 0x20;
constexpr uint32_t VI_METER_FLAG_UNIT = 0x40;
constexpr int VI_METER_GRAPHIC_SHIFT = 8;
constexpr uint32_t VI_METER_GRAPHIC_MASK = 0xFF00;

// Graphic types.
constexpr int VI_METER_GRAPHIC_CIR = 1;
constexpr int VI_METER_GRAPHIC_HALFCIR = 2;
constexpr int VI_METER_GRAPHIC_DYNAMIC = 3;
constexpr int VI_METER_GRAPHIC_STRIP = 4;
constexpr int VI_METER_GRAPHIC_TEXT = 5;

struct tagVIUnitMeterInfo_t {
    uint32_t flags;
    tagVIMeterPosInfo_t pos;
    _taguuid_t uuid;
    int32_t version;
    int32_t itemId;
    tagVIMeterBaseInfo_t baseInfo;
};

/*
 * Fixes the memory layout in which skins pass through the flat interface. The records hold texts
 * and numbers in place, with no pointers to outside memory, so a record can be copied or cleared
 * as one block. tagOLVISkinInfo_t gathers the index record and the five drawing blocks, and the
 * pointer record sits inside the two circle forms. The size asserts stop the build when an added,
 * dropped or padded field changes a record's size, so callers that rely on the layout are not
 * broken unnoticed.
 */
#pragma once
// Records of the skin interface: the index record of a skin (local skins and
// search results) and its full description. The dynamic, strip and text
// blocks are laid out as the core's blocks and copied as they are; the
// circle and half-circle blocks carry the pointer with room for both of its
// forms, only the one its kind names filled. Zero-fill before use.
#include <cstddef>
#include <cstdint>

#include "core/dashboard/VISkinRecords.h"
#include "systemlib/system/systemapi.h"

// Array lengths count elements, not bytes: title takes 64 bytes and desc 1024. The converter
// leaves at most 31 characters in title.
struct tagOLVISkinIdxInfo_t {
    _taguuid_t uuid;
    char16_t title[32];
    char16_t desc[512];
    uint32_t vehicleType;
    char samplePicFilePath[512];
    uint32_t version;
    _taguuid_t parentUuid;
    uint32_t parentVersion;
};
static_assert(sizeof(tagOLVISkinIdxInfo_t) == 1644);

struct tagOLVIMeterSelfRenderPointer_t {
    float radiusRatioPointerCircleJD;
    float ratioPointerLineL;
    float ratioPointerLineStroke;
    float ratioPointerLineHeadL;
    int32_t clrPointerCircleJD;
    int32_t clrPointerLine;
    int32_t clrPointerHead;
};
static_assert(sizeof(tagOLVIMeterSelfRenderPointer_t) == 28);

// The centre is given in integers but length and width as float ratios, so the two pairs must not
// be treated as one measure.
struct tagOLVIMeterPicRenderPointer_t {
    char picFilePath[512];
    int32_t centerX;
    int32_t centerY;
    float lengthRatio;
    float widthRatio;
};
static_assert(sizeof(tagOLVIMeterPicRenderPointer_t) == 528);

// Both forms lie side by side rather than in a union, so their offsets, 4 and 32, do not depend on
// kind.
struct tagOLVIMeterPointer_t {
    int32_t kind;  // 0 drawn, 1 picture
    tagOLVIMeterSelfRenderPointer_t selfRenderValue;
    tagOLVIMeterPicRenderPointer_t picRenderValue;
};
static_assert(sizeof(tagOLVIMeterPointer_t) == 560);

// The only block with scale angles, held as integers. It is converted field by field, so the order
// here need not match the core's record.
struct tagOLVISkinCir_t {
    char bkFilePath[512];
    int32_t minStartScaleAngle;
    int32_t maxEndScaleAngle;
    float ratioSclaeFrame;
    float ratioLScaleLine;
    float ratioSScaleLine;
    float ratioScaleTextAwayEdge;
    float ratioLScaleLineStroke;
    float ratioSScaleLineStroke;
    float ratioScaleTextSize;
    float ratioTitleSize;
    float ratioTitlePosX;
    float ratioTitlePosY;
    float ratioUnitSize;
    float ratioUnitPosX;
    float ratioUnitPosY;
    float ratioCurValueSize;
    float ratioCurValuePosX;
    float ratioCurValuePosY;
    float ratioOtherValueArcW;
    int32_t clrLScaleLine;
    int32_t clrSScaleLine;
    int32_t clrScaleText;
    int32_t clrTitle;
    int32_t clrUnit;
    int32_t clrCurValue;
    int32_t clrMinValueArc;
    int32_t clrMaxValueArc;
    int32_t clrAvgValueArc;
    tagOLVIMeterPointer_t pointer;
};
// 512 path bytes, then 2 angles, 17 ratios and 9 clr values of 4 bytes each, then the pointer: 512
// + 112 + 560 = 1184.
static_assert(sizeof(tagOLVISkinCir_t) == 1184);

// Holds 17 ratios and 10 clr values, 108 bytes between path and pointer, so it ends 4 bytes
// shorter than the circle.
struct tagOLVISkinHalfCir_t {
    char bkFilePath[512];
    float ratioSclaeFrame;
    float ratioLScaleLine;
    float ratioSScaleLine;
    float ratioScaleTextAwayEdge;
    float ratioLScaleLineStroke;
    float ratioSScaleLineStroke;
    float ratioScaleTextSize;
    float ratioTitleSize;
    float ratioTitlePosX;
    float ratioTitlePosY;
    float ratioUnitSize;
    float ratioUnitPosX;
    float ratioUnitPosY;
    float ratioValueRangeMinX;
    float ratioValueRangeMaxX;
    float ratioValueRangeMinY;
    float ratioValueRangeMaxY;
    int32_t clrLScaleLine;
    int32_t clrSScaleLine;
    int32_t clrScaleText;
    int32_t clrTitle;
    int32_t clrUnit;
    int32_t clrCurValue;
    int32_t clrMinValue;
    int32_t clrMaxValue;
    int32_t clrAvgValue;
    int32_t clrValueTitle;
    tagOLVIMeterPointer_t pointer;
};
static_assert(sizeof(tagOLVISkinHalfCir_t) == 1180);

// Filled by a raw copy of tabVISkinDyna_t, so the field order is part of the contract: a change in
// the core's record must be made here at the same place.
struct tagOLVISkinDyna_t {
    char bkFilePath[512];
    float ratioSclaeFrame;
    float ratioMinYScalePos;
    float ratioMaxYScalePos;
    float ratioXAxisMaxX;
    float ratioScaleYLength;
    float ratioScaleXLength;
    float ratioScaleYFontSize;
    float ratioScaleXFontSize;
    float ratioTableDescFontSize;
    float ratioStrokeMainAxis;
    float ratioStrokeDynaValue;
    int32_t clrMainAxis;
    int32_t clrAssiAxis;
    int32_t clrScaleY;
    int32_t clrScaleX;
    int32_t clrTitle;
    int32_t clrCurValue;
    int32_t clrMinValue;
    int32_t clrMaxValue;
    int32_t clrAvgValue;
};

// Also 592 bytes, but split into 12 ratios and 8 clr values instead of the dynamic block's 11 and
// 9, so equal size does not make the two interchangeable.
struct tagOLVISkinStrip_t {
    char bkFilePath[512];
    float ratioSclaeFrame;
    float ratioMinYScalePos;
    float ratioMaxYScalePos;
    float ratioXAxisMaxX;
    float ratioScaleYLength;
    float ratioScaleXLength;
    float ratioStripStroke;
    float ratioScaleYFontSize;
    float ratioScaleXFontSize;
    float ratioTitleFontSize;
    float ratioStrokeMainAxis;
    float ratioStrokeAssiAxis;
    int32_t clrMainAxis;
    int32_t clrTitle;
    int32_t clrScaleY;
    int32_t clrValueX;
    int32_t clrCurValue;
    int32_t clrMinValue;
    int32_t clrMaxValue;
    int32_t clrAvgValue;
};

// Six ratios and four clr values after the path: 512 + 40 = 552.
struct tagOLVISkinText_t {
    char bkFilePath[512];
    float ratioSclaeFrame;
    float ratioTitleFontSize;
    float ratioTitlePosXPos;
    float ratioTitlePosYPos;
    float ratioTitleSpanLineStroke;
    float ratioTitleSpanLineYSpan;
    int32_t clrTitleFont;
    int32_t clrTitleSpanLine;
    int32_t clrValueTitleFont;
    int32_t clrValueFont;
};

// These three are copied from the core's blocks byte for byte: same size and
// the same place for the first and the last field of every run.
static_assert(sizeof(tagOLVISkinDyna_t) == 592 && sizeof(tagOLVISkinDyna_t) == sizeof(tabVISkinDyna_t));
// Here the ratios run from offset 512 to 552 and the clr values from 556 to 588. Two fields of the
// same type swapped inside a run would still compile, so the order between the ends has to be kept
// by hand.
static_assert(offsetof(tagOLVISkinDyna_t, ratioSclaeFrame) == offsetof(tabVISkinDyna_t, ratioSclaeFrame));
static_assert(offsetof(tagOLVISkinDyna_t, ratioStrokeDynaValue) == offsetof(tabVISkinDyna_t, ratioStrokeDynaValue));
static_assert(offsetof(tagOLVISkinDyna_t, clrMainAxis) == offsetof(tabVISkinDyna_t, clrMainAxis));
static_assert(offsetof(tagOLVISkinDyna_t, clrAvgValue) == offsetof(tabVISkinDyna_t, clrAvgValue));
static_assert(sizeof(tagOLVISkinStrip_t) == 592 && sizeof(tagOLVISkinStrip_t) == sizeof(tabVISkinStrip_t));
static_assert(offsetof(tagOLVISkinStrip_t, ratioSclaeFrame) == offsetof(tabVISkinStrip_t, ratioSclaeFrame));
static_assert(offsetof(tagOLVISkinStrip_t, ratioStrokeAssiAxis) == offsetof(tabVISkinStrip_t, ratioStrokeAssiAxis));
static_assert(offsetof(tagOLVISkinStrip_t, clrMainAxis) == offsetof(tabVISkinStrip_t, clrMainAxis));
static_assert(offsetof(tagOLVISkinStrip_t, clrAvgValue) == offsetof(tabVISkinStrip_t, clrAvgValue));
static_assert(sizeof(tagOLVISkinText_t) == 552 && sizeof(tagOLVISkinText_t) == sizeof(tabVISkinText_t));
static_assert(offsetof(tagOLVISkinText_t, ratioSclaeFrame) == offsetof(tabVISkinText_t, ratioSclaeFrame));
static_assert(offsetof(tagOLVISkinText_t, ratioTitleSpanLineYSpan) == offsetof(tabVISkinText_t, ratioTitleSpanLineYSpan));
static_assert(offsetof(tagOLVISkinText_t, clrTitleFont) == offsetof(tabVISkinText_t, clrTitleFont));
static_assert(offsetof(tagOLVISkinText_t, clrValueFont) == offsetof(tabVISkinText_t, clrValueFont));

// bkFilePath here belongs to the skin as a whole; each of the five blocks carries one of its own.
struct tagOLVISkinInfo_t {
    tagOLVISkinIdxInfo_t idxInfo;
    char bkFilePath[512];
    tagOLVISkinCir_t cirInfo;
    tagOLVISkinHalfCir_t halfCirInfo;
    tagOLVISkinDyna_t dynaInfo;
    tagOLVISkinStrip_t stripInfo;
    tagOLVISkinText_t textInfo;
};
// 1644 + 512 + 1184 + 1180 + 592 + 592 + 552 = 6256, so a size change in any part has to be
// carried into this number.
static_assert(sizeof(tagOLVISkinInfo_t) == 6256);

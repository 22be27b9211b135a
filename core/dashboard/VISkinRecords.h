/*
 * Lays out the data from which the five graphic types are drawn; there is no behaviour here. Each
 * skin record starts with a 512-byte picture path and holds one unbroken run of floats followed by
 * one of colours. The circle and half circle records end with a pointer, a tagged union, while the
 * other three end with their colours. The assertions at the end fix the length of the runs, so
 * adding, removing or moving a field means revising them along with the code that walks the runs.
 */
#pragma once
// The part records of a skin: for each graphic type the sizes, positions,
// colours, background picture and pointer with which a meter of that type is
// drawn. Ratios are fractions of the meter's drawing size; colours are i32
// with red in bits 0-7, green 8-15, blue 16-23; angles in degrees; pictures are
// narrow file paths, empty for none. Copied and compared byte-wise: zero-fill
// before use.

#include <cstddef>
#include <cstdint>

// Four floats, then three colours, 28 bytes in all; the last assertion of this header pins where
// the colours start.
struct tabVIMeterSelfRenderPointer_t {
    float radiusRatioPointerCircleJD;
    float ratioPointerLineL;
    float ratioPointerLineStroke;
    float ratioPointerLineHeadL;
    int32_t clrPointerCircleJD;
    int32_t clrPointerLine;
    int32_t clrPointerHead;
};

struct tabVIMeterPicRenderPointer_t {
    char picFilePath[512];
    // The centre is held in whole numbers, unlike the two ratios after it, so it cannot be walked
    // as part of a float run.
    int32_t centerX;
    int32_t centerY;
    float lengthRatio;
    float widthRatio;
};

// Pointer kinds.
constexpr int32_t VI_POINTER_SELF_RENDER = 0;
// The kind says which union member of tagVIMeterPointer_t holds the data: 0 for self, 1 for pic.
constexpr int32_t VI_POINTER_PIC_RENDER = 1;

// Set kind and the matching member together; reading the other member would take path bytes for
// floats or the reverse.
struct tagVIMeterPointer_t {
    int32_t kind;
    // As large as pic, 528 bytes, of which self uses 28. The rest still counts in a byte-wise
    // comparison, so clear the union when switching from pic to self.
    union {
        tabVIMeterSelfRenderPointer_t self;
        tabVIMeterPicRenderPointer_t pic;
    };
};

struct tabVISkinCir_t {
    char bkFilePath[512];
    // The two integer angles stand before the float run and are not part of it, so the run starts
    // at offset 520 and not 512.
    int32_t minStartScaleAngle;
    int32_t maxEndScaleAngle;
    // First of 17 floats; the nine colours follow directly after ratioOtherValueArcW.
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
    tagVIMeterPointer_t pointer;
};

// Has no angles, so its float run starts right after the path. The first 13 floats match those of
// tabVISkinCir_t in order; the last four differ.
struct tabVISkinHalfCir_t {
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
    // The order is both X limits, then both Y limits, not corner by corner; a walk over the run
    // depends on it.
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
    tagVIMeterPointer_t pointer;
};

// 11 floats and 9 colours, 592 bytes in all.
struct tabVISkinDyna_t {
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

// 12 floats and 8 colours also make 592 bytes, the same as tabVISkinDyna_t, so the size cannot
// tell the two apart.
struct tabVISkinStrip_t {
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

// The smallest skin record: 6 floats and 4 colours, 552 bytes.
struct tabVISkinText_t {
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

// The stored forms walk each record's runs of floats and colours as arrays:
// the fields of a run follow one another without padding.
static_assert(offsetof(tabVISkinCir_t, clrLScaleLine) == offsetof(tabVISkinCir_t, ratioSclaeFrame) + 17 * 4);
// Nine colours of 4 bytes from offset 588 put the pointer at 624.
static_assert(offsetof(tabVISkinCir_t, pointer) == offsetof(tabVISkinCir_t, clrLScaleLine) + 9 * 4);
static_assert(offsetof(tabVISkinHalfCir_t, clrLScaleLine) == offsetof(tabVISkinHalfCir_t, ratioSclaeFrame) + 17 * 4);
static_assert(offsetof(tabVISkinHalfCir_t, pointer) == offsetof(tabVISkinHalfCir_t, clrLScaleLine) + 10 * 4);
static_assert(offsetof(tabVISkinDyna_t, clrMainAxis) == offsetof(tabVISkinDyna_t, ratioSclaeFrame) + 11 * 4);
// With no pointer at the end, the size is checked instead, which also rules out a field added
// after the colours.
static_assert(sizeof(tabVISkinDyna_t) == offsetof(tabVISkinDyna_t, clrMainAxis) + 9 * 4);
static_assert(offsetof(tabVISkinStrip_t, clrMainAxis) == offsetof(tabVISkinStrip_t, ratioSclaeFrame) + 12 * 4);
static_assert(sizeof(tabVISkinStrip_t) == offsetof(tabVISkinStrip_t, clrMainAxis) + 8 * 4);
static_assert(offsetof(tabVISkinText_t, clrTitleFont) == offsetof(tabVISkinText_t, ratioSclaeFrame) + 6 * 4);
static_assert(sizeof(tabVISkinText_t) == offsetof(tabVISkinText_t, clrTitleFont) + 4 * 4);
// Four floats of 4 bytes come before the first colour.
static_assert(offsetof(tabVIMeterSelfRenderPointer_t, clrPointerCircleJD) == 16);

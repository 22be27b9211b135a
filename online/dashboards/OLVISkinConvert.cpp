/*
 * Copies a skin out of the core's objects and records into the flat records of the interface.
 * OLVISkinInfoFromCore is the widest entry: it fills the index part through
 * OLVISkinIdxInfoFromCore, then fetches each block into a zeroed local record and converts it.
 * Circle and half-circle blocks are copied field by field because their pointer part is rebuilt by
 * its kind; the dynamic, strip and text blocks are copied as raw bytes. No result code is
 * returned, so a block the core leaves untouched simply shows up as zeros.
 */
#include "online/dashboards/OLVISkinConvert.h"

#include <cstring>

using namespace Obd2Core;

namespace {

// A narrow path of the core into a 512-byte field, terminated.
void CopyPath(const char (&src)[512], char (&dst)[512])
{
    // The array references fix both sizes at 512, so a buffer of another size will not compile and
    // the copy stays inside both fields.
    std::memcpy(dst, src, sizeof(dst));
    dst[511] = 0;
}

}  // namespace

void OLVIMeterPointerFromCore(const tagVIMeterPointer_t* src, tagOLVIMeterPointer_t* dst)
{
    // This clearing is what leaves the form not named by kind at zero after the branch below.
    std::memset(dst, 0, sizeof(*dst));
    dst->kind = src->kind;
    if (src->kind == VI_POINTER_SELF_RENDER) {
        const tabVIMeterSelfRenderPointer_t& s = src->self;
        tagOLVIMeterSelfRenderPointer_t& d = dst->selfRenderValue;
        d.radiusRatioPointerCircleJD = s.radiusRatioPointerCircleJD;
        d.ratioPointerLineL = s.ratioPointerLineL;
        d.ratioPointerLineStroke = s.ratioPointerLineStroke;
        d.ratioPointerLineHeadL = s.ratioPointerLineHeadL;
        d.clrPointerCircleJD = s.clrPointerCircleJD;
        d.clrPointerLine = s.clrPointerLine;
        d.clrPointerHead = s.clrPointerHead;
    } else {
        const tabVIMeterPicRenderPointer_t& s = src->pic;
        tagOLVIMeterPicRenderPointer_t& d = dst->picRenderValue;
        CopyPath(s.picFilePath, d.picFilePath);
        d.centerX = s.centerX;
        d.centerY = s.centerY;
        d.lengthRatio = s.lengthRatio;
        d.widthRatio = s.widthRatio;
    }
}

// Fields are copied one by one, so a field added to both records must be added here too, or it
// stays zero.
void OLVISkinCirFromCore(const tabVISkinCir_t* s, tagOLVISkinCir_t* d)
{
    std::memset(d, 0, sizeof(*d));
    CopyPath(s->bkFilePath, d->bkFilePath);
    d->minStartScaleAngle = s->minStartScaleAngle;
    d->maxEndScaleAngle = s->maxEndScaleAngle;
    d->ratioSclaeFrame = s->ratioSclaeFrame;
    d->ratioLScaleLine = s->ratioLScaleLine;
    d->ratioSScaleLine = s->ratioSScaleLine;
    d->ratioScaleTextAwayEdge = s->ratioScaleTextAwayEdge;
    d->ratioLScaleLineStroke = s->ratioLScaleLineStroke;
    d->ratioSScaleLineStroke = s->ratioSScaleLineStroke;
    d->ratioScaleTextSize = s->ratioScaleTextSize;
    d->ratioTitleSize = s->ratioTitleSize;
    d->ratioTitlePosX = s->ratioTitlePosX;
    d->ratioTitlePosY = s->ratioTitlePosY;
    d->ratioUnitSize = s->ratioUnitSize;
    d->ratioUnitPosX = s->ratioUnitPosX;
    d->ratioUnitPosY = s->ratioUnitPosY;
    d->ratioCurValueSize = s->ratioCurValueSize;
    d->ratioCurValuePosX = s->ratioCurValuePosX;
    d->ratioCurValuePosY = s->ratioCurValuePosY;
    d->ratioOtherValueArcW = s->ratioOtherValueArcW;
    d->clrLScaleLine = s->clrLScaleLine;
    d->clrSScaleLine = s->clrSScaleLine;
    d->clrScaleText = s->clrScaleText;
    d->clrTitle = s->clrTitle;
    d->clrUnit = s->clrUnit;
    d->clrCurValue = s->clrCurValue;
    d->clrMinValueArc = s->clrMinValueArc;
    d->clrMaxValueArc = s->clrMaxValueArc;
    d->clrAvgValueArc = s->clrAvgValueArc;
    // The pointer converter clears only its own record, so the fields set above survive.
    OLVIMeterPointerFromCore(&s->pointer, &d->pointer);
}

// Unlike the circle, it has no scale angles, four value-range ratios in place of the current-value
// and arc ratios, and one more clr value.
void OLVISkinHalfCirFromCore(const tabVISkinHalfCir_t* s, tagOLVISkinHalfCir_t* d)
{
    std::memset(d, 0, sizeof(*d));
    CopyPath(s->bkFilePath, d->bkFilePath);
    d->ratioSclaeFrame = s->ratioSclaeFrame;
    d->ratioLScaleLine = s->ratioLScaleLine;
    d->ratioSScaleLine = s->ratioSScaleLine;
    d->ratioScaleTextAwayEdge = s->ratioScaleTextAwayEdge;
    d->ratioLScaleLineStroke = s->ratioLScaleLineStroke;
    d->ratioSScaleLineStroke = s->ratioSScaleLineStroke;
    d->ratioScaleTextSize = s->ratioScaleTextSize;
    d->ratioTitleSize = s->ratioTitleSize;
    d->ratioTitlePosX = s->ratioTitlePosX;
    d->ratioTitlePosY = s->ratioTitlePosY;
    d->ratioUnitSize = s->ratioUnitSize;
    d->ratioUnitPosX = s->ratioUnitPosX;
    d->ratioUnitPosY = s->ratioUnitPosY;
    d->ratioValueRangeMinX = s->ratioValueRangeMinX;
    d->ratioValueRangeMaxX = s->ratioValueRangeMaxX;
    d->ratioValueRangeMinY = s->ratioValueRangeMinY;
    d->ratioValueRangeMaxY = s->ratioValueRangeMaxY;
    d->clrLScaleLine = s->clrLScaleLine;
    d->clrSScaleLine = s->clrSScaleLine;
    d->clrScaleText = s->clrScaleText;
    d->clrTitle = s->clrTitle;
    d->clrUnit = s->clrUnit;
    d->clrCurValue = s->clrCurValue;
    d->clrMinValue = s->clrMinValue;
    d->clrMaxValue = s->clrMaxValue;
    d->clrAvgValue = s->clrAvgValue;
    d->clrValueTitle = s->clrValueTitle;
    OLVIMeterPointerFromCore(&s->pointer, &d->pointer);
}

void OLVISkinIdxInfoFromCore(IUnitBase* skin, tagOLVISkinIdxInfo_t* dst)
{
    std::memset(dst, 0, sizeof(*dst));
    skin->GetUuid(&dst->uuid);
    // The core's title is read into a wider buffer of 64, since the record's own title holds only
    // 32.
    char16_t title[64] = {};
    skin->GetTitle(title);
    // The last index written is 30, so title[31] keeps the zero from memset: a title of 40
    // characters keeps its first 31, one of 5 stops at its own zero.
    for (int i = 0; i < 31 && title[i] != 0; ++i) {
        dst->title[i] = title[i];
    }
    skin->GetDesc(dst->desc);
    // Closes the text in case the core filled all 512 entries.
    dst->desc[511] = 0;
    skin->GetVehicleType(&dst->vehicleType);
    skin->GetSamplePicFilePath(dst->samplePicFilePath);
    dst->samplePicFilePath[511] = 0;
    skin->GetVersion(&dst->version);
    skin->GetParentUuid(&dst->parentUuid);
    skin->GetParentVersion(&dst->parentVersion);
}

void OLVISkinInfoFromCore(IVISkin* skin, tagOLVISkinInfo_t* dst)
{
    std::memset(dst, 0, sizeof(*dst));
    // Clears idxInfo a second time, so it must stay ahead of any other write to that part.
    OLVISkinIdxInfoFromCore(skin, &dst->idxInfo);
    skin->GetBkFilePath(dst->bkFilePath);
    dst->bkFilePath[511] = 0;
    tabVISkinCir_t cir;
    std::memset(&cir, 0, sizeof(cir));
    // Converted only when the core answers 0; otherwise cirInfo keeps its zeros, pointer kind
    // included.
    if (skin->GetCir(&cir) == 0) {
        OLVISkinCirFromCore(&cir, &dst->cirInfo);
    }
    tabVISkinHalfCir_t half;
    std::memset(&half, 0, sizeof(half));
    if (skin->GetHalfCir(&half) == 0) {
        OLVISkinHalfCirFromCore(&half, &dst->halfCirInfo);
    }
    tabVISkinDyna_t dyna;
    std::memset(&dyna, 0, sizeof(dyna));
    // The code is not looked at: if the getter writes nothing, the zeros set just before are what
    // gets copied.
    skin->GetDyna(&dyna);
    std::memcpy(&dst->dynaInfo, &dyna, sizeof(dyna));
    tabVISkinStrip_t strip;
    std::memset(&strip, 0, sizeof(strip));
    skin->GetStrip(&strip);
    std::memcpy(&dst->stripInfo, &strip, sizeof(strip));
    tabVISkinText_t text;
    std::memset(&text, 0, sizeof(text));
    skin->GetText(&text);
    std::memcpy(&dst->textInfo, &text, sizeof(text));
}

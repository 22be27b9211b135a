/*
 * Sets up and copies the plain data of a skin. Construction and Reset share one path: the common
 * part is reset, the background path is emptied, and each part record is cleared and then given
 * its defaults. Most defaults are ratios rather than pixel sizes, so they do not name a dial size.
 * The round and half-round records also get their pointer from one shared helper, which keeps both
 * alike.
 */
#include "core/dashboard/CVISkinInfo.h"

#include <cstring>

namespace Obd2Core {

namespace {

// Fills the pointer record nested in a round or half-round part. It runs after the outer memset
// and clears the record again, so it does not depend on its caller.
void DefaultPointer(tagVIMeterPointer_t* p)
{
    std::memset(p, 0, sizeof(*p));
    p->kind = VI_POINTER_SELF_RENDER;
    p->self.radiusRatioPointerCircleJD = 0.04f;
    p->self.ratioPointerLineL = 0.32f;
    p->self.ratioPointerLineStroke = 0.02f;
    p->self.ratioPointerLineHeadL = 0.02f;
}

} // namespace

CVISkinInfo::CVISkinInfo() : CUnitComInfo(1)
{
    // The members have no initializers of their own, so this call gives them their first values.
    // The qualified name shows that no derived override is reached from a constructor.
    CVISkinInfo::Reset();
}

void CVISkinInfo::DefaultCir(tabVISkinCir_t* c)
{
    // Clears padding and the fields not set below, so two default records start from the same
    // bytes.
    std::memset(c, 0, sizeof(*c));
    // The limits run from 270 down to -90, which is 270 - (-90) = 360, a full turn in degrees.
    c->minStartScaleAngle = 270;
    c->maxEndScaleAngle = -90;
    c->ratioSclaeFrame = 0.1f;
    c->ratioLScaleLine = 0.04f;
    c->ratioSScaleLine = 0.02f;
    c->ratioScaleTextAwayEdge = 0.05f;
    c->ratioLScaleLineStroke = 0.02f;
    c->ratioSScaleLineStroke = 0.01f;
    c->ratioScaleTextSize = 0.07f;
    c->ratioTitleSize = 0.07f;
    c->ratioTitlePosX = 0.5f;
    c->ratioTitlePosY = 0.3f;
    c->ratioUnitSize = 0.07f;
    c->ratioUnitPosX = 0.5f;
    c->ratioUnitPosY = 0.4f;
    c->ratioCurValueSize = 0.07f;
    c->ratioCurValuePosX = 0.5f;
    c->ratioCurValuePosY = 0.75f;
    c->ratioOtherValueArcW = 0.04f;
    DefaultPointer(&c->pointer);
}

void CVISkinInfo::DefaultHalfCir(tabVISkinHalfCir_t* h)
{
    std::memset(h, 0, sizeof(*h));
    h->ratioSclaeFrame = 0.1f;
    h->ratioLScaleLine = 0.04f;
    h->ratioSScaleLine = 0.02f;
    h->ratioScaleTextAwayEdge = 0.05f;
    h->ratioLScaleLineStroke = 0.02f;
    h->ratioSScaleLineStroke = 0.01f;
    h->ratioScaleTextSize = 0.07f;
    h->ratioTitleSize = 0.08f;
    h->ratioTitlePosX = 0.5f;
    h->ratioTitlePosY = 0.3f;
    h->ratioUnitSize = 0.07f;
    h->ratioUnitPosX = 0.5f;
    h->ratioUnitPosY = 0.4f;
    // The value area covers 0.9 - 0.1 = 0.8 in X and 0.9 - 0.6 = 0.3 in Y. Its Y range starts at
    // 0.6, past the title at 0.3 and the unit at 0.4.
    h->ratioValueRangeMinX = 0.1f;
    h->ratioValueRangeMaxX = 0.9f;
    h->ratioValueRangeMinY = 0.6f;
    h->ratioValueRangeMaxY = 0.9f;
    DefaultPointer(&h->pointer);
}

void CVISkinInfo::DefaultDyna(tabVISkinDyna_t* d)
{
    std::memset(d, 0, sizeof(*d));
    d->ratioSclaeFrame = 0.1f;
    // The Y scale takes up 0.8 - 0.24 = 0.56; DefaultStrip uses the same axis limits.
    d->ratioMinYScalePos = 0.24f;
    d->ratioMaxYScalePos = 0.8f;
    d->ratioXAxisMaxX = 0.86f;
    d->ratioScaleYLength = 0.04f;
    d->ratioScaleXLength = 0.04f;
    d->ratioScaleYFontSize = 0.06f;
    d->ratioScaleXFontSize = 0.06f;
    d->ratioTableDescFontSize = 0.06f;
    d->ratioStrokeMainAxis = 0.01f;
    d->ratioStrokeDynaValue = 0.0f;
}

void CVISkinInfo::DefaultStrip(tabVISkinStrip_t* s)
{
    std::memset(s, 0, sizeof(*s));
    s->ratioSclaeFrame = 0.1f;
    s->ratioMinYScalePos = 0.24f;
    s->ratioMaxYScalePos = 0.8f;
    s->ratioXAxisMaxX = 0.86f;
    s->ratioScaleYLength = 0.04f;
    s->ratioScaleXLength = 0.04f;
    s->ratioStripStroke = 0.1f;
    s->ratioScaleYFontSize = 0.06f;
    s->ratioScaleXFontSize = 0.06f;
    s->ratioTitleFontSize = 0.06f;
    s->ratioStrokeMainAxis = 0.01f;
    s->ratioStrokeAssiAxis = 0.01f;
}

void CVISkinInfo::DefaultText(tabVISkinText_t* t)
{
    std::memset(t, 0, sizeof(*t));
    t->ratioSclaeFrame = 0.1f;
    t->ratioTitleFontSize = 0.08f;
    t->ratioTitlePosXPos = 0.5f;
    t->ratioTitlePosYPos = 0.15f;
    t->ratioTitleSpanLineStroke = 0.01f;
    t->ratioTitleSpanLineYSpan = 0.1f;
}

void CVISkinInfo::Reset()
{
    CUnitComInfo::Reset();
    std::memset(m_szBkFilePath, 0, sizeof(m_szBkFilePath));
    DefaultCir(&m_stCir);
    DefaultHalfCir(&m_stHalfCir);
    DefaultDyna(&m_stDyna);
    DefaultStrip(&m_stStrip);
    DefaultText(&m_stText);
}

void CVISkinInfo::CopyInfoTo(CVISkinInfo& other) const
{
    // Copying onto itself would hand memcpy overlapping memory, which is undefined.
    if (&other == this) {
        return;
    }
    CopyComInfoTo(other);
    std::memcpy(other.m_szBkFilePath, m_szBkFilePath, sizeof(m_szBkFilePath));
    // Bytewise copies are enough only while the records are plain data. A member that owns memory
    // would end up shared by both skins.
    std::memcpy(&other.m_stCir, &m_stCir, sizeof(m_stCir));
    std::memcpy(&other.m_stHalfCir, &m_stHalfCir, sizeof(m_stHalfCir));
    std::memcpy(&other.m_stDyna, &m_stDyna, sizeof(m_stDyna));
    std::memcpy(&other.m_stStrip, &m_stStrip, sizeof(m_stStrip));
    std::memcpy(&other.m_stText, &m_stText, sizeof(m_stText));
}

} // namespace Obd2Core

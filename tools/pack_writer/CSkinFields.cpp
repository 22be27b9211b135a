/*
 * Writes named text settings such as "cir.clrTitle" with "#FF8000" into plain skin records, driven
 * by a table that gives each name a record, a byte offset and a value kind. Find picks the table
 * row, Parse checks the text against that row's kind and keeps the result in a tagSkinSetting, and
 * Apply copies the result to the row's offset. Parse touches no record, so a bad value is refused
 * before anything is written. The table is the only shared state and stays constant once built.
 * Order matters for pointers: apply the kind before the fields of its form.
 */
#include "tools/pack_writer/CSkinFields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kv_pack {

namespace {

// Taken with both signs. Parse's messages spell 360 and 4096 out as digits, so a changed limit
// needs its message changed too.
constexpr int32_t kMaxAngle = 360;
// Inclusive upper end for Pixel values, which start at 0: 4096 is taken, 4097 and -1 are refused.
constexpr int32_t kMaxPixel = 4096;

// Offsets of a pointer's fields in the part records that end with one.
constexpr size_t SelfAt(size_t field)
{
    // The argument counts from the start of the drawn form, the result from the start of the
    // pointer. The table adds the pointer's own offset on top, which gives a distance from the
    // record's first byte, the base Apply uses.
    return offsetof(tagVIMeterPointer_t, self) + field;
}
// The same sum for the picture form. Both forms lie over the same bytes, so a row made here can
// reach bytes that a drawn-form row also writes.
constexpr size_t PicAt(size_t field)
{
    return offsetof(tagVIMeterPointer_t, pic) + field;
}

// One token serves as key and as member: clrTitle in the cir rows becomes the name "cir.clrTitle"
// and the offset of that member. Renaming a record member therefore renames the key descriptions
// must use. The kind has to fit the member's real type, because Apply copies raw bytes by kind and
// the compiler can't check the match. The closing -1 marks a field that belongs to no pointer
// form.
#define KV_FIELD(prefix, part, rec, f, kind) \
    {prefix "." #f, SkinPart::part, offsetof(rec, f), SkinFieldKind::kind, -1}
#define KV_POINTER_FIELDS(prefix, part, rec)                                                                   \
    {prefix ".pointer.kind", SkinPart::part, offsetof(rec, pointer) + offsetof(tagVIMeterPointer_t, kind),     \
     SkinFieldKind::PointerKind, 2},                                                                           \
    {prefix ".pointer.radiusRatioPointerCircleJD", SkinPart::part,                                             \
     offsetof(rec, pointer) + SelfAt(offsetof(tabVIMeterSelfRenderPointer_t, radiusRatioPointerCircleJD)),     \
     SkinFieldKind::Ratio, 0},                                                                                 \
    {prefix ".pointer.ratioPointerLineL", SkinPart::part,                                                      \
     offsetof(rec, pointer) + SelfAt(offsetof(tabVIMeterSelfRenderPointer_t, ratioPointerLineL)),              \
     SkinFieldKind::Ratio, 0},                                                                                 \
    {prefix ".pointer.ratioPointerLineStroke", SkinPart::part,                                                 \
     offsetof(rec, pointer) + SelfAt(offsetof(tabVIMeterSelfRenderPointer_t, ratioPointerLineStroke)),         \
     SkinFieldKind::Ratio, 0},                                                                                 \
    {prefix ".pointer.ratioPointerLineHeadL", SkinPart::part,                                                  \
     offsetof(rec, pointer) + SelfAt(offsetof(tabVIMeterSelfRenderPointer_t, ratioPointerLineHeadL)),          \
     SkinFieldKind::Ratio, 0},                                                                                 \
    {prefix ".pointer.clrPointerCircleJD", SkinPart::part,                                                     \
     offsetof(rec, pointer) + SelfAt(offsetof(tabVIMeterSelfRenderPointer_t, clrPointerCircleJD)),             \
     SkinFieldKind::Colour, 0},                                                                                \
    {prefix ".pointer.clrPointerLine", SkinPart::part,                                                         \
     offsetof(rec, pointer) + SelfAt(offsetof(tabVIMeterSelfRenderPointer_t, clrPointerLine)),                 \
     SkinFieldKind::Colour, 0},                                                                                \
    {prefix ".pointer.clrPointerHead", SkinPart::part,                                                         \
     offsetof(rec, pointer) + SelfAt(offsetof(tabVIMeterSelfRenderPointer_t, clrPointerHead)),                 \
     SkinFieldKind::Colour, 0},                                                                                \
    {prefix ".pointer.picFilePath", SkinPart::part,                                                            \
     offsetof(rec, pointer) + PicAt(offsetof(tabVIMeterPicRenderPointer_t, picFilePath)),                      \
     SkinFieldKind::Picture, 1},                                                                               \
    {prefix ".pointer.centerX", SkinPart::part,                                                                \
     offsetof(rec, pointer) + PicAt(offsetof(tabVIMeterPicRenderPointer_t, centerX)), SkinFieldKind::Pixel, 1}, \
    {prefix ".pointer.centerY", SkinPart::part,                                                                \
     offsetof(rec, pointer) + PicAt(offsetof(tabVIMeterPicRenderPointer_t, centerY)), SkinFieldKind::Pixel, 1}, \
    {prefix ".pointer.lengthRatio", SkinPart::part,                                                            \
     offsetof(rec, pointer) + PicAt(offsetof(tabVIMeterPicRenderPointer_t, lengthRatio)),                      \
     SkinFieldKind::Ratio, 1},                                                                                 \
    {prefix ".pointer.widthRatio", SkinPart::part,                                                             \
     offsetof(rec, pointer) + PicAt(offsetof(tabVIMeterPicRenderPointer_t, widthRatio)), SkinFieldKind::Ratio, 1}

// In each row the prefix, the part and the record type must mean the same record. Apply chooses
// the record by part but uses an offset measured in the record type, so a mixed-up row would still
// compile and write to the wrong place. A member without a row can't be set by name.
const std::vector<tagSkinField>& Table()
{
    // Built on the first call and never changed afterwards. Find returns addresses of these rows
    // and a tagSkinSetting keeps one, so the rows must neither move nor be freed while settings
    // are in use.
    static const std::vector<tagSkinField> table = {
        KV_FIELD("cir", Cir, tabVISkinCir_t, bkFilePath, Picture),
        KV_FIELD("cir", Cir, tabVISkinCir_t, minStartScaleAngle, Angle),
        KV_FIELD("cir", Cir, tabVISkinCir_t, maxEndScaleAngle, Angle),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioSclaeFrame, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioLScaleLine, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioSScaleLine, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioScaleTextAwayEdge, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioLScaleLineStroke, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioSScaleLineStroke, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioScaleTextSize, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioTitleSize, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioTitlePosX, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioTitlePosY, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioUnitSize, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioUnitPosX, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioUnitPosY, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioCurValueSize, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioCurValuePosX, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioCurValuePosY, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, ratioOtherValueArcW, Ratio),
        KV_FIELD("cir", Cir, tabVISkinCir_t, clrLScaleLine, Colour),
        KV_FIELD("cir", Cir, tabVISkinCir_t, clrSScaleLine, Colour),
        KV_FIELD("cir", Cir, tabVISkinCir_t, clrScaleText, Colour),
        KV_FIELD("cir", Cir, tabVISkinCir_t, clrTitle, Colour),
        KV_FIELD("cir", Cir, tabVISkinCir_t, clrUnit, Colour),
        KV_FIELD("cir", Cir, tabVISkinCir_t, clrCurValue, Colour),
        KV_FIELD("cir", Cir, tabVISkinCir_t, clrMinValueArc, Colour),
        KV_FIELD("cir", Cir, tabVISkinCir_t, clrMaxValueArc, Colour),
        KV_FIELD("cir", Cir, tabVISkinCir_t, clrAvgValueArc, Colour),
        KV_POINTER_FIELDS("cir", Cir, tabVISkinCir_t),

        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, bkFilePath, Picture),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioSclaeFrame, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioLScaleLine, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioSScaleLine, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioScaleTextAwayEdge, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioLScaleLineStroke, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioSScaleLineStroke, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioScaleTextSize, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioTitleSize, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioTitlePosX, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioTitlePosY, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioUnitSize, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioUnitPosX, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioUnitPosY, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioValueRangeMinX, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioValueRangeMaxX, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioValueRangeMinY, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, ratioValueRangeMaxY, Ratio),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, clrLScaleLine, Colour),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, clrSScaleLine, Colour),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, clrScaleText, Colour),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, clrTitle, Colour),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, clrUnit, Colour),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, clrCurValue, Colour),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, clrMinValue, Colour),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, clrMaxValue, Colour),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, clrAvgValue, Colour),
        KV_FIELD("halfcir", HalfCir, tabVISkinHalfCir_t, clrValueTitle, Colour),
        KV_POINTER_FIELDS("halfcir", HalfCir, tabVISkinHalfCir_t),

        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, bkFilePath, Picture),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, ratioSclaeFrame, Ratio),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, ratioMinYScalePos, Ratio),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, ratioMaxYScalePos, Ratio),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, ratioXAxisMaxX, Ratio),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, ratioScaleYLength, Ratio),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, ratioScaleXLength, Ratio),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, ratioScaleYFontSize, Ratio),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, ratioScaleXFontSize, Ratio),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, ratioTableDescFontSize, Ratio),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, ratioStrokeMainAxis, Ratio),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, ratioStrokeDynaValue, Ratio),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, clrMainAxis, Colour),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, clrAssiAxis, Colour),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, clrScaleY, Colour),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, clrScaleX, Colour),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, clrTitle, Colour),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, clrCurValue, Colour),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, clrMinValue, Colour),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, clrMaxValue, Colour),
        KV_FIELD("dyna", Dyna, tabVISkinDyna_t, clrAvgValue, Colour),

        KV_FIELD("strip", Strip, tabVISkinStrip_t, bkFilePath, Picture),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, ratioSclaeFrame, Ratio),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, ratioMinYScalePos, Ratio),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, ratioMaxYScalePos, Ratio),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, ratioXAxisMaxX, Ratio),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, ratioScaleYLength, Ratio),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, ratioScaleXLength, Ratio),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, ratioStripStroke, Ratio),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, ratioScaleYFontSize, Ratio),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, ratioScaleXFontSize, Ratio),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, ratioTitleFontSize, Ratio),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, ratioStrokeMainAxis, Ratio),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, ratioStrokeAssiAxis, Ratio),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, clrMainAxis, Colour),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, clrTitle, Colour),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, clrScaleY, Colour),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, clrValueX, Colour),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, clrCurValue, Colour),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, clrMinValue, Colour),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, clrMaxValue, Colour),
        KV_FIELD("strip", Strip, tabVISkinStrip_t, clrAvgValue, Colour),

        KV_FIELD("text", Text, tabVISkinText_t, bkFilePath, Picture),
        KV_FIELD("text", Text, tabVISkinText_t, ratioSclaeFrame, Ratio),
        KV_FIELD("text", Text, tabVISkinText_t, ratioTitleFontSize, Ratio),
        KV_FIELD("text", Text, tabVISkinText_t, ratioTitlePosXPos, Ratio),
        KV_FIELD("text", Text, tabVISkinText_t, ratioTitlePosYPos, Ratio),
        KV_FIELD("text", Text, tabVISkinText_t, ratioTitleSpanLineStroke, Ratio),
        KV_FIELD("text", Text, tabVISkinText_t, ratioTitleSpanLineYSpan, Ratio),
        KV_FIELD("text", Text, tabVISkinText_t, clrTitleFont, Colour),
        KV_FIELD("text", Text, tabVISkinText_t, clrTitleSpanLine, Colour),
        KV_FIELD("text", Text, tabVISkinText_t, clrValueTitleFont, Colour),
        KV_FIELD("text", Text, tabVISkinText_t, clrValueFont, Colour),
    };
    return table;
}

#undef KV_POINTER_FIELDS
#undef KV_FIELD

// A whole number in [lo, hi], the whole text read.
bool ParseWhole(const std::string& text, int32_t lo, int32_t hi, int32_t& out)
{
    // strtol leaves end at the first character it could not use, so "12x" stops at the x and is
    // refused below.
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // An empty text needs its own test: strtol would return 0 with end on the terminator, and ""
    // would pass as the number 0. A number too large for long comes back as the largest or
    // smallest long, which the range test refuses as long as the caller's range stays inside those
    // ends.
    if (text.empty() || *end != '\0' || v < lo || v > hi) {
        return false;
    }
    // The cast loses nothing, since v already lies between two int32_t bounds. On failure out
    // keeps its earlier value.
    out = static_cast<int32_t>(v);
    return true;
}

// Takes both letter cases and gives 0 to 15, for example 'c' - 'a' + 10 = 12. The -1 for other
// characters must be tested before the digit is shifted into a number.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Returns a byte pointer so that the table's offsets, which count bytes, can be added directly. It
// points into the caller's parts and is valid only as long as they are.
uint8_t* RecordOf(SkinPart part, tagSkinParts& parts)
{
    switch (part) {
    case SkinPart::Cir:
        return reinterpret_cast<uint8_t*>(&parts.cir);
    case SkinPart::HalfCir:
        return reinterpret_cast<uint8_t*>(&parts.halfCir);
    case SkinPart::Dyna:
        return reinterpret_cast<uint8_t*>(&parts.dyna);
    case SkinPart::Strip:
        return reinterpret_cast<uint8_t*>(&parts.strip);
    case SkinPart::Text:
        return reinterpret_cast<uint8_t*>(&parts.text);
    }
    // Reached only by a part value without a case above; a new part needs its own case.
    return nullptr;
}

} // namespace

// Compares the full dotted name, case included, row by row. An unknown name gives nullptr, which
// the caller has to test before passing the row to Parse.
const tagSkinField* CSkinFields::Find(const std::string& name)
{
    for (const tagSkinField& field : Table()) {
        if (name == field.name) {
            return &field;
        }
    }
    return nullptr;
}

// Returns 0 with out filled, or -1 with the reason in error, which is left alone on success. After
// -1 out already names the field but holds no usable value, so it must not go to Apply.
int CSkinFields::Parse(const tagSkinField& field, const std::string& value, tagSkinSetting& out, std::string& error)
{
    // Clears whatever a reused setting held, so no old path or number survives beside the new
    // value.
    out = tagSkinSetting();
    // Only the address is kept, so field must outlive the setting; rows from Find do.
    out.field = &field;
    switch (field.kind) {
    case SkinFieldKind::Ratio: {
        char* end = nullptr;
        const float v = std::strtof(value.c_str(), &end);
        // The isfinite test is needed because strtof reads "nan", and a NaN is neither below 0 nor
        // above 1, so the two comparisons alone would let it through.
        if (value.empty() || *end != '\0' || !std::isfinite(v) || v < 0.0f || v > 1.0f) {
            error = std::string(field.name) + " is a fraction of the meter from 0 to 1, not " + value;
            return -1;
        }
        out.ratio = v;
        return 0;
    }
    case SkinFieldKind::Angle:
        if (!ParseWhole(value, -kMaxAngle, kMaxAngle, out.whole)) {
            error = std::string(field.name) + " is whole degrees from -360 to 360, not " + value;
            return -1;
        }
        return 0;
    case SkinFieldKind::Colour: {
        int32_t rgb = 0;
        // The length is fixed before any digit is read, so the loop can index 1 to 6 freely and
        // short forms such as "#FFF" are refused.
        bool ok = value.size() == 7 && value[0] == '#';
        for (size_t i = 1; ok && i < 7; ++i) {
            const int d = HexDigit(value[i]);
            ok = d >= 0;
            // Each digit moves the earlier ones up four bits, so "#FF8000" gives 0xFF8000.
            // Swapping the outer bytes afterwards gives 0x0080FF: red FF lowest, green 80 kept in
            // the middle, blue 00 on top.
            rgb = (rgb << 4) | (d < 0 ? 0 : d);
        }
        if (!ok) {
            error = std::string(field.name) + " is a colour #RRGGBB, not " + value;
            return -1;
        }
        // Red in the low byte, as the records keep colours.
        out.whole = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
        return 0;
    }
    case SkinFieldKind::Picture:
        // Only emptiness is refused here. The file isn't opened, and a long path is kept whole
        // until Apply cuts it to the record's size.
        if (value.empty()) {
            error = std::string(field.name) + " names a picture file";
            return -1;
        }
        out.path = value;
        return 0;
    case SkinFieldKind::PointerKind:
        // The two constants serve as the ends of the range, so they must stay neighbours for the
        // range to admit nothing else.
        if (!ParseWhole(value, VI_POINTER_SELF_RENDER, VI_POINTER_PIC_RENDER, out.whole)) {
            error = std::string(field.name) + " is 0 (drawn) or 1 (a picture), not " + value;
            return -1;
        }
        return 0;
    case SkinFieldKind::Pixel:
        if (!ParseWhole(value, 0, kMaxPixel, out.whole)) {
            error = std::string(field.name) + " is whole pixels from 0 to 4096, not " + value;
            return -1;
        }
        return 0;
    }
    // A kind that no case handles ends here as an error, so a new kind fails until it gets its own
    // parsing above.
    error = std::string(field.name) + " has no value kind";
    return -1;
}

// Changes just the bytes of one field, so several settings can be applied in turn to the same
// parts, a later one for the same field replacing the earlier. Values are not checked again; the
// ranges hold only for settings that Parse accepted.
void CSkinFields::Apply(const tagSkinSetting& setting, tagSkinParts& parts)
{
    if (setting.field == nullptr) {
        return;
    }
    // From here on the target is a bare address without a type. The copies below go through
    // memcpy, which needs neither a typed pointer nor a particular alignment.
    uint8_t* at = RecordOf(setting.field->part, parts) + setting.field->offset;
    switch (setting.field->kind) {
    case SkinFieldKind::Ratio:
        std::memcpy(at, &setting.ratio, sizeof(float));
        break;
    case SkinFieldKind::PointerKind: {
        // The forms share their bytes: a new kind starts from a cleared form.
        tagVIMeterPointer_t pointer;
        // Reads a whole pointer starting at the address of its kind, which relies on kind being
        // the first member of tagVIMeterPointer_t.
        std::memcpy(&pointer, at, sizeof(pointer));
        // Setting the kind already present changes nothing, so fields set earlier survive. A
        // different kind wipes them: on a record of kind 0, centerX 12 followed by kind 1 leaves
        // centerX at 0, while kind 1 followed by centerX 12 keeps the 12.
        if (pointer.kind != setting.whole) {
            std::memset(&pointer, 0, sizeof(pointer));
            pointer.kind = setting.whole;
            std::memcpy(at, &pointer, sizeof(pointer));
        }
        break;
    }
    // These three kinds share one whole-number slot in the setting, so their record members must
    // each be four bytes wide.
    case SkinFieldKind::Angle:
    case SkinFieldKind::Colour:
    case SkinFieldKind::Pixel:
        std::memcpy(at, &setting.whole, sizeof(int32_t));
        break;
    case SkinFieldKind::Picture: {
        char path[512];
        // Zeroing first supplies the terminator and clears the tail, so a short path leaves no
        // remains of a longer one that stood in the record.
        std::memset(path, 0, sizeof(path));
        // Copies at most 511 bytes to keep the last byte zero; a path of 600 bytes is cut to its
        // first 511.
        std::memcpy(path, setting.path.c_str(), std::min(setting.path.size(), sizeof(path) - 1));
        // All 512 bytes are written whatever the path's length, so each member listed as Picture
        // must be at least that large or its neighbours would be overwritten.
        std::memcpy(at, path, sizeof(path));
        break;
    }
    }
}

} // namespace kv_pack

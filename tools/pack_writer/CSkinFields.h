#pragma once
// The fields of a skin's five part records as a skin description names them:
// "PART.FIELD VALUE", PART one of cir, halfcir, dyna, strip, text, and FIELD
// the record's field name; the pointers of the two dials are
// "cir.pointer.FIELD" and "halfcir.pointer.FIELD". Each field has a kind that
// says what its value may be:
//   ratio    a fraction of the meter's drawing size, 0 to 1
//   angle    whole degrees, -360 to 360
//   colour   #RRGGBB (stored with red in the low byte)
//   picture  a file, relative to the description (its path under 512 bytes)
//   kind     the pointer kind: 0 drawn, 1 a picture
//   pixel    a whole number of picture pixels, 0 to 4096
// A pointer's drawn-form fields belong to kind 0 and its picture-form fields
// to kind 1; choosing a kind clears the other form's fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/dashboard/VISkinRecords.h"

namespace kv_pack {

enum class SkinPart { Cir, HalfCir, Dyna, Strip, Text };
enum class SkinFieldKind { Ratio, Angle, Colour, Picture, PointerKind, Pixel };

struct tagSkinField {
    const char* name;
    SkinPart part;
    size_t offset;          // in the part's record
    SkinFieldKind kind;
    int pointerForm;        // -1 no pointer field, 0 drawn form, 1 picture form, 2 the kind itself
};

// One field given a value by a description line.
struct tagSkinSetting {
    const tagSkinField* field = nullptr;
    int32_t whole = 0;      // angle, colour, kind, pixel
    float ratio = 0.0f;     // ratio
    std::string path;       // picture
};

// The five part records of a skin, as the core gives and takes them.
struct tagSkinParts {
    tabVISkinCir_t cir;
    tabVISkinHalfCir_t halfCir;
    tabVISkinDyna_t dyna;
    tabVISkinStrip_t strip;
    tabVISkinText_t text;
};

class CSkinFields {
public:
    // The field of a name; null for a name no record has.
    static const tagSkinField* Find(const std::string& name);

    // Reads a value of the field's kind; 0, or -1 with the reason in error.
    // A picture's value is taken as it is written (the caller resolves it).
    static int Parse(const tagSkinField& field, const std::string& value, tagSkinSetting& out, std::string& error);

    // Writes a setting into the records.
    static void Apply(const tagSkinSetting& setting, tagSkinParts& parts);
};

} // namespace kv_pack

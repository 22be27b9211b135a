/*
 * Text is laid out with Pango and drawn with Cairo, from one set of fonts built at the first call
 * and shared from then on. Each operation makes a fresh layout through makeLayout, reads or draws
 * it and releases it. Measuring without a canvas, caret positions and hit tests use a context tied
 * to no device; measureIn and draw use a second one, which they first bring in line with the cairo
 * context given. Pango's integer units are divided by PANGO_SCALE on the way out, and byte indexes
 * refer to the UTF-8 text.
 */
#include "platform/ui/TextLayout.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "platform/ui/Resources.h"

namespace ui {

namespace {

// Directories do not count, but a link to a regular file does, as stat follows links.
bool fileExists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A face without outlines comes in fixed pixel sizes: the font's matrix
// scales it by the size asked for over the size it has.
constexpr const char* kScaleBitmapFaces = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <edit name="pixelsizefixupfactor" mode="assign">
      <divide><name target="pattern">pixelsize</name><name target="font">pixelsize</name></divide>
    </edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <test name="pixelsizefixupfactor" compare="not_eq"><double>1.0</double></test>
    <edit name="matrix" mode="assign">
      <times>
        <name>matrix</name>
        <matrix><name>pixelsizefixupfactor</name><double>0</double><double>0</double><name>pixelsizefixupfactor</name></matrix>
      </times>
    </edit>
    <edit name="size" mode="assign"><divide><name>size</name><name>pixelsizefixupfactor</name></divide></edit>
  </match>
</fontconfig>
)";

// The order of construction matters: the faces go into the configuration, the configuration into
// the map, and only then are the two contexts made from the map.
struct FontSystem {
    PangoFontMap* map = nullptr;
    cairo_font_options_t* options = nullptr;
    PangoContext* plain = nullptr;   // measures without a device
    PangoContext* device = nullptr;  // follows the cairo context it draws into
    bool bundled = false;

    FontSystem() {
        // The FreeType kind is asked for because its map works through fontconfig and can be given
        // our configuration below.
        map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        // A font configuration that knows our faces and nothing else, so
        // every machine lays text out alike.
        FcConfig* config = FcConfigCreate();
        int added = 0;
        for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
            std::string path = Resources::path(std::string("fonts/") + face);
            if (!fileExists(path)) path = std::string("/usr/share/fonts/truetype/dejavu/") + face;
            if (fileExists(path) && FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())))
                ++added;
        }
        // Read before the fallback faces are counted, so 2 means both DejaVu faces, whether from
        // the resources or the system folder.
        bundled = added == 2;
        // Chinese texts (the string table, data packs, cloud answers) fall
        // back to a CJK face for the glyphs DejaVu lacks.
        const std::string cjk = Resources::path("fonts/wqy-microhei.ttc");
        // The first copy that loads ends the search, so the face is not added twice.
        for (const std::string& path : {cjk, std::string("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")}) {
            if (fileExists(path) && FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()))) {
                ++added;
                break;
            }
        }
        // Emoji typed in a name draw in colour rather than as a box of hex digits.
        const std::string emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
        if (fileExists(emoji) && FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(emoji.c_str()))) {
            ++added;
            // Its glyphs are pictures of one size (109 pixels): scaled to the
            // size asked for, they stand as high as the text beside them.
            FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kScaleBitmapFaces), FcFalse);
        }
        // With no face added the map keeps its default configuration, and text still shows in the
        // system's fonts.
        if (added > 0 && map && PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
        // Gives up only our own reference; the map holds one of its own.
        FcConfigDestroy(config);
        options = cairo_font_options_create();
        // Without hinting, glyph widths are not rounded to whole pixels and grow in step with the
        // font size, which fitted() counts on when it scales by a ratio.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        plain = pango_font_map_create_context(map);
        pango_cairo_context_set_font_options(plain, options);
        // Gets its font options in measureIn and draw, after each update from the cairo context.
        device = pango_font_map_create_context(map);
    }
};

FontSystem& fonts() {
    static FontSystem* fs = new FontSystem();  // lives as long as the process
    return *fs;
}

// The caller owns the layout returned and must unref it.
PangoLayout* makeLayout(PangoContext* ctx, const std::string& text, double width, const TextStyle& style) {
    PangoLayout* layout = pango_layout_new(ctx);
    // Pango wants valid UTF-8. The repair puts a three-byte replacement character for a bad byte,
    // so "a\xFFb" grows from 3 bytes to 5 and later indexes shift; caretAt and indexAt allow for
    // that.
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    } else {
        gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        pango_layout_set_text(layout, valid, -1);
        g_free(valid);
    }
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family_static(desc, "DejaVu Sans");
    pango_font_description_set_weight(desc, style.font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    double size = style.font.size;
    // NaN and infinity end up at 0.5 too, so Pango is given a finite, positive size.
    if (!std::isfinite(size) || size < 0.5) size = 0.5;
    if (size > 2000) size = 2000;
    // An absolute size is in device units rather than points, so the context's resolution does not
    // scale it.
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    // Widths from 1e6 up mean no limit. The bound also keeps the product within an int: 1e6 * 1024
    // fits, while the 1e7 that callers pass for "unlimited" would not.
    if (std::isfinite(width) && width > 0 && width < 1e6) pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    if (style.lineBreak == LineBreak::WordWrap) {
        // Breaks between words, and inside a word only when it is too long for a line.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        pango_layout_set_height(layout, -1);  // one line per paragraph
    }
    PangoAlignment align = PANGO_ALIGN_LEFT;
    if (style.alignment == TextAlignment::Center) align = PANGO_ALIGN_CENTER;
    if (style.alignment == TextAlignment::Right) align = PANGO_ALIGN_RIGHT;
    pango_layout_set_alignment(layout, align);
    return layout;
}

// The logical extents count line height rather than ink, so an empty text still measures one line
// high.
Size logicalSize(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
}

}  // namespace

Size TextLayout::measure(const std::string& text, Size limit, const TextStyle& style) {
    PangoLayout* layout = makeLayout(fonts().plain, text, limit.width, style);
    Size s = logicalSize(layout);
    g_object_unref(layout);
    // A limit of zero or less is no limit. Text that ends in an ellipsis keeps its full height
    // here, even above the limit.
    if (std::isfinite(limit.height) && limit.height > 0 && s.height > limit.height && style.lineBreak == LineBreak::WordWrap) {
        // What does not fit the height is not drawn either.
        s.height = limit.height;
    }
    return s;
}

// Tries in turn the style as it is, one line shrunk to no less than 0.75, two lines at 0.9 and
// then 0.75 of the size, and last one line at 0.75 that ends in an ellipsis.
TextStyle TextLayout::fitted(const std::string& text, Size box, const TextStyle& style) {
    // Written as a negation so that a NaN width also returns here.
    if (text.empty() || style.lineBreak != LineBreak::TailTruncation || !(box.width > 0)) return style;
    const Size natural = measure(text, {1e7, 1e7}, style);
    if (natural.width <= box.width + 0.5) return style;
    constexpr double kMinScale = 0.75;
    TextStyle out = style;
    const double scale = box.width / natural.width;
    if (scale >= kMinScale) {
        // A text 120 wide in a box of 100 gives a scale of 0.83, so size 15 becomes about 12.25.
        // The 0.98 leaves a little slack, so that rounding does not bring on the ellipsis.
        out.font.size = style.font.size * scale * 0.98;
        return out;
    }
    TextStyle wrapped = style;
    wrapped.lineBreak = LineBreak::WordWrap;
    for (double k : {0.9, kMinScale}) {
        wrapped.font.size = style.font.size * k;
        // The height is left open on purpose: measure() would cut it to the box, and the test
        // below would then pass for a text of many lines.
        const Size two = measure(text, {box.width, 1e7}, wrapped);
        const Size line = measure("M", {1e7, 1e7}, wrapped);
        if (two.height <= box.height + 0.5 && two.height <= 2 * line.height + 0.5) return wrapped;
    }
    out.font.size = style.font.size * kMinScale;
    return out;
}

Rect TextLayout::caretAtEnd(const std::string& text, double width, const TextStyle& style) {
    return caretAt(text, text.size(), width, style);
}

Rect TextLayout::caretAt(const std::string& text, size_t index, double width, const TextStyle& style) {
    PangoLayout* layout = makeLayout(fonts().plain, text, width, style);
    // The layout's own text: an invalid sequence was made valid, so its length may differ.
    const char* laid = pango_layout_get_text(layout);
    // The layout's text ends in a NUL and has none inside, so strlen gives its full length.
    const size_t length = laid ? std::strlen(laid) : 0;
    // An index inside a character (the text made valid moved it) goes to the character's start.
    size_t at = std::min(index, length);
    while (at > 0 && at < length && (static_cast<unsigned char>(laid[at]) & 0xC0) == 0x80) --at;
    PangoRectangle strong;
    // The strong cursor is where text of the layout's base direction would go in. Its rectangle is
    // relative to the layout's top left corner, and the result has no width.
    pango_layout_get_cursor_pos(layout, static_cast<int>(at), &strong, nullptr);
    g_object_unref(layout);
    return Rect(double(strong.x) / PANGO_SCALE, double(strong.y) / PANGO_SCALE, 0, double(strong.height) / PANGO_SCALE);
}

size_t TextLayout::indexAt(const std::string& text, Point p, double width, const TextStyle& style) {
    if (text.empty()) return 0;
    PangoLayout* layout = makeLayout(fonts().plain, text, width, style);
    const char* laid = pango_layout_get_text(layout);
    const size_t length = laid ? std::strlen(laid) : 0;
    int index = 0, trailing = 0;
    // The return value only says whether the point was inside; for one outside, Pango still gives
    // the nearest position.
    pango_layout_xy_to_index(layout, static_cast<int>(p.x * PANGO_SCALE), static_cast<int>(p.y * PANGO_SCALE), &index,
                             &trailing);
    size_t at = static_cast<size_t>(std::max(0, index));
    // Past the middle of a character: after it (trailing counts its characters).
    for (int i = 0; i < trailing && at < length; ++i) {
        // An "e" with a combining accent (bytes 65 CC 81) clicked on its right half gives index 0
        // and trailing 2: the loop goes to 1, then to 3, past both characters.
        ++at;
        while (at < length && (static_cast<unsigned char>(laid[at]) & 0xC0) == 0x80) ++at;
    }
    // Released only now, because `laid` points into the layout.
    g_object_unref(layout);
    // Where the text was made valid the indexes differ: kept within the text given.
    at = std::min(at, text.size());
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

Size TextLayout::measureIn(cairo_t* cr, const std::string& text, Size limit, const TextStyle& style) {
    FontSystem& fs = fonts();
    // The device context is shared, so it must take on this context's transformation and
    // resolution before the layout is made, or those of the last one drawn into would still apply.
    pango_cairo_update_context(cr, fs.device);
    pango_cairo_context_set_font_options(fs.device, fs.options);
    PangoLayout* layout = makeLayout(fs.device, text, limit.width, style);
    Size s = logicalSize(layout);
    g_object_unref(layout);
    // The same cut as in measure(), so that both treat the height limit alike.
    if (std::isfinite(limit.height) && limit.height > 0 && s.height > limit.height && style.lineBreak == LineBreak::WordWrap)
        s.height = limit.height;
    return s;
}

void TextLayout::draw(cairo_t* cr, const std::string& text, const Rect& r, const TextStyle& style) {
    FontSystem& fs = fonts();
    pango_cairo_update_context(cr, fs.device);
    pango_cairo_context_set_font_options(fs.device, fs.options);
    PangoLayout* layout = makeLayout(fs.device, text, r.width(), style);
    cairo_save(cr);
    // The layout knows only the width; it is this clip that cuts off lines below the rectangle.
    // Clipping uses up the current path, so the rectangle must be all there is in it.
    cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
    cairo_clip(cr);
    cairo_set_source_rgba(cr, style.color.r, style.color.g, style.color.b, style.color.a);
    // Pango puts the layout's top left corner, not its baseline, at the current point.
    cairo_move_to(cr, r.x(), r.y());
    pango_cairo_show_layout(cr, layout);
    // Gives the caller back its own clip and colour.
    cairo_restore(cr);
    g_object_unref(layout);
}

bool TextLayout::usesBundledFonts() { return fonts().bundled; }

}  // namespace ui

/*
 * Wraps a Cairo surface with a scale of pixels per point and converts it to and from plain RGBA.
 * Cairo's ARGB32 keeps each pixel as a native 32-bit word with the colours already multiplied by
 * alpha, so fromRGBA() multiplies on the way in, while toRGBA() and pixel() divide on the way out.
 * PNG files pass through those conversions and CImageCodec; snapshots, scaling and cropping draw
 * into a fresh image from create(). Failed loads return an image without a surface.
 */
#include "platform/ui/Image.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>

#include "platform/image/CImageCodec.h"
#include "platform/ui/CairoCanvas.h"
#include "platform/ui/ViewRenderer.h"

namespace ui {

namespace {
// Takes over the caller's reference and drops it with the last shared_ptr. A borrowed surface must
// be referenced first, as fromSurface() does.
std::shared_ptr<cairo_surface_t> wrap(cairo_surface_t* s) {
    return std::shared_ptr<cairo_surface_t>(s, [](cairo_surface_t* p) { cairo_surface_destroy(p); });
}
int pixels(double points, double scale) {
    // Rounds up, but the small subtraction keeps floating-point noise from adding a pixel:
    // 11.0000000001 gives 11, while 10.5 still gives 11.
    const double v = std::ceil(points * scale - 1e-9);
    // NaN and infinity must be caught before the cast to int, which is undefined for them; they
    // and negative sizes give 0.
    if (!std::isfinite(v) || v < 0) return 0;
    return v > 16384 ? 16384 : static_cast<int>(v);
}
}  // namespace

Image Image::create(Size size, double scale) {
    if (!std::isfinite(scale) || scale <= 0) scale = 1;
    Image img;
    img.m_scale = scale;
    img.m_surface = wrap(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels(size.width, scale), pixels(size.height, scale)));
    return img;
}

Image Image::fromSurface(cairo_surface_t* surface, double scale) {
    Image img;
    if (!surface) return img;
    img.m_scale = scale > 0 ? scale : 1;
    img.m_surface = wrap(cairo_surface_reference(surface));
    return img;
}

Image Image::fromPNG(const std::string& path, double scale) {
    // The pictures of the system have one decoder (platform/image); the UI's
    // own drawing sizes stay within 16384 pixels a side.
    CImageLimits limits;
    limits.maxSide = 16384;
    // This bounds the area as well as the sides: a picture 16384 pixels wide may be at most 4096
    // high.
    limits.maxPixels = 8192ull * 8192ull;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return {};
    unsigned char magic[8] = {};
    const size_t n = fread(magic, 1, sizeof(magic), f);
    fclose(f);
    // Only the count really read is passed, so a file shorter than 8 bytes is judged by what it
    // has.
    if (CImageCodec::Sniff(magic, n) != kImageFormatPNG) return {};
    CImage decoded;
    if (CImageCodec::DecodeFile(path, limits, &decoded) != kImageOK) return {};
    return fromRGBA(decoded, scale);
}

Image Image::fromRGBA(const CImage& rgba, double scale) {
    if (rgba.IsNull()) return {};
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(rgba.Width()),
                                                    static_cast<int>(rgba.Height()));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return {};
    }
    // Direct access to the pixels needs this flush before and mark_dirty after, or Cairo may work
    // from stale contents.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // Rows are found by the stride, which Cairo chooses and which may exceed width * 4.
    const int stride = cairo_image_surface_get_stride(s);
    // Premultiplied with the rounding Cairo's own PNG reader uses.
    auto mul = [](unsigned a, unsigned c) {
        // Divides by 255 with rounding, using shifts: a = 128 and c = 255 give t = 32768, then
        // (128 + 32768) >> 8 = 128.
        const unsigned t = a * c + 0x80;
        return ((t >> 8) + t) >> 8;
    };
    for (uint32_t y = 0; y < rgba.Height(); ++y) {
        const uint8_t* in = rgba.Row(y);
        auto* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(stride) * y);
        for (uint32_t x = 0; x < rgba.Width(); ++x) {
            const unsigned r = in[x * 4], g = in[x * 4 + 1], b = in[x * 4 + 2], a = in[x * 4 + 3];
            out[x] = (a << 24) | (mul(a, r) << 16) | (mul(a, g) << 8) | mul(a, b);
        }
    }
    cairo_surface_mark_dirty(s);
    Image img;
    img.m_scale = scale > 0 ? scale : 1;
    img.m_surface = wrap(s);
    return img;
}

Image Image::snapshot(View& view, double scale) {
    Image img = create(ViewRenderer::boundsSize(view), scale);
    CairoCanvas canvas(img);
    ViewRenderer::drawContent(view, canvas);
    return img;
}

CImage Image::toRGBA() const {
    if (!m_surface) return {};
    cairo_surface_t* src = m_surface.get();
    std::shared_ptr<cairo_surface_t> converted;
    const cairo_format_t format = cairo_image_surface_get_format(src);
    // Other formats, such as A8, are first painted into an ARGB32 copy, so the loop reads one
    // layout of 32-bit words. `converted` keeps that copy alive until the function returns.
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        converted = wrap(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth(), pixelHeight()));
        cairo_t* cr = cairo_create(converted.get());
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        src = converted.get();
    }
    cairo_surface_flush(src);
    // RGB24 leaves the top byte of each word undefined, so alpha is taken as 255 instead of being
    // read.
    const bool opaque = cairo_image_surface_get_format(src) == CAIRO_FORMAT_RGB24;
    const int width = cairo_image_surface_get_width(src), height = cairo_image_surface_get_height(src);
    if (width <= 0 || height <= 0) return {};
    CImage out(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    const unsigned char* data = cairo_image_surface_get_data(src);
    const int stride = cairo_image_surface_get_stride(src);
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(stride) * y);
        uint8_t* row = out.MutableRow(static_cast<uint32_t>(y));
        for (int x = 0; x < width; ++x) {
            const uint32_t v = in[x];
            const unsigned a = opaque ? 255 : (v >> 24);
            uint8_t* p = row + x * 4;
            if (a == 0) continue;  // stays transparent black
            // Un-premultiplied as Cairo's own PNG writer does.
            p[0] = static_cast<uint8_t>((((v >> 16) & 0xff) * 255 + a / 2) / a);
            // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128
            // = 128.
            p[1] = static_cast<uint8_t>((((v >> 8) & 0xff) * 255 + a / 2) / a);
            p[2] = static_cast<uint8_t>(((v & 0xff) * 255 + a / 2) / a);
            p[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

bool Image::writePNG(const std::string& path) const {
    std::vector<uint8_t> png;
    if (!CImageCodec::EncodePNG(toRGBA(), &png)) return false;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = fwrite(png.data(), 1, png.size(), f) == png.size();
    // The file is closed even after a short write, and the result of closing counts, since
    // buffered bytes may fail to be written only then.
    return (fclose(f) == 0) && written;
}

int Image::pixelWidth() const { return m_surface ? cairo_image_surface_get_width(m_surface.get()) : 0; }
int Image::pixelHeight() const { return m_surface ? cairo_image_surface_get_height(m_surface.get()) : 0; }
Size Image::size() const { return {pixelWidth() / m_scale, pixelHeight() / m_scale}; }

Image Image::scaledTo(Size size) const {
    if (!m_surface) return {};
    Image out = create(size, m_scale);
    CairoCanvas canvas(out);
    canvas.drawImage(*this, Rect(0, 0, size.width, size.height));
    return out;
}

Image Image::cropped(const Rect& r) const {
    if (!m_surface) return {};
    Image out = create(r.size, m_scale);
    cairo_t* cr = cairo_create(out.surface());
    // The two scalings cancel for the picture but not for the offset between them: at scale 2, a
    // crop from x = 10 moves the picture 20 pixels left and paints it pixel for pixel.
    cairo_scale(cr, m_scale, m_scale);
    cairo_translate(cr, -r.x(), -r.y());
    cairo_scale(cr, 1 / m_scale, 1 / m_scale);
    cairo_set_source_surface(cr, m_surface.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

Color Image::pixel(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return Color::clear();
    cairo_surface_flush(m_surface.get());
    const unsigned char* data = cairo_image_surface_get_data(m_surface.get());
    const int stride = cairo_image_surface_get_stride(m_surface.get());
    if (cairo_image_surface_get_format(m_surface.get()) != CAIRO_FORMAT_ARGB32 &&
        cairo_image_surface_get_format(m_surface.get()) != CAIRO_FORMAT_RGB24)
        return Color::clear();
    const uint32_t v = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    double a = cairo_image_surface_get_format(m_surface.get()) == CAIRO_FORMAT_RGB24 ? 1.0 : ((v >> 24) & 0xff) / 255.0;
    if (a == 0) return Color::clear();
    // Divides the alpha back out; the cap covers a channel stored larger than its alpha.
    auto ch = [&](int shift) { return std::min(1.0, ((v >> shift) & 0xff) / 255.0 / a); };
    return {ch(16), ch(8), ch(0), a};
}

}  // namespace ui

#include "platform/ui/Image.h"

#include <cairo.h>

#include <cmath>

#include "platform/ui/CairoCanvas.h"
#include "platform/ui/ViewRenderer.h"

namespace ui {

namespace {
std::shared_ptr<cairo_surface_t> wrap(cairo_surface_t* s) {
    return std::shared_ptr<cairo_surface_t>(s, [](cairo_surface_t* p) { cairo_surface_destroy(p); });
}
int pixels(double points, double scale) {
    const double v = std::ceil(points * scale - 1e-9);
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
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return {};
    }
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

bool Image::writePNG(const std::string& path) const {
    if (!m_surface) return false;
    cairo_surface_flush(m_surface.get());
    return cairo_surface_write_to_png(m_surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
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
    auto ch = [&](int shift) { return std::min(1.0, ((v >> shift) & 0xff) / 255.0 / a); };
    return {ch(16), ch(8), ch(0), a};
}

}  // namespace ui

#pragma once

#include <memory>
#include <string>

#include "platform/image/CImage.h"
#include "platform/ui/Color.h"
#include "platform/ui/Rect.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

class View;

// A picture: an ARGB image surface and the scale of its pixels (pixels per point).
class Image {
public:
    Image() = default;
    // A transparent picture of `size` points.
    static Image create(Size size, double scale);
    // Takes a reference of its own to the surface.
    static Image fromSurface(cairo_surface_t* surface, double scale);
    // An empty Image when the file is missing or not a PNG.
    static Image fromPNG(const std::string& path, double scale = 1.0);
    // From decoded pixels (platform/image); empty for a null picture.
    static Image fromRGBA(const CImage& rgba, double scale = 1.0);
    // The view and its subviews drawn into a picture of its bounds.
    static Image snapshot(View& view, double scale);

    bool writePNG(const std::string& path) const;
    // The pixels un-premultiplied; null for an empty Image.
    CImage toRGBA() const;
    bool isNull() const { return !m_surface; }
    Size size() const;
    double scale() const { return m_scale; }
    int pixelWidth() const;
    int pixelHeight() const;
    cairo_surface_t* surface() const { return m_surface.get(); }

    Image scaledTo(Size size) const;
    Image cropped(const Rect& pointsRect) const;
    // Un-premultiplied colour of one pixel (transparent outside).
    Color pixel(int x, int y) const;

private:
    std::shared_ptr<cairo_surface_t> m_surface;
    double m_scale = 1.0;
};

}  // namespace ui

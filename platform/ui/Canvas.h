#pragma once

#include <string>
#include <vector>

#include "platform/ui/Affine.h"
#include "platform/ui/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextStyle.h"

namespace ui {

class Image;

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct GradientStop {
    double offset = 0;
    Color color;
};

// What views draw with, in points, y down. Arcs take their direction
// explicitly: clockwise false runs from the start angle to the end angle by
// increasing angle (which turns clockwise on a y-down screen), true by
// decreasing angle.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void translate(double dx, double dy) = 0;
    virtual void rotate(double radians) = 0;
    virtual void scale(double sx, double sy) = 0;
    // Points are moved by t first, then by the current transform.
    virtual void concat(const Affine& t) = 0;
    virtual Affine transform() const = 0;

    virtual void setFillColor(const Color& c) = 0;
    virtual void setStrokeColor(const Color& c) = 0;
    virtual void setLineWidth(double w) = 0;
    virtual void setLineDash(double phase, const std::vector<double>& lengths) = 0;
    virtual void setLineCap(LineCap cap) = 0;
    virtual void setLineJoin(LineJoin join) = 0;
    // Alpha multiplied into everything drawn until restore.
    virtual void setAlpha(double alpha) = 0;

    virtual void beginPath() = 0;
    virtual void moveTo(double x, double y) = 0;
    virtual void lineTo(double x, double y) = 0;
    virtual void curveTo(double x1, double y1, double x2, double y2, double x, double y) = 0;
    virtual void arc(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise) = 0;
    virtual void closePath() = 0;
    virtual void addRect(const Rect& r) = 0;
    virtual void addRoundedRect(const Rect& r, double radius) = 0;
    virtual void addEllipse(const Rect& r) = 0;
    virtual void fillPath(bool evenOdd = false) = 0;
    virtual void strokePath() = 0;
    virtual void clipPath() = 0;

    virtual void drawLinearGradient(Point start, Point end, const std::vector<GradientStop>& stops) = 0;
    virtual void drawImage(const Image& image, const Rect& r) = 0;
    // Text in `r`: wrapped or truncated as the style says, clipped to `r`.
    virtual void drawText(const std::string& text, const Rect& r, const TextStyle& style) = 0;
    virtual Size measureText(const std::string& text, Size limit, const TextStyle& style) = 0;

    // Draws what follows into a group that is composited with `alpha` at endLayer.
    virtual void beginLayer(double alpha) = 0;
    virtual void endLayer() = 0;

    // Shorthands built on the calls above.
    void fillRect(const Rect& r);
    void strokeRect(const Rect& r);
    void fillEllipse(const Rect& r);
    void strokeEllipse(const Rect& r);
    void strokeLine(Point a, Point b);
    void clipRect(const Rect& r);
    // Text centred on a point at its measured size.
    void drawTextCentered(const std::string& text, Point center, const TextStyle& style);
};

}  // namespace ui

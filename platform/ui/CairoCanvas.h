#pragma once

#include "platform/ui/Canvas.h"

typedef struct _cairo cairo_t;

namespace ui {

// Draws into a cairo context. A call with a coordinate that is not finite, or
// a transform that cannot be inverted, is dropped and logged: one such value
// would put the context into an error state in which it draws nothing more.
class CairoCanvas : public Canvas {
public:
    explicit CairoCanvas(cairo_t* cr);
    // Draws into `image` (points, at the image's scale).
    explicit CairoCanvas(const class Image& image);
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    cairo_t* context() const { return m_cr; }
    // True while the context still draws.
    bool ok() const;
    int droppedCalls() const { return m_dropped; }

    void save() override;
    void restore() override;
    void translate(double dx, double dy) override;
    void rotate(double radians) override;
    void scale(double sx, double sy) override;
    void concat(const Affine& t) override;
    Affine transform() const override;
    void setFillColor(const Color& c) override;
    void setStrokeColor(const Color& c) override;
    void setLineWidth(double w) override;
    void setLineDash(double phase, const std::vector<double>& lengths) override;
    void setLineCap(LineCap cap) override;
    void setLineJoin(LineJoin join) override;
    void setAlpha(double alpha) override;
    void beginPath() override;
    void moveTo(double x, double y) override;
    void lineTo(double x, double y) override;
    void curveTo(double x1, double y1, double x2, double y2, double x, double y) override;
    void arc(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise) override;
    void closePath() override;
    void addRect(const Rect& r) override;
    void addRoundedRect(const Rect& r, double radius) override;
    void addEllipse(const Rect& r) override;
    void fillPath(bool evenOdd) override;
    void strokePath() override;
    void clipPath() override;
    void drawLinearGradient(Point start, Point end, const std::vector<GradientStop>& stops) override;
    void drawImage(const Image& image, const Rect& r) override;
    void drawText(const std::string& text, const Rect& r, const TextStyle& style) override;
    Size measureText(const std::string& text, Size limit, const TextStyle& style) override;
    void beginLayer(double alpha) override;
    void endLayer() override;

private:
    struct State {
        Color fill = Color::black();
        Color stroke = Color::black();
        double alpha = 1.0;
    };
    bool finite(const char* call, std::initializer_list<double> values);
    void setSource(const Color& c);

    cairo_t* m_cr;
    bool m_owned = false;
    State m_state;
    std::vector<State> m_saved;
    std::vector<double> m_layerAlpha;
    int m_dropped = 0;
};

}  // namespace ui

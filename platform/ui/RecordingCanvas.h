/*
 * Keeps drawing calls as a list of plain entries in the order they came, to be read back through
 * ops or opsNamed. An entry stands by itself, so a test can check one without replaying the calls
 * before it. The state that later calls depend on is held apart from the list and outlives a
 * clear.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Canvas.h"

namespace ui {

// Records every call with its arguments, and the points of path calls mapped
// through the current transform to device space, for exact-geometry tests.
class RecordingCanvas : public Canvas {
public:
    // Fields that a call has no use for keep their defaults: save leaves device and text empty,
    // and only drawText fills text.
    struct Op {
        std::string name;
        std::vector<double> args;    // as passed
        std::vector<Point> device;   // path points mapped by the transform
        std::string text;
        // For drawText it is the colour of the text style.
        Color color;                 // fill or stroke colour in effect
    };

    // The list itself, not a copy: later calls show in it, and a reference to a single entry may
    // not outlast the next call.
    const std::vector<Op>& ops() const { return m_ops; }
    // Copies, in the order of the calls, which stay valid while recording goes on; empty when no
    // entry has the name.
    std::vector<Op> opsNamed(const std::string& name) const;
    // Transform, colours and saved states carry on, so points recorded afterwards are still mapped
    // by what was set before.
    void clear() { m_ops.clear(); }

    void save() override;
    void restore() override;
    void translate(double dx, double dy) override;
    void rotate(double radians) override;
    void scale(double sx, double sy) override;
    void concat(const Affine& t) override;
    Affine transform() const override { return m_state.ctm; }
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
    // What save puts away and restore brings back.
    struct State {
        Affine ctm;
        Color fill = Color::black();
        Color stroke = Color::black();
    };
    // The points are given as the caller passed them; add does the mapping.
    Op& add(std::string name, std::vector<double> args, std::vector<Point> points = {});

    State m_state;
    std::vector<State> m_saved;
    std::vector<Op> m_ops;
};

}  // namespace ui

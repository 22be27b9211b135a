#pragma once

#include <functional>
#include <map>

#include "platform/ui/View.h"

namespace ui {

// A clear surface that turns fingers into moves and zooms: one finger moves
// by the distance it went; two fingers zoom by the change of the distance
// between them (and move by the way their middle went). A third finger is
// left out until one of the first two lifts.
class PanPinchView : public View {
public:
    using View::View;

    std::function<void(double dx, double dy)> onPan;
    std::function<void(double factor)> onPinch;

    int fingersDown() const { return static_cast<int>(m_fingers.size()); }

    void touchesBegan(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void touchesMoved(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void touchesCancelled(const std::vector<Touch>& touches, const TouchEvent& event) override;

private:
    void lift(const std::vector<Touch>& touches);

    std::map<int, Point> m_fingers;  // by touch id, in this view's points
};

}  // namespace ui

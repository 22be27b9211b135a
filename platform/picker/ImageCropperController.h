#pragma once

#include <functional>
#include <memory>

#include "platform/picker/PanPinchView.h"
#include "platform/picker/PickerBar.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Rect.h"
#include "platform/ui/ViewController.h"

namespace ui {

// A square crop frame over a picture: the picture fills the frame at scale 1
// and may be zoomed up to the scale limit (two fingers) and moved (one); done
// answers the part of the picture under the frame, cancel answers nothing.
// Both are buttons of the bar at the top.
class ImageCropperController : public ViewController {
public:
    ImageCropperController(Image original, Rect cropFrame, double limitScale);

    const Image& original() const { return m_original; }
    Rect cropFrame() const { return m_cropFrame; }
    double limitScale() const { return m_limitScale; }
    double scale() const { return m_scale; }
    Point offset() const { return m_offset; }

    // Zoom, clamped to 1 ... the limit; the picture keeps covering the frame.
    void setScale(double scale);
    // Moves the picture by a distance in points; clamped the same way.
    void moveBy(double dx, double dy);

    std::function<void(const Image& cropped)> onFinished;
    std::function<void()> onCancel;
    // The picture under the frame, in the frame's size.
    Image croppedImage() const;
    void done();
    void cancel();

    void loadView() override;
    const std::shared_ptr<PickerBar>& bar() const { return m_bar; }

private:
    // The picture's rectangle in the view at the current scale and offset.
    Rect imageRect() const;
    void clampOffset();
    void layoutImage();

    Image m_original;
    Rect m_cropFrame;
    double m_limitScale;
    double m_scale = 1;
    Point m_offset{0, 0};
    std::shared_ptr<ImageView> m_imageView;
    std::shared_ptr<PanPinchView> m_gestures;
    std::shared_ptr<PickerBar> m_bar;
};

}  // namespace ui

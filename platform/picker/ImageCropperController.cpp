/*
 * Keeps a picture covering a crop frame while it is zoomed and moved, and cuts out the part under
 * the frame. The picture's rectangle is not stored: imageRect works it out from frame, scale and
 * offset, for the screen and for the cut alike, so both show the same part. Changes of scale or
 * offset must pass through clampOffset before layoutImage, or the picture could leave part of the
 * frame bare.
 */
#include "platform/picker/ImageCropperController.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CairoCanvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"

namespace ui {

// A limit that is NaN, infinite or below 1 becomes 1, so setScale's clamp has ordered bounds.
ImageCropperController::ImageCropperController(Image original, Rect cropFrame, double limitScale)
    : m_original(std::move(original)),
      m_cropFrame(cropFrame),
      m_limitScale(std::isfinite(limitScale) && limitScale >= 1 ? limitScale : 1) {}

Rect ImageCropperController::imageRect() const {
    const Size s = m_original.size();
    if (!(s.width > 0 && s.height > 0)) return m_cropFrame;
    // At scale 1 the shorter side fills the frame.
    const double base = std::max(m_cropFrame.size.width / s.width, m_cropFrame.size.height / s.height);
    // For a 400 by 200 picture and a 100 by 100 frame, base is max(0.25, 0.5) = 0.5; at scale 1
    // the picture is 200 by 100 and starts 50 left of the frame.
    const double w = s.width * base * m_scale, h = s.height * base * m_scale;
    const double x = m_cropFrame.origin.x + (m_cropFrame.size.width - w) / 2 + m_offset.x;
    const double y = m_cropFrame.origin.y + (m_cropFrame.size.height - h) / 2 + m_offset.y;
    return Rect(x, y, w, h);
}

void ImageCropperController::clampOffset() {
    const Rect r = imageRect();
    // Half the overhang is how far the centred picture may shift before an edge enters the frame:
    // 50 across and 0 down in the example of imageRect.
    const double slackX = (r.size.width - m_cropFrame.size.width) / 2;
    const double slackY = (r.size.height - m_cropFrame.size.height) / 2;
    m_offset.x = std::clamp(m_offset.x, -slackX, slackX);
    m_offset.y = std::clamp(m_offset.y, -slackY, slackY);
}

void ImageCropperController::setScale(double scale) {
    if (!std::isfinite(scale)) return;
    m_scale = std::clamp(scale, 1.0, m_limitScale);
    // Zooming out shrinks the slack, so an offset that was allowed before may now be too large.
    clampOffset();
    layoutImage();
}

void ImageCropperController::moveBy(double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    m_offset.x += dx;
    m_offset.y += dy;
    clampOffset();
    layoutImage();
}

Image ImageCropperController::croppedImage() const {
    if (m_original.isNull() || !(m_cropFrame.size.width >= 1) || !(m_cropFrame.size.height >= 1)) return {};
    Image out = Image::create(m_cropFrame.size, 1);
    if (out.isNull()) return {};
    CairoCanvas canvas(out);
    Rect r = imageRect();
    // From the view's coordinates to the output's, where the frame's corner is the origin.
    r.origin.x -= m_cropFrame.origin.x;
    r.origin.y -= m_cropFrame.origin.y;
    canvas.drawImage(m_original, r);
    return out;
}

void ImageCropperController::done() {
    if (onFinished) onFinished(croppedImage());
}

void ImageCropperController::cancel() {
    if (onCancel) onCancel();
}

void ImageCropperController::layoutImage() {
    // Before loadView there is no image view; scale and offset are kept and loadView starts from
    // them.
    if (m_imageView) m_imageView->setFrame(imageRect());
}

void ImageCropperController::loadView() {
    auto v = std::make_shared<View>(Rect(0, 0, Screen::kWidth, Screen::kHeight));
    v->setBackgroundColor(Color::rgb255(0, 0, 0));
    v->setClipsToBounds(true);
    setView(v);
    m_imageView = std::make_shared<ImageView>(imageRect());
    m_imageView->setImage(m_original);
    v->addSubview(m_imageView);
    // The picture outside the frame is dimmed: only the square is kept.
    const double w = v->bounds().size.width, h = v->bounds().size.height;
    const Rect f = m_cropFrame;
    // Bands above, below, left and right. The side bands have only the frame's height, so no
    // corner is dimmed twice.
    for (const Rect& r : {Rect(0, 0, w, f.y()), Rect(0, f.maxY(), w, h - f.maxY()), Rect(0, f.y(), f.x(), f.height()),
                          Rect(f.maxX(), f.y(), w - f.maxX(), f.height())}) {
        if (!(r.width() > 0 && r.height() > 0)) continue;
        auto dim = std::make_shared<View>(r);
        dim->setBackgroundColor(Color::rgb255(0, 0, 0, 0.6));
        v->addSubview(dim);
    }
    auto frame = std::make_shared<View>(m_cropFrame);
    frame->setBorder(1, Color::white());
    v->addSubview(frame);
    // One finger moves the picture, two zoom it (in the window: Ctrl and drag).
    std::weak_ptr<ImageCropperController> weak =
        std::dynamic_pointer_cast<ImageCropperController>(shared_from_this());
    m_gestures = std::make_shared<PanPinchView>(Rect(0, PickerBar::kHeight, w, h - PickerBar::kHeight));
    // The closures hold the controller weakly, since it owns the views that store them.
    m_gestures->onPan = [weak](double dx, double dy) {
        if (auto s = weak.lock()) s->moveBy(dx, dy);
    };
    m_gestures->onPinch = [weak](double factor) {
        // The factor applies to the current scale: 1.5 at scale 2 asks for 3, which setScale then
        // limits.
        if (auto s = weak.lock()) s->setScale(s->scale() * factor);
    };
    v->addSubview(m_gestures);
    m_bar = std::make_shared<PickerBar>(w);
    m_bar->titleLabel()->setText("Move and Scale");
    m_bar->setLeftButton("Cancel", weak, [weak] {
        if (auto s = weak.lock()) s->cancel();
    });
    m_bar->setRightButton("Done", weak, [weak] {
        if (auto s = weak.lock()) s->done();
    });
    v->addSubview(m_bar);
}

}  // namespace ui

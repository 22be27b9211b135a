/*
 * Builds a read-only page in two steps: loadView creates the empty views, and viewDidLoad fills
 * them from a single reading of content(), which the subclass supplies. The flag given at
 * construction decides whether a picture strip and its page control exist at all; after loadView
 * the strip pointer itself carries that choice. The page is the strip's scroll delegate, so a
 * swipe that comes to rest moves the page control.
 */
#include "ui/account/KSPictureDetailController.h"

#include <cmath>

#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "ui/shell/KSScreenParts.h"

KSPictureDetailController::KSPictureDetailController(std::string titleKey, bool withPictures)
    : m_titleKey(std::move(titleKey)), m_withPictures(withPictures) {}

void KSPictureDetailController::loadView() {
    auto v = KSScreenParts::makeRoot(*this, ui::Color::white(), &titleView);
    const double w = ui::Screen::kWidth;
    titleLabel = std::make_shared<ui::Label>(ui::Rect(15, 72, w - 30, 44));
    titleLabel->setFont(ui::Font::boldSystem(17));
    titleLabel->setNumberOfLines(2);
    v->addSubview(titleLabel);
    // The text starts where the pictures would, at 122, unless a strip is made; then it moves down
    // to 330, below the strip's end at 322.
    double textTop = 122;
    if (m_withPictures) {
        picsScrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 122, w, 200));
        picsScrollView->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
        v->addSubview(picsScrollView);
        // Lies within the strip, over its lowest part: 300 to 320 of a strip that runs from 122 to
        // 322.
        picPageControl = std::make_shared<ui::PageControl>(ui::Rect(0, 300, w, 20));
        v->addSubview(picPageControl);
        textTop = 330;
    }
    contentTextView = std::make_shared<ui::TextView>(ui::Rect(15, textTop, w - 30, ui::Screen::kHeight - textTop - 10));
    v->addSubview(contentTextView);
    v->addSubview(titleView);
}

void KSPictureDetailController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSPictureDetailController>(shared_from_this());
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, m_titleKey, &KSPictureDetailController::goBack));
    // Virtual, so it is asked here and not in the constructor, where the subclass does not exist
    // yet. The subclass must have its data ready before the view loads.
    const Content c = content();
    titleLabel->setText(c.title);
    if (picsScrollView) {
        // One picture per page, a strip width each; a file that does not
        // load leaves its page empty.
        const ui::Size size = picsScrollView->frame().size;
        const int n = static_cast<int>(c.pictures.size());
        picsScrollView->setPagingEnabled(true);
        picsScrollView->setUserInteractionEnabled(true);
        picsScrollView->setContentSize(ui::Size{size.width * n, size.height});
        for (int i = 0; i < n; ++i) {
            auto pic = std::make_shared<ui::ImageView>(ui::Rect(i * size.width, 0, size.width, size.height));
            const std::string& path = c.pictures[static_cast<size_t>(i)];
            pic->setImage(path.empty() ? ui::Image() : ui::Image::fromPNG(path));
            picsScrollView->addSubview(pic);
        }
        picPageControl->setHidden(n < 2);
        picPageControl->setNumberOfPages(n < 2 ? 0 : n);
        picPageControl->setCurrentPage(0);
        picsScrollView->setDelegate(me);
    }
    contentTextView->setText(c.text);
    contentTextView->setEditable(false);
}

void KSPictureDetailController::goBack() { KSScreenParts::popAnimated(*this); }

void KSPictureDetailController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != picsScrollView.get()) return;
    const double width = scrollView.frame().size.width;
    if (width <= 0) return;
    // The fraction is dropped: with a width of 320, an offset of 640 gives page 2, the third
    // picture.
    picPageControl->setCurrentPage(static_cast<int>(std::fabs(scrollView.contentOffset().x) / width));
}

/*
 * Puts up the common page frame and gives the pages built on it their bar, navigation, alerts and
 * item cells. loadView creates the bar holder and the content area, and setUpBar then fills the
 * holder, so it must run after loadView because it dereferences myNaviBarView. The view tree owns
 * the bar while the page keeps only a weak pointer to it. The left button leads through the
 * virtual goBack to popSelf, so a page can override goBack to change what leaving does.
 */
#include "ui/diagnosis/KSDiagPageController.h"

#include <limits>

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/shell/StaticTools.h"

void KSDiagPageController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    setView(v);
    myNaviBarView = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, 64));
    myNaviBarView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    v->addSubview(myNaviBarView);
    contentView = std::make_shared<ui::View>(ui::Rect(0, 64, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    v->addSubview(contentView);
}

void KSDiagPageController::setUpBar(const std::string& titleKey, const std::string& rightNormal,
                                    const std::string& rightPressed, std::function<void()> rightAction) {
    auto me = shared_from_this();
    std::weak_ptr<KSDiagPageController> weak = self<KSDiagPageController>();
    // The closure holds the page weakly. The page owns the holder and the holder owns the bar, so
    // a strong pointer kept in the bar's action would close a cycle and the page would never be
    // freed.
    KSNaviBarView::ButtonSpec left{"btn_return_common", "btn_return_pressed", me, [weak] {
                                       if (auto s = weak.lock()) s->goBack();
                                   }};
    const std::string title = StaticTools::getUILocalString(titleKey);
    // An empty rightNormal alone decides that there is no right button; rightPressed and
    // rightAction are then ignored.
    auto bar = rightNormal.empty()
                   ? KSNaviBarView::createWithTitleLeft(title, left)
                   : KSNaviBarView::createWithTitle(title, left, {rightNormal, rightPressed, me, std::move(rightAction)});
    myNaviBarView->setFrame(bar->frame());
    myNaviBarView->addSubview(bar);
    m_bar = bar;
}

void KSDiagPageController::goBack() { popSelf(true); }

void KSDiagPageController::popSelf(bool animated) {
    if (auto nav = navigationController()) nav->popViewController(animated);
}

void KSDiagPageController::push(const std::shared_ptr<ui::ViewController>& vc) {
    // Lets a caller pass on the result of instantiate directly, which is nullptr for an unknown
    // identifier.
    if (!vc) return;
    if (auto nav = navigationController()) nav->pushViewController(vc, true);
}

const char* KSDiagPageController::notConnectedKey() {
    auto& s = KSDiagServices::shared();
    const _DEZUVUuid_t vehicle = s.curSelVehicle();
    if (vehicle == _DEZUVUuid_t{}) return "KSDiagCheckNoVehicle";
    // 1 waits for the adapter's link, 2 sets the car's protocol up; a
    // connection switched on whose link has not started yet is on its way too.
    const int status = s.vehicleConnectStatus(vehicle);
    // The member is tested first because calling an empty std::function throws. With status 0, a
    // connection switched on gives "KSDiagCheckConnecting" and one switched off gives
    // "KSDiagCheckNotConnected". Status 3 is not singled out, so ask for this key only once the
    // vehicle is known not to be connected.
    const bool switchedOn = s.isConnectVehicle && s.isConnectVehicle();
    return status == 1 || status == 2 || switchedOn ? "KSDiagCheckConnecting" : "KSDiagCheckNotConnected";
}

void KSDiagPageController::alertKey(const std::string& key) {
    StaticTools::showAlertWithTitle(StaticTools::getUILocalString(key), std::string(),
                                    StaticTools::getUILocalString("btn_sure"));
}

double KSDiagPageController::measuredRowHeight(const std::string& text, double fontSize, double width, double margin) {
    ui::TextStyle style;
    style.font = ui::Font::system(fontSize);
    style.lineBreak = ui::LineBreak::WordWrap;
    style.alignment = ui::TextAlignment::Left;
    // The height is unbounded, so only the width limits the text; a text measured 60 high with a
    // margin of 20 gives a row of 80.
    return ui::TextLayout::measure(text, {width, std::numeric_limits<double>::max()}, style).height + margin;
}

std::shared_ptr<ui::TableViewCell> KSDiagPageController::makeItemCell(bool leaf) {
    auto cell = std::make_shared<ui::TableViewCell>(leaf ? kLeafItemCell : kRootItemCell);
    cell->setSelectionColor(std::nullopt);
    // Both kinds are 260 wide, so a root label spans 15 to 275 and a leaf label 35 to 295.
    auto label = std::make_shared<ui::Label>(ui::Rect(leaf ? 35 : 15, 0, 260, 44));
    label->setNumberOfLines(0);
    label->setFont(ui::Font::system(leaf ? kLeafItemFont : kRootItemFont));
    if (leaf) label->setTextColor(ui::Color::gray(0.35));
    label->setTag(100);
    cell->contentView()->addSubview(label);
    return cell;
}

void KSDiagPageController::registerItemCells(ui::TableView& table) {
    // The factories capture nothing, so the table may keep them after the page is gone.
    table.registerCell(kRootItemCell, [] { return makeItemCell(false); });
    table.registerCell(kLeafItemCell, [] { return makeItemCell(true); });
}

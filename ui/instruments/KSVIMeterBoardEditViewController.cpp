#include "ui/instruments/KSVIMeterBoardEditViewController.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

#include "client/facade/DOZERUZDashBoard.h"
#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZSkinInfo.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSVIGraphicTypeSelViewController.h"
#include "ui/instruments/KSVIMeterDetailViewController.h"
#include "ui/instruments/KSVIMonitorItemSelViewController.h"
#include "ui/instruments/KSVIPageController.h"
#include "ui/instruments/KSVIUnitDetailViewController.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr double kNaviHeight = 64;
constexpr double kMargin = 10;
// The line under the board that says the values are made up.
constexpr double kCaptionHeight = 20;

void setStatusBarHidden(bool hidden) {
    if (ui::Application* app = ui::Application::current()) app->setStatusBarHidden(hidden);
}
}  // namespace

std::string KSVIMeterBoardEditViewController::samplePicPath() {
    return StaticTools::appDocDir() + "/Kestrovane" + kSamplePicName;
}

void KSVIMeterBoardEditViewController::loadView() {
    const double w = ui::Screen::kWidth, h = ui::Screen::kHeight;
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, w, h));
    v->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    setView(v);
    myContentScrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, kNaviHeight, w, h - kNaviHeight));
    // The desk the board lies on, in the bar's colour: it frames the board
    // and the tool bar's column as one piece with the navigation bar.
    myContentScrollView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    v->addSubview(myContentScrollView);
    previewCaption = std::make_shared<ui::Label>(ui::Rect(0, h - kCaptionHeight, w - 70, kCaptionHeight));
    previewCaption->setBackgroundColor(ui::Color::clear());
    previewCaption->setFont(ui::Font::system(11));
    previewCaption->setTextColor(ui::Color::white(0.7));
    previewCaption->setAlignment(ui::TextAlignment::Center);
    // Words only: a finger on it reaches whatever lies under it.
    previewCaption->setUserInteractionEnabled(false);
    v->addSubview(previewCaption);
    myNaviBarView = std::make_shared<ui::View>(ui::Rect(0, 0, w, kNaviHeight));
    myNaviBarView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    v->addSubview(myNaviBarView);
    // The storyboard's embedding of the tool bar in its floating frame.
    toolbarContainerView = std::make_shared<ui::View>(ui::Rect(w - 60, kNaviHeight + kMargin, 50, 250));
    auto toolbar = std::make_shared<KSVIMeterBoardEditToolBarViewController>();
    addChild(toolbar);
    toolbarContainerView->addSubview(toolbar->view());
    v->addSubview(toolbarContainerView);
}

void KSVIMeterBoardEditViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSVIMeterBoardEditViewController>(shared_from_this());
    std::weak_ptr<KSVIMeterBoardEditViewController> weak = me;
    auto bar = KSNaviBarView::createWithTitle(StaticTools::getUILocalString("KSVIMeterBoardEditViewController_title"),
                                              {"btn_return_common", "btn_return_pressed", me, [weak] {
                                                   if (auto s = weak.lock()) s->goBack();
                                               }},
                                              {"btn_menu-h_normal", "btn_menu-h_pressed", me, [weak] {
                                                   if (auto s = weak.lock()) s->hideMyTool();
                                               }});
    myNaviBarView->setFrame(bar->frame());
    myNaviBarView->addSubview(bar);
    barView = bar;

    m_toolbar = toolbarContainerView->findEmbeddedController<KSVIMeterBoardEditToolBarViewController>();
    if (auto toolbar = m_toolbar.lock()) toolbar->delegate = me;

    buildEnv();

    const ui::Rect b = view()->bounds();
    const double navH = myNaviBarView->frame().height();
    myContentScrollView->setFrame(ui::Rect(0, navH, b.width(), b.height() - navH));
    myContentScrollView->setContentSize({b.width(), b.height()});
    previewCaption->setText(StaticTools::getUILocalString("KSVIMeterBoardEditViewController_preview"));

    meterBoardView = std::make_shared<KSMeterBoardEditView>(ui::Rect(0, 0, b.width(), b.height()));
    meterBoardView->setBackgroundColor(ui::Color::clear());
    meterBoardView->setUnitUuid(unitUuid);
    meterBoardView->setDelegate(me);
    auto& services = KSMeterServices::shared();
    auto skin = std::make_shared<DOZERUZSkinInfo>();
    services.getSkin(services.curVISkin(), skin.get());
    meterBoardView->setSkinInfo(skin);
    myContentScrollView->addSubview(meterBoardView);

    toolbarContainerView->setCornerRadius(8);
    toolbarContainerView->setClipsToBounds(true);
    toolbarContainerView->setBorder(2, ui::Color::rgb(102 / 255.0, 202 / 255.0, 217 / 255.0, 1));
    relay();
    meterBoardView->dataUpdated();
    // A board opened while the boards refused its reads (a picture going up)
    // is read once they answer.
    services.observeBoardsReadable(weak, [weak] {
        auto s = weak.lock();
        if (!s || StaticTools::isNullUuid(s->unitUuid)) return;
        auto& board = *s->meterBoardView;
        if (board.meterViews().empty() && KSMeterServices::shared().getMeterCntInUnit(s->unitUuid) > 0) {
            board.unitUpdated();
            s->relay();
        }
        board.dataUpdated();
    });
}

void KSVIMeterBoardEditViewController::buildEnv() {
    isEdited = false;
    if (StaticTools::isNullUuid(unitUuid)) {
        isNewCreated = true;
        createBoard();
    } else {
        isNewCreated = false;
    }
}

bool KSVIMeterBoardEditViewController::createBoard() {
    auto& services = KSMeterServices::shared();
    DOZERUZDashBoard board;
    board.dialWidth = static_cast<int>(ui::Screen::kWidth);
    board.dialHeight = static_cast<int>(ui::Screen::kHeight);
    unitUuid = services.createUnitWithDashBoard(&board, std::nullopt, std::nullopt, 0);
    if (!StaticTools::isNullUuid(unitUuid)) {
        // Leaving always reports a board made here.
        isEdited = true;
        return true;
    }
    if (services.boardsBusy()) {
        // The boards refuse every call while a picture goes up: the board is
        // made once they answer, and till then the page takes no design.
        std::weak_ptr<KSVIMeterBoardEditViewController> weak =
            std::dynamic_pointer_cast<KSVIMeterBoardEditViewController>(shared_from_this());
        m_createWait = services.whenBoardsAnswer([weak] {
            if (auto s = weak.lock()) s->createWhenAnswered();
        });
        setDesignEnabled(false);
        return false;
    }
    // No board was made: there is nothing to design, and nothing may be
    // reported added. The editor says so and leaves once shown.
    m_createRefused = true;
    view()->setUserInteractionEnabled(false);
    KSVIPageController::alertKey("DEZUV_Ret_failed");
    return false;
}

void KSVIMeterBoardEditViewController::createWhenAnswered() {
    m_createWait.reset();
    auto nav = navigationController();
    // Left meanwhile by Back: no board is wanted.
    if (!nav || nav->topViewController() != shared_from_this()) return;
    if (!createBoard()) {
        if (m_createRefused) goBack();
        return;
    }
    setDesignEnabled(true);
    meterBoardView->setUnitUuid(unitUuid);
    relay();
    meterBoardView->dataUpdated();
}

void KSVIMeterBoardEditViewController::setDesignEnabled(bool on) {
    // The bar's Back stays: a person need not wait for a board to leave.
    if (myContentScrollView) myContentScrollView->setUserInteractionEnabled(on);
    if (toolbarContainerView) toolbarContainerView->setUserInteractionEnabled(on);
}

void KSVIMeterBoardEditViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (m_createRefused) goBack();
}

ui::Rect KSVIMeterBoardEditViewController::calcToolbarFrame() {
    auto toolbar = m_toolbar.lock();
    ui::Size size = toolbar ? toolbar->getCurContentSize() : ui::Size{50, 250};
    const ui::Rect s = myContentScrollView->frame();
    const double viewH = view()->bounds().height();
    // A page taller than the room under the margins is cut; its table scrolls.
    if (size.height + s.origin.y + kMargin >= viewH) size.height = viewH - (s.origin.y + kMargin) - kMargin;
    return ui::Rect(s.origin.x + s.size.width - kMargin - size.width, s.origin.y + kMargin, size.width, size.height);
}

ui::Rect KSVIMeterBoardEditViewController::calcToolbarSubViewFrame() {
    const ui::Rect f = calcToolbarFrame();
    return ui::Rect(0, 0, f.size.width, f.size.height);
}

void KSVIMeterBoardEditViewController::relay() {
    toolbarContainerView->setFrame(calcToolbarFrame());
    if (auto toolbar = m_toolbar.lock()) toolbar->view()->setFrame(calcToolbarSubViewFrame());
    layoutBoard();
}

ui::Rect KSVIMeterBoardEditViewController::boardRoom() {
    const ui::Rect s = myContentScrollView->frame();
    // A tool bar that shows keeps a column of its own, margins included, so
    // it never lies over a meter; hidden, it leaves the board the width.
    const double column = toolbarContainerView->hidden() ? 0 : calcToolbarFrame().width() + 2 * kMargin;
    return ui::Rect(0, 0, std::max(0.0, s.width() - column), std::max(0.0, s.height() - kCaptionHeight));
}

void KSVIMeterBoardEditViewController::layoutBoard() {
    const ui::Rect s = myContentScrollView->frame();
    const ui::Rect room = boardRoom();
    if (!meterBoardView) return;
    // The whole board in the room at its own proportions, right under the
    // bar: a view of another shape would show the board centred between
    // bands of the screen's background.
    const double w = meterBoardView->dashBoard().dialWidth, h = meterBoardView->dashBoard().dialHeight;
    ui::Rect board = room;
    if (w > 0 && h > 0 && room.width() > 0 && room.height() > 0) {
        const double scale = std::min(room.width() / w, room.height() / h);
        board = ui::Rect((room.width() - w * scale) / 2, 0, w * scale, h * scale);
    }
    if (!(meterBoardView->frame() == board)) meterBoardView->setFrame(board);
    myContentScrollView->setContentSize({s.width(), board.height()});
    // Right under the board, in the room kept for it below.
    previewCaption->setFrame(ui::Rect(s.x() + board.x(), s.y() + board.maxY(), board.width(), kCaptionHeight));
    previewCaption->setHidden(meterBoardView->meterViews().empty());
}

void KSVIMeterBoardEditViewController::setScrolling(bool on) { myContentScrollView->setScrollEnabled(on); }

void KSVIMeterBoardEditViewController::bothToStatus(int status) {
    meterBoardView->setStatus(status);
    if (auto toolbar = m_toolbar.lock()) toolbar->setStatus(status);
}

void KSVIMeterBoardEditViewController::setRightImages(const char* normal, const char* selected) {
    auto bar = barView.lock();
    if (!bar) return;
    bar->rightBtn()->setImage(ui::ImageStore::shared().image(normal), ui::StateNormal);
    bar->rightBtn()->setImage(ui::ImageStore::shared().image(selected), ui::StateSelected);
}

void KSVIMeterBoardEditViewController::hideMyTool() {
    // The "h" pair stands for a tool bar that shows, the "s" pair for a hidden one.
    if (toolbarContainerView->hidden()) setRightImages("btn_menu-h_normal", "btn_menu-h_pressed");
    else setRightImages("btn_menu-s_normal", "btn_menu-s_pressed");
    toolbarContainerView->setHidden(!toolbarContainerView->hidden());
    layoutBoard();
}

void KSVIMeterBoardEditViewController::fullScreen() {
    setStatusBarHidden(true);
    myNaviBarView->setHidden(true);
    const ui::Rect b = view()->bounds();
    myContentScrollView->setFrame(ui::Rect(0, 0, b.width(), b.height()));
    setScrolling(false);
    relay();
    if (auto toolbar = m_toolbar.lock()) toolbar->setIsFullScreen(true);
}

void KSVIMeterBoardEditViewController::exitFullScreen() {
    setStatusBarHidden(false);
    myNaviBarView->setHidden(false);
    const ui::Rect b = view()->bounds();
    const double navH = myNaviBarView->frame().height();
    myContentScrollView->setFrame(ui::Rect(0, navH, b.width(), b.height() - navH));
    auto toolbar = m_toolbar.lock();
    setScrolling(toolbar && toolbar->status() == 0);
    relay();
    if (toolbar) toolbar->setIsFullScreen(false);
}

template <class T>
void KSVIMeterBoardEditViewController::pushScreen(const char* identifier, const std::function<void(T&)>& configure) {
    auto screen = ui::Scenes::shared().instantiateAs<T>("mgr_vi", identifier);
    auto nav = navigationController();
    if (!screen || !nav) return;
    screen->delegate = std::dynamic_pointer_cast<KSVIMeterBoardEditViewController>(shared_from_this());
    if (configure) configure(*screen);
    nav->pushViewController(screen, true);
}

std::shared_ptr<DOZERUZMeter> KSVIMeterBoardEditViewController::readSeledMeter() {
    auto meter = std::make_shared<DOZERUZMeter>();
    KSMeterServices::shared().getMeterInfo(meterBoardView->getSeledMeterUuid(), meter.get(), unitUuid);
    return meter;
}

void KSVIMeterBoardEditViewController::openDetail() {
    auto& services = KSMeterServices::shared();
    auto info = std::make_shared<DOZERUZUnitIdxInfo>();
    if (!services.getUnitIdxInfo(unitUuid, info.get())) {
        // The boards answer no reads while a picture goes up: the detail
        // opens once they answer, with what the board holds, rather than
        // blank over a named board (whose blank title a save would refuse).
        if (m_detailWaiting) return;
        m_detailWaiting = true;
        std::weak_ptr<KSVIMeterBoardEditViewController> weak =
            std::dynamic_pointer_cast<KSVIMeterBoardEditViewController>(shared_from_this());
        services.observeBoardsReadable(weak, [weak] {
            auto s = weak.lock();
            if (!s || !s->m_detailWaiting) return;
            s->m_detailWaiting = false;
            auto nav = s->navigationController();
            if (nav && nav->topViewController() == s) s->openDetail();
        });
        return;
    }
    m_detailWaiting = false;
    auto detail = ui::Scenes::shared().instantiateAs<KSVIUnitDetailViewController>("mgr_vi",
                                                                                  "KSVIUnitDetailViewController");
    if (!detail) return;
    detail->setIdxInfo(info);
    detail->delegate = std::dynamic_pointer_cast<KSVIMeterBoardEditViewController>(shared_from_this());
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

void KSVIMeterBoardEditViewController::viMeterBoardEditToolBarViewController(KSVIMeterBoardEditToolBarViewController&,
                                                                             int action) {
    auto& services = KSMeterServices::shared();
    auto& board = *meterBoardView;
    switch (action) {
        case 1:
            openDetail();
            return;
        case 2: pushScreen<KSVIMonitorItemSelViewController>("KSVIMonitorItemSelViewController"); return;
        case 3:
            if (board.adjustScreenSize()) {
                isEdited = true;
                layoutBoard();
            }
            return;
        case 4:
            if (services.getMeterCntInUnit(unitUuid) < 1) return;
            bothToStatus(1);
            setScrolling(false);
            relay();
            return;
        case 5: bothToStatus(2); relay(); return;
        case 6: board.seledMeterMoveXY(-5, 0); return;
        case 7: board.seledMeterMoveXY(5, 0); return;
        case 8: board.seledMeterMoveXY(0, -5); return;
        case 9: board.seledMeterMoveXY(0, 5); return;
        case 10: board.seledMeterMoveLeftEdge(); return;
        case 11: board.seledMeterMoveRightEdge(); return;
        case 12: board.seledMeterMoveTopEdge(); return;
        case 13: board.seledMeterMoveBottomEdge(); return;
        case 14:
        case 19: bothToStatus(1); relay(); return;
        case 15: bothToStatus(3); relay(); return;
        case 16: bothToStatus(4); return;
        case 17: bothToStatus(5); return;
        case 18: board.seledMeterAdjustWHSame(); return;
        case 20: {
            std::weak_ptr<KSVIMeterBoardEditViewController> weak =
                std::dynamic_pointer_cast<KSVIMeterBoardEditViewController>(shared_from_this());
            StaticTools::showAlertWithContent(StaticTools::getUILocalString("DelTishi"), weak.lock(), [weak] {
                if (auto s = weak.lock()) s->delMeter();
            });
            return;
        }
        case 21: bothToStatus(1); board.seledMeterLevelDown(); return;
        case 22: bothToStatus(1); board.seledMeterLevelUp(); return;
        case 23: {
            bothToStatus(1);
            auto meter = readSeledMeter();
            pushScreen<KSVIGraphicTypeSelViewController>(
                "KSVIGraphicTypeSelViewController",
                [&](KSVIGraphicTypeSelViewController& picker) { picker.setMonitorItemId(meter->unitId); });
            return;
        }
        case 24: {
            bothToStatus(1);
            auto meter = readSeledMeter();
            const bool enumerated =
                meter->baseInfo && meter->baseInfo->myInitValue && meter->baseInfo->myInitValue->mvk == 1;
            auto detail = ui::Scenes::shared().instantiateAs<KSVIMeterDetailViewController>(
                "mgr_vi", enumerated ? "KSVIMeterDetailEnumViewController" : "KSVIMeterDetailNumViewController");
            auto nav = navigationController();
            if (!detail || !nav) return;
            const _DEZUVUuid_t id = meter->uuid;
            detail->setMeterInfo(meter);
            detail->setGraphiceType(services.getMeterGraphicType(id, unitUuid));
            detail->setShowMinValue(services.isMeterStatValueShowed(id, 2, unitUuid));
            detail->setShowMaxValue(services.isMeterStatValueShowed(id, 4, unitUuid));
            detail->setShowAvgValue(services.isMeterStatValueShowed(id, 16, unitUuid));
            detail->setShowTitle(services.isMeterTitleShowed(id, unitUuid));
            detail->setShowUnit(services.isMeterUnitShowed(id, unitUuid));
            detail->delegate = std::dynamic_pointer_cast<KSVIMeterBoardEditViewController>(shared_from_this());
            nav->pushViewController(detail, true);
            return;
        }
        case 25: fullScreen(); return;
        case 26: exitFullScreen(); return;
        case 27:
            bothToStatus(0);
            relay();
            setScrolling(true);
            return;
        default: return;
    }
}

void KSVIMeterBoardEditViewController::delMeter() {
    // Refused, the meter stays selected; refused only because the boards
    // are busy, it goes once they answer, if still the one chosen.
    if (!meterBoardView->delSeledMeter()) {
        const _DEZUVUuid_t id = meterBoardView->getSeledMeterUuid();
        if (!StaticTools::isNullUuid(id) && KSMeterServices::shared().boardsBusy(unitUuid))
            retryWhenBoardsAnswer([id](KSVIMeterBoardEditViewController& s) {
                if (s.meterBoardView->getSeledMeterUuid() == id) s.delMeter();
            });
        return;
    }
    bothToStatus(0);
    relay();
    isEdited = true;
}

void KSVIMeterBoardEditViewController::meterBoardEditViewUnSeledMeter(KSMeterBoardEditView&) {
    bothToStatus(0);
    setScrolling(true);
    relay();
}

void KSVIMeterBoardEditViewController::meterBoardEditViewMeterUpdated(KSMeterBoardEditView&) { isEdited = true; }

void KSVIMeterBoardEditViewController::viUnitDetailViewController(KSVIUnitDetailViewController&,
                                                                  const std::shared_ptr<DOZERUZUnitIdxInfo>& info) {
    isEdited = true;
    writeDetail(info);
}

void KSVIMeterBoardEditViewController::writeDetail(const std::shared_ptr<DOZERUZUnitIdxInfo>& info) {
    auto& services = KSMeterServices::shared();
    if (!info || (services.setUnitTitle(unitUuid, info->title) && services.setUnitDesc(unitUuid, info->desc) &&
                  services.setUnitVehicleType(unitUuid, info->vehicleType)))
        return;
    // The boards refuse every write for the moment a picture goes up: the
    // write is made again once they answer, not said as a failure.
    if (!services.boardsBusy(unitUuid)) {
        // A refused write is said; the editor goes on with what the store holds.
        KSVIPageController::alertKey("DEZUV_Ret_failed");
        return;
    }
    // One wait at a time, ended with its token when it fires.
    std::weak_ptr<KSVIMeterBoardEditViewController> weak =
        std::dynamic_pointer_cast<KSVIMeterBoardEditViewController>(shared_from_this());
    m_detailWriteWait = std::make_shared<int>(0);
    services.observeBoardsReadable(m_detailWriteWait, [weak, info] {
        auto s = weak.lock();
        if (!s) return;
        s->m_detailWriteWait.reset();
        s->writeDetail(info);
    });
}

void KSVIMeterBoardEditViewController::viMonitorItemSelViewController(KSVIMonitorItemSelViewController&,
                                                                      uint32_t itemId) {
    addMeter(itemId);
}

void KSVIMeterBoardEditViewController::retryWhenBoardsAnswer(
    std::function<void(KSVIMeterBoardEditViewController&)> call) {
    std::weak_ptr<KSVIMeterBoardEditViewController> weak =
        std::dynamic_pointer_cast<KSVIMeterBoardEditViewController>(shared_from_this());
    // Each wait's token is held until its call is made; the page's end ends it.
    auto slot = std::make_shared<std::weak_ptr<void>>();
    auto token = KSMeterServices::shared().whenBoardsAnswer([weak, slot, call = std::move(call)] {
        auto s = weak.lock();
        if (!s) return;
        std::erase(s->m_boardWaits, slot->lock());
        call(*s);
    });
    *slot = token;
    m_boardWaits.push_back(std::move(token));
}

void KSVIMeterBoardEditViewController::addMeter(uint32_t itemId) {
    if (!meterBoardView->createMeter(itemId)) {
        // Refused only because the boards are busy: the meter is added once
        // they answer.
        if (KSMeterServices::shared().boardsBusy(unitUuid))
            return retryWhenBoardsAnswer([itemId](KSVIMeterBoardEditViewController& s) { s.addMeter(itemId); });
        KSVIPageController::alertKey("DEZUV_Ret_failed");
        return;
    }
    isEdited = true;
    meterBoardView->setSeledMeter(KSMeterServices::shared().getMeterCntInUnit(unitUuid) - 1);
    if (auto toolbar = m_toolbar.lock()) toolbar->setStatus(1);
    setScrolling(false);
    relay();
}

void KSVIMeterBoardEditViewController::viGraphicTypeSelViewController(KSVIGraphicTypeSelViewController&, int type) {
    if (type == KSMeterServices::shared().getMeterGraphicType(meterBoardView->getSeledMeterUuid(), unitUuid)) return;
    meterBoardView->setSeledMeterGraphicType(type);
    isEdited = true;
}

void KSVIMeterBoardEditViewController::viMeterDetailViewController(KSVIMeterDetailViewController&,
                                                                   const std::shared_ptr<DOZERUZMeter>& meterInfo,
                                                                   int graphicType, bool showMinValue,
                                                                   bool showMaxValue, bool showAvgValue,
                                                                   bool showTitle, bool showUnit) {
    writeMeter(meterBoardView->getSeledMeterUuid(), meterInfo, graphicType,
               {showMinValue, showMaxValue, showAvgValue, showTitle, showUnit});
}

void KSVIMeterBoardEditViewController::writeMeter(const _DEZUVUuid_t& id, const std::shared_ptr<DOZERUZMeter>& meterInfo,
                                                  int graphicType, std::array<bool, 5> shown) {
    auto& services = KSMeterServices::shared();
    const auto [showMinValue, showMaxValue, showAvgValue, showTitle, showUnit] = shown;
    // Every setting is tried, so that one refused keeps the others; the
    // meter then shows what the store holds, and the refusal is said.
    bool written = !meterInfo || services.setMeterBaseInfo(id, meterInfo->baseInfo.get(), unitUuid);
    written = services.setMeterGraphicType(id, graphicType, unitUuid) && written;
    written = services.setMeterStatValueShowed(id, 2, showMinValue, unitUuid) && written;
    written = services.setMeterStatValueShowed(id, 4, showMaxValue, unitUuid) && written;
    written = services.setMeterStatValueShowed(id, 16, showAvgValue, unitUuid) && written;
    written = services.setMeterTitleShowed(id, showTitle, unitUuid) && written;
    written = services.setMeterUnitShowed(id, showUnit, unitUuid) && written;
    isEdited = true;
    if (!written && services.boardsBusy(unitUuid)) {
        // Refused only because the boards are busy: the settings are written
        // once they answer, and the meter shows them then.
        return retryWhenBoardsAnswer([id, meterInfo, graphicType, shown](KSVIMeterBoardEditViewController& s) {
            s.writeMeter(id, meterInfo, graphicType, shown);
        });
    }
    if (id == meterBoardView->getSeledMeterUuid()) {
        meterBoardView->seledMeterUpdated();
    } else {
        for (const auto& meter : meterBoardView->meterViews())
            if (meter->meterUuid() == id) meter->meterInfoUpdated();
    }
    if (!written) KSVIPageController::alertKey("DEZUV_Ret_failed");
    relay();
}

bool KSVIMeterBoardEditViewController::isStillEmpty() {
    auto& services = KSMeterServices::shared();
    DOZERUZUnitIdxInfo info;
    if (StaticTools::isNullUuid(unitUuid) || services.getMeterCntInUnit(unitUuid) != 0 ||
        !services.getUnitIdxInfo(unitUuid, &info))
        return false;
    return info.title.value_or("").empty() && info.desc.value_or("").empty();
}

void KSVIMeterBoardEditViewController::goBack() {
    auto keep = std::dynamic_pointer_cast<KSVIMeterBoardEditViewController>(shared_from_this());
    m_createWait.reset();
    auto& services = KSMeterServices::shared();
    const bool made = !StaticTools::isNullUuid(unitUuid);
    // While another board's picture goes up the boards refuse every call:
    // the page goes at once all the same, and what leaving does is done once
    // they answer.
    const bool busy = made && (isEdited || isNewCreated) && services.boardsBusy(unitUuid);
    // The board's picture is taken while the board is on the page. One file
    // serves every board: the last board's picture must never pass as this
    // one's, so it goes first and only a written picture is handed over.
    std::string picture;
    if (made && (isEdited || busy)) {
        const std::string path = samplePicPath();
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (meterBoardView->savePic(path)) picture = path;
    }
    if (busy) {
        const std::string own = picture.empty() ? std::string() : keepPicture(picture, unitUuid);
        if (auto nav = navigationController()) nav->popViewController(true);
        // The opener (My boards, say) is told of the board then: held till
        // then, so that a person who leaves it meanwhile loses no board.
        holdUntilBoardsAnswer([keep, own, opener = delegate.lock()] {
            (void)opener;
            if (keep->finishLeaving(own, true)) KSVIPageController::alertKey("KSVIMBEmptyBoardDropped");
        });
        return;
    }
    const bool dropped = finishLeaving(picture, false);
    if (auto nav = navigationController()) nav->popViewController(true);
    if (dropped) KSVIPageController::alertKey("KSVIMBEmptyBoardDropped");
}

bool KSVIMeterBoardEditViewController::finishLeaving(const std::string& picture, bool ownFile) {
    auto& services = KSMeterServices::shared();
    // A board made here and left with no meter and no name is none the user
    // wanted: it goes again rather than stand in the lists as an untitled
    // board. Nothing is lost, so nothing is asked; but the person who chose
    // "New board" is told why none is there.
    const bool dropped = isNewCreated && isStillEmpty() && services.removeUnit(unitUuid);
    if (dropped || !isEdited) {
        if (dropped) {
            isEdited = false;
            unitUuid = {};
        }
        std::error_code ec;
        if (ownFile) std::filesystem::remove(picture, ec);
        return dropped;
    }
    // The opener reads the board before its picture is handed over: a shared
    // board's picture goes up at once, and while a picture is in flight the
    // boards answer no reads.
    if (auto d = delegate.lock()) {
        if (isNewCreated) d->viMeterBoardEditViewControllerAddedUnit(*this, unitUuid);
        else d->viMeterBoardEditViewControllerUpdatedUnit(*this, unitUuid);
    }
    handOverPicture(unitUuid, picture, ownFile ? picture : std::string());
    return false;
}

void KSVIMeterBoardEditViewController::handOverPicture(const _DEZUVUuid_t& unit, const std::string& picture,
                                                       const std::string& ownFile) {
    // A file of the board's own goes once its picture is handed over or
    // given up; with no picture, it only goes.
    auto dropOwn = [&] {
        std::error_code ec;
        if (!ownFile.empty()) std::filesystem::remove(ownFile, ec);
    };
    if (StaticTools::isNullUuid(unit)) return dropOwn();
    auto& services = KSMeterServices::shared();
    if (!picture.empty() && services.setUnitSamplePic(unit, picture)) return dropOwn();
    if (picture.empty() || !services.boardsBusy(unit)) {
        // The board itself is kept; a sample picture that was not is said.
        KSVIPageController::alertKey("KSVIMBSamplePicRefused");
        return dropOwn();
    }
    // Refused only for the busy moment: handed over once the boards answer,
    // from a file of the board's own (the shared file is the next board's).
    const std::string own = ownFile.empty() ? keepPicture(picture, unit) : ownFile;
    holdUntilBoardsAnswer([unit, own] { handOverPicture(unit, own, own); });
}

std::string KSVIMeterBoardEditViewController::keepPicture(const std::string& picture, const _DEZUVUuid_t& unit) {
    static const char kHex[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&unit);
    std::string name;
    for (size_t i = 0; i < sizeof(unit); ++i) {
        name += kHex[bytes[i] >> 4];
        name += kHex[bytes[i] & 15];
    }
    const std::string own = StaticTools::appDocDir() + "/Kestrovane/viUnitImage-" + name + ".png";
    if (own == picture) return own;
    std::error_code ec;
    std::filesystem::copy_file(picture, own, std::filesystem::copy_options::overwrite_existing, ec);
    return ec ? std::string() : own;
}

void KSVIMeterBoardEditViewController::holdUntilBoardsAnswer(std::function<void()> then) {
    // The page may be gone by then: the waits are kept here, each dropped
    // once it has run.
    static std::vector<std::shared_ptr<void>> waits;
    auto slot = std::make_shared<std::weak_ptr<void>>();
    auto token = KSMeterServices::shared().whenBoardsAnswer([slot, then = std::move(then)] {
        const auto mine = slot->lock();
        std::erase(waits, mine);
        then();
    });
    *slot = token;
    waits.push_back(std::move(token));
}

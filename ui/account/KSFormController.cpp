/*
 * Builds the frame of a form screen: a title strip, a container with an embedded table, buttons
 * below the rows and a wait view over it all. loadView embeds the table that makeFormTable
 * supplies; setUpForm then adds the bar and the wait view and looks the table's controller up
 * through the container. The blank button measures the rows, and each form button is placed from
 * the position this leaves in m_nextButtonY. checkForm is the gate before the data is used: the
 * table checks its texts and takes them over, and a refusal is shown as an alert.
 */
#include "ui/account/KSFormController.h"

#include <algorithm>

#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

void KSFormController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    setView(v);
    titleView = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, 64));
    titleView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    v->addSubview(titleView);
    contentTableView = std::make_shared<ui::View>(ui::Rect(0, 64, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    v->addSubview(contentTableView);
    // The storyboard's embedding: the table's view in the container, the
    // table a child of this screen.
    auto table = makeFormTable();
    // Without a table the container stays empty.
    if (table) {
        addChild(table);
        auto tv = table->view();
        tv->setFrame(contentTableView->bounds());
        contentTableView->addSubview(tv);
    }
}

void KSFormController::setUpForm(const std::shared_ptr<KSNaviBarView>& bar) {
    auto v = view();
    // Without a bar the plain strip keeps its height of 64.
    if (bar) {
        titleView->setFrame(bar->frame());
        titleView->addSubview(bar);
    }
    // Added after the strip and the container, so it lies above both. Form buttons placed later go
    // into the container and are covered too.
    waitView = KSScreenParts::makeWaitView(v->bounds(), &waitIndicatorView);
    v->addSubview(waitView);
    m_form = contentTableView->findEmbeddedController<KSFormTableController>();
}

void KSFormController::addBlankButton() {
    if (blankBtn) return;
    const ui::Rect area = contentTableView->bounds();
    blankBtn = std::make_shared<ui::Button>(area);
    // The screen holds the button, so a strong pointer in its action would keep the screen alive
    // for good.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    blankBtn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                            if (auto s = std::dynamic_pointer_cast<KSFormController>(weak.lock())) s->onBlankBtnClick();
                        }));
    // Index 0 puts it behind the table, which therefore gets the touches on its rows first.
    contentTableView->insertSubview(blankBtn, 0);
    // The rows only: below them the finger meets the blank button (or the
    // form's buttons), as behind a storyboard's table of static cells.
    double rows = area.height();
    if (auto form = formTable()) {
        if (auto table = form->tableView()) {
            table->numberOfSections();  // the rows' geometry, hence the content height
            rows = std::min(area.height(), table->contentSize().height);
            table->setFrame(ui::Rect(0, 0, area.width(), rows));
            table->setScrollEnabled(false);
        }
    }
    // In a container 500 high, rows of 300 put the first button at 324; rows taller than the
    // container count as 500.
    m_nextButtonY = rows + 24;
}

std::shared_ptr<ui::Button> KSFormController::placeFormButton(const std::string& titleKey, bool primary,
                                                              ui::Action action) {
    // The rows must be measured before the first button, as m_nextButtonY comes from there.
    if (!blankBtn) addBlankButton();
    const double w = contentTableView->bounds().width();
    const ui::Rect frame(20, m_nextButtonY, w - 40, 44);
    std::shared_ptr<ui::Button> b;
    if (primary) {
        b = KSScreenParts::makeButton(frame, titleKey, ui::Color::rgb255(41, 128, 185));
        // The form's main button: Return in its last field presses it.
        b->setReturnDefault(true);
    } else {
        b = std::make_shared<ui::Button>(frame);
        b->setTitle(StaticTools::getUILocalString(titleKey));
        b->setTitleColor(ui::Color::rgb255(41, 128, 185));
    }
    b->addAction(ui::ControlEvent::TouchUpInside, std::move(action));
    contentTableView->addSubview(b);
    formButtons.push_back(b);
    // The button's height and a gap: after one at 324 the next stands at 380.
    m_nextButtonY += 44 + 12;
    return b;
}

void KSFormController::showWait(bool spinning) {
    // Before setUpForm there is no wait view, and the call does nothing.
    if (!waitView) return;
    waitView->setHidden(false);
    if (spinning) waitIndicatorView->startAnimating();
}

void KSFormController::hideWait() {
    if (!waitView) return;
    waitIndicatorView->stopAnimating();
    waitView->setHidden(true);
}

bool KSFormController::checkForm() {
    auto form = formTable();
    // A missing table counts as a failed check, without an alert.
    if (!form) return false;
    // Editing ends before the texts are checked and taken over.
    form->cancelTextEditStatus();
    // A text longer than the field it is kept in is refused whole, never
    // saved cut.
    if (auto tooLong = form->textRoomRefusal()) {
        alertText(*tooLong);
        return false;
    }
    // Runs only once every text has passed the room check. An empty result means success;
    // otherwise it holds the message to show.
    if (auto failure = form->updateDataToData()) {
        alertText(*failure);
        return false;
    }
    return true;
}

void KSFormController::alertKey(const std::string& key) { alertText(StaticTools::getUILocalString(key)); }

void KSFormController::alertText(const std::string& text) {
    StaticTools::showAlertWithTitle(text, std::string(), StaticTools::getUILocalString("btn_sure"));
}

void KSFormController::popSelf(bool animated) {
    // Outside a navigation controller there is nothing to leave, and the call has no effect.
    if (auto nav = navigationController()) nav->popViewController(animated);
}

void KSFormController::popToRoot(bool animated) {
    if (auto nav = navigationController()) nav->popToRootViewController(animated);
}

std::shared_ptr<KSNaviBarView> KSFormController::backBar(const std::string& titleKey) {
    // Weak for the same reason as in the blank button's action. It is empty until a shared_ptr
    // owns the screen, so this cannot be called from a constructor.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    return KSNaviBarView::createWithTitleLeft(StaticTools::getUILocalString(titleKey),
                                              {"btn_return_common", "btn_return_pressed", weak.lock(), [weak] {
                                                   if (auto s = std::dynamic_pointer_cast<KSFormController>(weak.lock()))
                                                       s->goBack();
                                               }});
}

void KSFormController::goBack() {
    // Ends text editing first, as a tap on the blank area does, while the screen is still in
    // place.
    onBlankBtnClick();
    popSelf(true);
}

void KSFormController::onBlankBtnClick() {
    if (auto form = formTable()) form->cancelTextEditStatus();
}

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "ui/account/KSFormTableController.h"
#include "ui/shell/KSNaviBarView.h"

// The container of every account form: the bar's holder at the top, the
// embedded field table below it, and the wait view over everything, the bar
// included, which takes every touch while a request runs.
class KSFormController : public ui::ViewController {
public:
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::View> contentTableView;
    std::shared_ptr<ui::View> waitView;
    std::shared_ptr<ui::ActivityIndicator> waitIndicatorView;
    // The blank button behind the fields (forms that lay one out): a tap on
    // the empty space around the rows ends the edit.
    std::shared_ptr<ui::Button> blankBtn;
    // The form's own buttons below the fields, top to bottom.
    std::vector<std::shared_ptr<ui::Button>> formButtons;

    // The embedded field table (not kept: it lives as this screen's child).
    std::shared_ptr<KSFormTableController> formTable() const { return m_form.lock(); }
    bool isWaiting() const { return waitView && !waitView->hidden(); }

    void loadView() override;

    // Back: the keyboard closes and the screen pops, animated.
    virtual void goBack();
    // The blank button behind the fields: the keyboard closes.
    void onBlankBtnClick();

protected:
    // A bar titled with the text of the key and a return button to goBack.
    std::shared_ptr<KSNaviBarView> backBar(const std::string& titleKey);
    // The field table this form embeds; called once while the view is built.
    virtual std::shared_ptr<KSFormTableController> makeFormTable() = 0;
    // Bar, wait view and the field table found among the container's subviews.
    void setUpForm(const std::shared_ptr<KSNaviBarView>& bar);
    void showWait(bool spinning);
    void hideWait();
    // Hides the keyboard, runs the table's checks and shows the first failure
    // as an alert: true when every check passed.
    bool checkForm();
    // The one-button alert of a failure, titled with the text of the key.
    static void alertKey(const std::string& key);
    static void alertText(const std::string& text);
    // The field table shrinks to the height of its rows and the blank button
    // fills the container behind it; the form's buttons follow below the rows.
    void addBlankButton();
    // A button of the text of the key below the rows and the buttons before
    // it, calling the screen's method while the screen lives: the primary
    // one filled, the others plain text.
    template <class T>
    std::shared_ptr<ui::Button> addFormButton(const std::string& titleKey, bool primary, void (T::*action)()) {
        std::weak_ptr<T> weak = self<T>();
        return placeFormButton(titleKey, primary, ui::Action(weak, [weak, action] {
                                   if (auto s = weak.lock()) ((*s).*action)();
                               }));
    }
    void popSelf(bool animated);
    void popToRoot(bool animated);

    template <class T>
    std::shared_ptr<T> self() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

private:
    std::shared_ptr<ui::Button> placeFormButton(const std::string& titleKey, bool primary, ui::Action action);

    std::weak_ptr<KSFormTableController> m_form;
    double m_nextButtonY = 0;
};

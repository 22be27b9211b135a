// KSVIPageController.h - what the board editor's pages share (the pickers,
// the board detail and the meter detail): the editor may hide the status bar
// for its full screen, so each page notes the bar's state when it is made,
// shows the bar while it is up and puts it back as it was on either way out;
// the navigation bar sits in `titleView` at the top, the content below it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/KSNaviBarView.h"

class KSVIPageController : public ui::ViewController {
public:
    // The status bar's hidden state when the page was made.
    bool oldStatusHidden = false;
    std::shared_ptr<ui::View> titleView;

    KSVIPageController();

    void loadView() override;
    // Shows the status bar; subclasses call it first.
    void viewDidLoad() override;

    // The one-button alert titled with the text of the key.
    static void alertKey(const std::string& key);

    // Back without a word: the status bar as it was, then pop (animated).
    virtual void goBack();

protected:
    // Where the page's content goes, below the bar.
    ui::Rect contentFrame() const;
    // The bar titled with the text of "<class>_title", the return button to
    // goBack and, when given, a finish button to `finish`; put in titleView.
    void installBar(const std::string& titleKey, std::function<void()> finish = {});
    // The status bar back to its old state and the page popped (animated).
    void leave();
    // A list below the bar with a prototype row of that identifier.
    std::shared_ptr<ui::TableView> addListTable(const std::string& cellIdentifier);
    // The storyboard's embedding: a container below the bar holding the
    // view of `child`, which becomes this page's child.
    std::shared_ptr<ui::View> embed(const std::shared_ptr<ui::ViewController>& child);

    template <class T>
    std::shared_ptr<T> self() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
};

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/KSNaviBarView.h"

// The frame of every diagnosis and warning page: the holder of the bar at
// the top (myNaviBarView, which takes the bar's frame) and the content area
// below it, with the alerts and the pops the pages share.
class KSDiagPageController : public ui::ViewController {
public:
    std::shared_ptr<ui::View> myNaviBarView;
    std::shared_ptr<ui::View> contentView;
    // The bar itself (held by its holder).
    std::shared_ptr<KSNaviBarView> barView() const { return m_bar.lock(); }

    void loadView() override;

    // Back: the page pops, animated.
    virtual void goBack();

    // The one-button alert titled with the text of the key.
    static void alertKey(const std::string& key);
    // The key of what keeps the current vehicle from a run or a clear: none
    // chosen, its adapter still connecting, or not connected.
    static const char* notConnectedKey();
    // Height of a free-text row: the text measured in the system font of the
    // size at the width (word wrap, left alignment), plus the margin.
    static double measuredRowHeight(const std::string& text, double fontSize, double width, double margin);
    // The prototype rows of item lists: "RootItemCell" for a check item,
    // "LeafItemCell" (indented, smaller, grey) for a sub item, the text in a
    // wrapping label tagged 100.
    static constexpr const char* kRootItemCell = "RootItemCell";
    static constexpr const char* kLeafItemCell = "LeafItemCell";
    static constexpr double kRootItemFont = 17;
    static constexpr double kLeafItemFont = 15;
    static std::shared_ptr<ui::TableViewCell> makeItemCell(bool leaf);
    // Registers both prototypes with the table.
    static void registerItemCells(ui::TableView& table);

protected:
    // A bar titled with the text of the key, whose left button (the return
    // pictures) calls goBack; a right button when pictures are given.
    void setUpBar(const std::string& titleKey, const std::string& rightNormal = {}, const std::string& rightPressed = {},
                  std::function<void()> rightAction = {});
    void popSelf(bool animated = true);
    // A new page of the diagnosis storyboard (nullptr when unknown).
    template <class T>
    static std::shared_ptr<T> instantiate(const std::string& identifier, const std::string& scene = "mgr_diag");
    // Pushes on this page's navigation controller, animated.
    void push(const std::shared_ptr<ui::ViewController>& vc);
    // An action bound weakly to this page.
    template <class T>
    std::function<void()> bind(void (T::*method)()) {
        std::weak_ptr<T> weak = std::dynamic_pointer_cast<T>(shared_from_this());
        return [weak, method] {
            if (auto s = weak.lock()) ((*s).*method)();
        };
    }
    template <class T>
    std::shared_ptr<T> self() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

private:
    std::weak_ptr<KSNaviBarView> m_bar;
};

#include "platform/ui/Scenes.h"

template <class T>
std::shared_ptr<T> KSDiagPageController::instantiate(const std::string& identifier, const std::string& scene) {
    return ui::Scenes::shared().instantiateAs<T>(scene, identifier);
}

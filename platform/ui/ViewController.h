#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

class NavigationController;

// Owns a view that it loads on first use, takes the appearance and
// application life-cycle notices, and holds child controllers.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController() = default;
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    std::shared_ptr<View> view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(const std::shared_ptr<View>& v);

    // Makes the view: the loader when one is set (Scenes factories set one
    // that builds the view with its outlets), else a plain white view.
    virtual void loadView();
    void setLoader(std::function<void(ViewController&)> loader) { m_loader = std::move(loader); }
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    // The application went to the background / came back to the foreground.
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& t) { m_title = t; }
    // The identifier the controller was made under by Scenes ("" otherwise).
    const std::string& sceneIdentifier() const { return m_sceneIdentifier; }
    void setSceneIdentifier(const std::string& id) { m_sceneIdentifier = id; }

    std::shared_ptr<ViewController> parent() const { return m_parent.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& children() const { return m_children; }
    void addChild(const std::shared_ptr<ViewController>& child);
    void removeFromParent();
    std::shared_ptr<NavigationController> navigationController() const;

    // Appearance, as containers and windows drive it: beginAppearance sends
    // the will-notice, endAppearance the did-notice, each once per change,
    // and both pass on to the children that show.
    void beginAppearance(bool appearing, bool animated = false);
    void endAppearance(bool appearing, bool animated = false);
    bool isVisible() const { return m_state == State::Appeared || m_state == State::Appearing; }

    // Background and foreground reach the controllers that show.
    void sendDidEnterBackground();
    void sendWillEnterForeground();

protected:
    // The children that show with this controller (all children by default).
    virtual std::vector<std::shared_ptr<ViewController>> visibleChildren() const { return m_children; }

private:
    enum class State { Disappeared, Appearing, Appeared, Disappearing };
    std::shared_ptr<View> m_view;
    std::function<void(ViewController&)> m_loader;
    std::string m_title;
    std::string m_sceneIdentifier;
    std::weak_ptr<ViewController> m_parent;
    std::vector<std::shared_ptr<ViewController>> m_children;
    State m_state = State::Disappeared;
};

}  // namespace ui

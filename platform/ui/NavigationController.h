#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

// A stack of controllers of which the top one shows. Each change sends the
// leaving controller will- and did-disappear and the coming one will- and
// did-appear; animated changes slide over 0.3 s on the main loop and send the
// did-notices at the end. The screens draw their own bars. While a page
// slides, taps reach no page, and the window keeps keys and typed text for
// the page that stands at the end (Window::holdKeys).
class NavigationController : public ViewController {
public:
    static constexpr double kTransitionSeconds = 0.3;

    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_stack; }
    std::shared_ptr<ViewController> topViewController() const;
    // Refused (false) for nullptr or a controller that already has a parent.
    bool pushViewController(const std::shared_ptr<ViewController>& vc, bool animated);
    // The popped controller; nullptr at the root.
    std::shared_ptr<ViewController> popViewController(bool animated);
    // The popped controllers; refused (empty, and nothing changes) when `vc` is not in the stack.
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& vc,
                                                                     bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& vcs);
    bool isTransitioning() const { return static_cast<bool>(m_finishTransition); }

    void loadView() override;

protected:
    std::vector<std::shared_ptr<ViewController>> visibleChildren() const override;

private:
    void show(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to, bool push,
              bool animated);
    void finishTransition();

    std::vector<std::shared_ptr<ViewController>> m_stack;
    std::shared_ptr<ViewController> m_pendingRoot;
    std::function<void()> m_finishTransition;
    uint64_t m_fade = 0;
    std::shared_ptr<void> m_keyHold;
};

}  // namespace ui

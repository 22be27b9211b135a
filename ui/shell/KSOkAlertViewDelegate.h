#pragma once

#include <functional>
#include <memory>

// Carries a two-button alert's answer back to the screen that asked. The
// screen is not kept: once it is gone the answer is dropped. The alert holds
// the delegate until its first button tap.
class KSOkAlertViewDelegate {
public:
    static std::shared_ptr<KSOkAlertViewDelegate> create(const std::shared_ptr<void>& target,
                                                         std::function<void()> function,
                                                         std::function<void()> cancelFunction = {});
    // 0 cancel, 1 OK, anything else nothing; every tap ends the delegate's work.
    void clickedButtonAtIndex(int index);
    bool answered() const { return m_answered; }

private:
    std::weak_ptr<void> m_target;
    bool m_hasTarget = false;
    std::function<void()> m_function;
    std::function<void()> m_cancelFunction;
    bool m_answered = false;
};

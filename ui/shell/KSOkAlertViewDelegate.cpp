/*
 * Delivers at most one alert answer: create stores a weak target and two callbacks, and the first
 * tap picks one, clears what is held and then runs it.
 */
#include "ui/shell/KSOkAlertViewDelegate.h"

std::shared_ptr<KSOkAlertViewDelegate> KSOkAlertViewDelegate::create(const std::shared_ptr<void>& target,
                                                                     std::function<void()> function,
                                                                     std::function<void()> cancelFunction) {
    auto d = std::make_shared<KSOkAlertViewDelegate>();
    d->m_target = target;
    d->m_hasTarget = target != nullptr;
    d->m_function = std::move(function);
    d->m_cancelFunction = std::move(cancelFunction);
    return d;
}

void KSOkAlertViewDelegate::clickedButtonAtIndex(int index) {
    if (m_answered) return;
    m_answered = true;
    const bool alive = m_hasTarget && !m_target.expired();
    std::function<void()> fn;
    if (index == 0 && alive) fn = std::move(m_cancelFunction);
    if (index == 1 && alive) fn = std::move(m_function);
    // Nothing of the screen stays with the delegate after its answer.
    m_function = nullptr;
    m_cancelFunction = nullptr;
    m_target.reset();
    // Called last and from a local, so a callback that taps again or releases this delegate does
    // no harm.
    if (fn) fn();
}

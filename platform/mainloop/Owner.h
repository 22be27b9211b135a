#pragma once

#include <memory>

namespace ui {

// What a posted task, timer, fade or action belongs to. A call whose owner has
// gone is dropped: screens hand their own shared_ptr, which converts to this.
// An empty Owner (the default) means the call belongs to nobody and always runs.
class Owner {
public:
    Owner() = default;
    template <class T>
    Owner(const std::shared_ptr<T>& p) : m_ref(std::static_pointer_cast<const void>(p)), m_bound(p != nullptr) {}
    template <class T>
    Owner(const std::weak_ptr<T>& p) : m_ref(std::static_pointer_cast<const void>(p.lock())), m_bound(true) {}

    bool bound() const { return m_bound; }
    // True when the call may run: nobody owns it, or its owner still lives.
    bool alive() const { return !m_bound || !m_ref.expired(); }

private:
    std::weak_ptr<const void> m_ref;
    bool m_bound = false;
};

}  // namespace ui

#pragma once

#include <functional>
#include <utility>

#include "platform/mainloop/Owner.h"

namespace ui {

// Target-action: the owner is not kept; once it is gone the action is skipped.
struct Action {
    Owner owner;
    std::function<void()> fn;

    Action() = default;
    Action(Owner o, std::function<void()> f) : owner(std::move(o)), fn(std::move(f)) {}
    explicit Action(std::function<void()> f) : fn(std::move(f)) {}

    // True when it ran.
    bool operator()() const {
        if (!fn || !owner.alive()) return false;
        fn();
        return true;
    }
};

}  // namespace ui

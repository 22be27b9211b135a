#pragma once

#include <memory>

#include "platform/ui/NavigationController.h"

// The content page of the root container: the navigation controller whose
// first page is the tab controller.
class KSRootContentController : public ui::NavigationController {
public:
    explicit KSRootContentController(std::shared_ptr<ui::ViewController> root = nullptr);

    // A pan on the content page: the menu follows a drag to the right and
    // goes with a drag to the left (horizontal translation in points).
    void panGestureRecognized(double translationX);
    static constexpr double kPanThreshold = 40;
};

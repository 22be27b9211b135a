/*
 * Turns a horizontal pan into opening or closing the root's side menu.
 */
#include "ui/shell/KSRootContentController.h"

#include "ui/shell/KSRootController.h"

KSRootContentController::KSRootContentController(std::shared_ptr<ui::ViewController> root)
    : ui::NavigationController(std::move(root)) {}

void KSRootContentController::panGestureRecognized(double translationX) {
    auto root = KSRootController::getInstance();
    if (!root) return;
    // Both bounds count: 40 shows the menu, -40 hides it, and 39 changes nothing.
    if (translationX >= kPanThreshold) root->showMenu(true);
    else if (translationX <= -kPanThreshold) root->hideMenu(true);
}

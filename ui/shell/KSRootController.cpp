/*
 * Assembles the window's root from two scenes and gives the rest of the shell one place to find
 * it. The record is weak, so whoever calls create() must keep the result.
 */
#include "ui/shell/KSRootController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"

namespace {
std::weak_ptr<KSRootController> g_instance;
}

KSRootController::KSRootController(std::shared_ptr<ui::ViewController> content, std::shared_ptr<ui::ViewController> menu)
    : ui::SideMenuContainer(std::move(content), std::move(menu)) {}

std::shared_ptr<KSRootController> KSRootController::create() {
    auto& scenes = ui::Scenes::shared();
    auto root = std::make_shared<KSRootController>(scenes.instantiate("Main", "contentController"),
                                                   scenes.instantiate("Main", "menuController"));
    // Recorded only after both pages are made, so getInstance() does not yet return this root
    // while they are being constructed.
    g_instance = root;
    return root;
}

std::shared_ptr<KSRootController> KSRootController::getInstance() { return g_instance.lock(); }

bool KSRootController::pushAndHideMenu(const std::shared_ptr<ui::ViewController>& vc) {
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(mainController());
    // Checked before anything changes: on false, nothing was pushed and the menu stays as it was.
    if (!nav || !vc) return false;
    nav->pushViewController(vc, true);
    hideMenu(true);
    return true;
}

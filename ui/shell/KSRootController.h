#pragma once

#include <memory>

#include "platform/ui/SideMenuContainer.h"

// The window's root: the side-menu container whose content page is the
// navigation controller holding the tab controller ("contentController" of
// the main scene) and whose menu page is the side menu ("menuController").
class KSRootController : public ui::SideMenuContainer {
public:
    // Takes both pages from the main scene and records the container as the
    // process's instance (the record does not keep it).
    static std::shared_ptr<KSRootController> create();
    static std::shared_ptr<KSRootController> getInstance();

    KSRootController(std::shared_ptr<ui::ViewController> content, std::shared_ptr<ui::ViewController> menu);

    // The menu comes from the left edge over a light background.
    int menuDirection() const { return 0; }
    int liveBlurBackgroundStyle() const { return 0; }

    // Pushes onto the content page's navigation controller (animated) and
    // hides the menu; false when there is no content page or no controller.
    bool pushAndHideMenu(const std::shared_ptr<ui::ViewController>& vc);
};

#pragma once

#include <string>
#include <vector>

// The main scene: the root container, its content page (the navigation
// controller whose first page is the tab controller), the side menu and its
// table, and the tab controller with the feature pages, each taken from the
// main scene by its class name.
class KSRootScenes {
public:
    static void registerAll();
    // The tab pages in their order: instruments, diagnosis, warnings, drive
    // record, fuel.
    static const std::vector<std::string>& tabPageIds();
    // The tab pages the main scene cannot make (their screens are not
    // registered); the tab controller goes without them.
    static std::vector<std::string> missingTabPages();
};

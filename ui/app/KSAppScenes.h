#pragma once

#include <functional>
#include <vector>

class AppDelegate;

// The application's wiring at start-up: the string table, the scenes of
// every screen folder, the side menu's hooks into the screens it opens, and
// the map pages' release at termination.
class KSAppScenes {
public:
    // Loads the string table from the resources and registers every scene.
    static void registerAll();
    // What the delegate releases after the logic has stopped.
    static std::vector<std::function<void()>> terminationReleases();
    // Both of the above for a delegate about to start.
    static void wire(AppDelegate& delegate);
};

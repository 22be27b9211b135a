#pragma once

// Registers the diagnosis screens under the storyboard "mgr_diag" by their
// class names, with the account screens they open (the vehicle-type picker).
class KSDiagScenes {
public:
    static void registerAll();
};

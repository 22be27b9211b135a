#pragma once

// Registers the trace unit screens under the diagnosis storyboard
// ("mgr_diag") by their class names, after the other diagnosis screens
// (and the account screens they open).
class KSDiagTraceScenes {
public:
    static void registerAll();
};

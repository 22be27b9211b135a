#pragma once

// Registers the trace unit screens under the diagnosis storyboard
// ("mgr_diag") by their class names.
class KSDiagTraceScenes {
public:
    static void registerAll();
};

#pragma once

// The warning unit screens of the storyboard "mgr_warn" (and, through the
// diagnosis scenes, the pages they open elsewhere).
class KSWarnScenes {
public:
    static void registerAll();
};

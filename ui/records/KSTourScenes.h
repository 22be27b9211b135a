#pragma once

// Registers the tour screens and pages under "mgr_dr" by their class names:
// the tour list, the tour detail with its description and statistics pages,
// the item picker and the one map page.
class KSTourScenes {
public:
    static void registerAll();
};

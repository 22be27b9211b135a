#pragma once

// Registers the statistics reports and their pages under their storyboards
// ("mgr_dr", "mgr_fuel") and identifiers (their class names).
class KSReportScenes {
public:
    static void registerAll();
};

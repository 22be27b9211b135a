#pragma once

// Registers the diagnosis and warning tabs with their pages under the main
// storyboard ("Main"), my diagnosis units, the report list and the unit
// choice under "mgr_diag", my warning units and their picker under
// "mgr_warn", and every diagnosis, warning and store screen they open.
class KSDiagTabScenes {
public:
    static void registerAll();
};

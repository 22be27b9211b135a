#pragma once

// Registers the drive-record and fuel tabs with their pages under their
// storyboards ("mgr_dr", "mgr_fuel") and identifiers (their class names); the
// tabs also under "Main", where the app's tab controller finds its pages.
class KSRecordsTabScenes {
public:
    static void registerAll();
};

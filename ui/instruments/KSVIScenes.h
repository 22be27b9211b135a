#pragma once

// Registers the board screens under the storyboard "mgr_vi" and their
// identifiers: the board editor, the board lists, the board and meter detail
// pages (the meter detail as its number and its enumeration scene) and the
// graphic-type and monitor-item pickers.
class KSVIScenes {
public:
    static void registerAll();
};

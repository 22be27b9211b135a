// KSInstrumentScenes.h - registers the instrument screens under their
// storyboard ("mgr_vi") and identifiers (their class names).
#pragma once

class KSInstrumentScenes {
 public:
  static void registerAll();
};

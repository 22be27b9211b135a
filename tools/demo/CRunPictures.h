#pragma once
// The pictures a headless run writes into its --out folder, by name: one per
// main screen, and the check's report in as many pictures as it needs
// ("mode_report", "mode_report_2" ...). A folder used again holds the last
// run's pictures; they go before the new ones are written, so that the folder
// shows this run alone. Nothing else in the folder is touched.
#include <filesystem>
#include <string>
#include <vector>

class CRunPictures {
 public:
  // Whether a run writes a picture of this name (without ".png").
  static bool IsRunPicture(const std::string& name);
  // Removes the files of the folder whose names are run pictures' names
  // with ".png" (plain files only); the names removed, sorted. A missing
  // folder removes nothing.
  static std::vector<std::string> ClearEarlier(const std::filesystem::path& folder);
};

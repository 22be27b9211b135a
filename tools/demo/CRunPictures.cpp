/*
 * Decides which file names belong to a run's pictures and removes earlier ones from a folder.
 * ClearEarlier filters by extension, by IsRunPicture and by file type, then deletes what is left.
 */
#include "tools/demo/CRunPictures.h"

#include <algorithm>

namespace {

const char* const kScreens[] = {"instrument_tab", "side_menu", "warning_tab", "diagnosis_tab", "drive_record_tab",
                                "fuel_tab",       "tour_list", "tour_map",    "mode_report",   "settings"};
const std::string kReportPage = "mode_report_";

}  // namespace

bool CRunPictures::IsRunPicture(const std::string& name) {
  for (const char* s : kScreens)
    if (name == s) return true;
  // The report's further pictures: "mode_report_2" on, digits without a leading 0.
  if (name.rfind(kReportPage, 0) != 0) return false;
  const std::string n = name.substr(kReportPage.size());
  // "mode_report_2" to "mode_report_9999" pass; "mode_report_1" and "mode_report_02" do not,
  // because the first page has no number.
  return !n.empty() && n.size() <= 4 && n[0] != '0' && n.find_first_not_of("0123456789") == std::string::npos &&
         n != "1";
}

std::vector<std::string> CRunPictures::ClearEarlier(const std::filesystem::path& folder) {
  std::vector<std::string> removed;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  std::vector<std::filesystem::path> doomed;
  for (; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    if (p.extension() != ".png" || !IsRunPicture(p.stem().string())) continue;
    // A folder or a link of such a name is not a picture this run wrote.
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    // Paths are collected first and deleted after the walk, so the folder does not change under
    // the iterator.
    doomed.push_back(p);
  }
  for (const auto& p : doomed) {
    std::error_code rm;
    // A file that could not be removed is left out of the result without stopping the others.
    if (std::filesystem::remove(p, rm)) removed.push_back(p.filename().string());
  }
  std::sort(removed.begin(), removed.end());
  return removed;
}

/*
 * Records the facade's global events for a run. Each numbered callback turns its event into a code
 * and a line of text and passes them to heard, which counts the code and decides whether to print;
 * the last connection state, the last login and the warnings are also kept for later queries. The
 * free functions format an id, count the process's threads and find the program's folder.
 */
#include "tools/demo/CRunListener.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "client/facade/DEZUVConnectStatusContent.h"
#include "client/facade/DEZUVWarningContent.h"

std::string RunIdText(const _DEZUVUuid_t& id) {
  char text[40];
  // The digits are 8 + 4 + 4 + 16 = 32, which with the closing zero fit the 40 bytes.
  std::snprintf(text, sizeof(text), "%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", id.data1, id.data2, id.data3,
                id.data4[0], id.data4[1], id.data4[2], id.data4[3], id.data4[4], id.data4[5], id.data4[6],
                id.data4[7]);
  return text;
}

void CRunListener::heard(int code, const std::string& text, bool everyTime) {
  // A code not heard before starts at 0 in the map, so its first event gives 1 and is printed even
  // when everyTime is false.
  const int seen = ++m_counts[code];
  if (everyTime || seen == 1) {
    std::printf("  [event %d] %s%s\n", code, text.c_str(), everyTime ? "" : " (further ones counted)");
    std::fflush(stdout);
  }
}

int CRunListener::count(int code) const {
  // Uses find because the indexing operator would insert a zero entry, which summary would then
  // list, and is not allowed in a const method.
  const auto it = m_counts.find(code);
  return it == m_counts.end() ? 0 : it->second;
}

std::string CRunListener::summary() const {
  std::string out;
  // The map is ordered by code, so one login and three state changes read " 4x1 10x3".
  for (const auto& [code, n] : m_counts) out += " " + std::to_string(code) + "x" + std::to_string(n);
  return out.empty() ? " none" : out;
}

void CRunListener::onUserLoginedFailed(int error) { heard(3, "login failed: " + std::to_string(error)); }

void CRunListener::onUserLoginedOnline(bool online, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) {
  // Stays -1 until the first login, so 0 means an offline login and not the lack of one.
  m_lastLoginOnline = online ? 1 : 0;
  heard(4, std::string("logged in, ") + (online ? "online" : "offline"));
}

void CRunListener::onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) { heard(5, "online again"); }

void CRunListener::onUserLogout() { heard(6, "logged out"); }

void CRunListener::onUserEncourageStatusUpdate(const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) {
  heard(7, "score updated");
}

void CRunListener::onNewNotify() { heard(8, "new notification"); }

void CRunListener::onNotifyPicUpdate(unsigned int notifyId) {
  heard(9, "notification picture " + std::to_string(notifyId));
}

void CRunListener::onVehicleStatusUpdated(const _DEZUVUuid_t&, const std::shared_ptr<DEZUVConnectStatusContent>& status) {
  // An event without a status sets -1, the same value as before any event.
  m_lastStatus = status ? status->status : -1;
  heard(10, "vehicle connection state " + std::to_string(m_lastStatus) + " " +
                (status ? status->statusContent.value_or("") : std::string()));
}

void CRunListener::onVehicleWarnUnitHappened(const _DEZUVUuid_t& vehicle, const _DEZUVUuid_t& unit,
                                             const std::shared_ptr<DEZUVWarningContent>& warning) {
  Warning w;
  w.vehicle = vehicle;
  w.unit = unit;
  // A missing warning is still stored and counted, with kind 0 and empty text.
  w.kind = warning ? warning->warnKind : 0;
  w.text = warning ? warning->warnContent.value_or("") : "";
  m_warnings.push_back(w);
  heard(11, "WARNING of unit " + RunIdText(unit) + ", kind " + std::to_string(w.kind) + ": " + w.text);
}

void CRunListener::onVehicleFuelUpdate(const _DEZUVUuid_t&) { heard(12, "fuel record updated", false); }

void CRunListener::onVehicleDRUpdate(const _DEZUVUuid_t&) { heard(13, "drive record updated", false); }

void CRunListener::onVehiclePosUpdate(const _DEZUVUuid_t&) { heard(14, "position updated", false); }

void CRunListener::onVehicleMileageUpdate(const _DEZUVUuid_t&) { heard(15, "mileage updated", false); }

void CRunListener::onVehicleDriveInfoUpdate(const _DEZUVUuid_t&) { heard(16, "drive information updated", false); }

void CRunListener::onEnterPause() { heard(17, "entering pause"); }

void CRunListener::onRemainSecondEnterPause(int seconds) {
  heard(18, std::to_string(seconds) + " s before the pause");
}

// This event has no code and bypasses heard, so neither count nor summary shows it.
void CRunListener::onVehicleSelChanged() { std::printf("  [selection] the current vehicle changed\n"); }

// Threads of this process (the main thread included); the names of the
// others are printed on request.
int RunThreadCount(bool print) {
  namespace fs = std::filesystem;
  std::error_code ec;
  int n = 0;
  const std::string self = std::to_string(getpid());
  // Linux lists one entry per thread here, named by thread id. If the folder cannot be opened the
  // loop is skipped and the count is 0.
  for (auto it = fs::directory_iterator("/proc/self/task", ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    ++n;
    // The main thread's id equals the process id, so it is counted but its name is not printed.
    if (!print || it->path().filename() == self) continue;
    char name[64] = {};
    if (FILE* f = std::fopen((it->path() / "comm").c_str(), "r")) {
      if (std::fgets(name, sizeof(name), f) == nullptr) name[0] = 0;
      std::fclose(f);
    }
    // The kernel ends the name with a newline, which is cut off here; a name that could not be
    // read stays empty.
    name[std::strcspn(name, "\n")] = 0;
    printf("[stop] thread still running: \"%s\"\n", name);
  }
  return n;
}

std::filesystem::path RunExeDir(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Resolves the link to the running program, which works from any working directory; argv0 is
  // used only when that fails.
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0);
  return exe.parent_path();
}

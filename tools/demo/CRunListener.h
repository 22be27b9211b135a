// CRunListener.h - the run's listener of every global event of the facade:
// each event is printed as it arrives on the main loop (the frequent ones,
// positions, mileage and drive information, only the first time) and kept
// for the run's checks. Main thread only, as the facade delivers.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/IOLIOSGobalDelegate.h"

class CRunListener : public IOLIOSGobalDelegate {
 public:
  struct Warning {
    _DEZUVUuid_t vehicle{};
    _DEZUVUuid_t unit{};
    int kind = 0;
    std::string text;
  };

  void onUserLoginedFailed(int error) override;
  void onUserLoginedOnline(bool online, const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;
  void onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;
  void onUserLogout() override;
  void onUserEncourageStatusUpdate(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;
  void onNewNotify() override;
  void onNotifyPicUpdate(unsigned int notifyId) override;
  void onVehicleStatusUpdated(const _DEZUVUuid_t& vehicle,
                              const std::shared_ptr<DEZUVConnectStatusContent>& status) override;
  void onVehicleWarnUnitHappened(const _DEZUVUuid_t& vehicle, const _DEZUVUuid_t& unit,
                                 const std::shared_ptr<DEZUVWarningContent>& warning) override;
  void onVehicleFuelUpdate(const _DEZUVUuid_t& vehicle) override;
  void onVehicleDRUpdate(const _DEZUVUuid_t& vehicle) override;
  void onVehiclePosUpdate(const _DEZUVUuid_t& vehicle) override;
  void onVehicleMileageUpdate(const _DEZUVUuid_t& vehicle) override;
  void onVehicleDriveInfoUpdate(const _DEZUVUuid_t& vehicle) override;
  void onEnterPause() override;
  void onRemainSecondEnterPause(int seconds) override;
  void onVehicleSelChanged() override;

  // How many events of a global event code (3 to 18) were heard.
  int count(int code) const;
  int lastStatus() const { return m_lastStatus; }
  int lastLoginOnline() const { return m_lastLoginOnline; }
  const std::vector<Warning>& warnings() const { return m_warnings; }
  // One line per code heard, with its count.
  std::string summary() const;

 private:
  void heard(int code, const std::string& text, bool everyTime = true);

  std::map<int, int> m_counts;
  int m_lastStatus = -1;
  int m_lastLoginOnline = -1;
  std::vector<Warning> m_warnings;
};

// The 32 hexadecimal digits of an id.
std::string RunIdText(const _DEZUVUuid_t& id);

// Threads of this process, the main thread included; with `print` the
// names of the others are printed.
int RunThreadCount(bool print);

// The folder of this program (bin/ of the build).
std::filesystem::path RunExeDir(const char* argv0);

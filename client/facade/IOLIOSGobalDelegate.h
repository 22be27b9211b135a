// IOLIOSGobalDelegate.h - a listener of the global events: start-up's login
// outcome, logout, score status, notifications, a vehicle's connection
// status and warnings, its drive records, fuel, position, mileage and drive
// information, the approach of background pause, and a change of the
// selected vehicle. Every method is optional (the defaults do nothing) and
// is called on the main thread; one event's argument objects go to every
// listener alike.
#pragma once

#include <memory>

#include "client/facade/DEZUVConnectStatusContent.h"
#include "client/facade/DEZUVTypes.h"
#include "client/facade/DEZUVUserEncourageStatusInfo.h"
#include "client/facade/DEZUVWarningContent.h"

class IOLIOSGobalDelegate {
 public:
  virtual ~IOLIOSGobalDelegate() = default;

  virtual void onUserLoginedFailed(int error) { (void)error; }
  virtual void onUserLoginedOnline(bool online, const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) {
    (void)online;
    (void)status;
  }
  virtual void onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) { (void)status; }
  virtual void onUserLogout() {}
  virtual void onUserEncourageStatusUpdate(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) {
    (void)status;
  }
  virtual void onNewNotify() {}
  virtual void onNotifyPicUpdate(unsigned int notifyId) { (void)notifyId; }
  virtual void onVehicleStatusUpdated(const _DEZUVUuid_t& vehicle,
                                      const std::shared_ptr<DEZUVConnectStatusContent>& status) {
    (void)vehicle;
    (void)status;
  }
  virtual void onVehicleWarnUnitHappened(const _DEZUVUuid_t& vehicle, const _DEZUVUuid_t& unit,
                                         const std::shared_ptr<DEZUVWarningContent>& warning) {
    (void)vehicle;
    (void)unit;
    (void)warning;
  }
  virtual void onVehicleFuelUpdate(const _DEZUVUuid_t& vehicle) { (void)vehicle; }
  virtual void onVehicleDRUpdate(const _DEZUVUuid_t& vehicle) { (void)vehicle; }
  virtual void onVehiclePosUpdate(const _DEZUVUuid_t& vehicle) { (void)vehicle; }
  virtual void onVehicleMileageUpdate(const _DEZUVUuid_t& vehicle) { (void)vehicle; }
  virtual void onVehicleDriveInfoUpdate(const _DEZUVUuid_t& vehicle) { (void)vehicle; }
  virtual void onEnterPause() {}
  virtual void onRemainSecondEnterPause(int seconds) { (void)seconds; }
  virtual void onVehicleSelChanged() {}
};

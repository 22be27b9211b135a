// Global events 3 to 18: each slot of the event table copies what its event
// carries into one record on the logic's thread, and the record crosses to
// the main thread, where it reaches the listeners.
#include <algorithm>
#include <cstring>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVLocationMgr.h"
#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DEZUVMainThread.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "client/facade/MyLogicCBParam.h"
#include "online/core/api/OLIFSinkRecords.h"

namespace {

// The global manager the table was made for, or null once it has gone: a
// table left with the logic by a released global manager reaches nothing.
std::shared_ptr<DEZUVGlobalMgr> Target(void* context) {
  // The context is only compared as an address and never dereferenced, so a stale one does no
  // harm. The shared pointer handed back keeps the manager alive until the slot has finished with
  // it.
  std::shared_ptr<DEZUVGlobalMgr> self = DEZUVGlobalMgr::peekInstance();
  return self.get() == context ? self : nullptr;
}

// Clearing the whole record gives every field a slot leaves alone a defined value. procCallback
// relies on that: it converts the vehicle and unit ids for every code, also for events that carry
// none.
DEZUVGlobalEvent NewEvent(int code) {
  DEZUVGlobalEvent event;
  std::memset(&event.param, 0, sizeof(event.param));
  event.param.code = code;
  return event;
}

void Raise(void* context, DEZUVGlobalEvent event) {
  if (std::shared_ptr<DEZUVGlobalMgr> self = Target(context)) self->myGlobalSink_OnCallback(std::move(event));
}

// The logic's records live only during its call: the event takes a copy.
void CopyScoreStatus(const tagOLUserEncourageStatusInfo_t* status, DEZUVGlobalEvent& event) {
  // With no status the zeroed record stays, so listeners later get an info object made from zeros
  // and not a null pointer.
  if (status == nullptr) return;
  event.param.scoreStatus = *status;
  // The struct copy also took the logic's array pointer, which is dead once this call returns. It
  // is cleared here, and the entries travel in event.records instead.
  event.param.scoreStatus.records = nullptr;
  if (status->records == nullptr || status->recordCount <= 0) {
    event.param.scoreStatus.recordCount = 0;
    return;
  }
  // Reached only with a non-null array and a positive count, so the range is valid. A count of 3
  // copies three entries, which ScoreStatusOf later puts back behind the pointer.
  event.records.assign(status->records, status->records + status->recordCount);
}

void CopyText(const char16_t* text, DEZUVGlobalEvent& event) {
  // A null text leaves the zeroed field, which reads as empty text. The 512 counts char16_t units,
  // not bytes.
  if (text != nullptr) SysWcsCpy(event.param.text, 512, text);
}

void CopyId(const _taguuid_t* id, _taguuid_t& field) {
  // A null id leaves the field all zero.
  if (id != nullptr) field = *id;
}

void OnUserLoginedFailed(void* context, int error) {
  DEZUVGlobalEvent e = NewEvent(MyLogicCBCode_UserLoginedFailed);
  // The value field is shared: here it holds the error, in OnRemainSecondEnterPause the seconds.
  // Only the code tells which.
  e.param.value = error;
  Raise(context, std::move(e));
}

void OnUserLoginedOnline(void* context, int online, const tagOLUserEncourageStatusInfo_t* status) {
  DEZUVGlobalEvent e = NewEvent(MyLogicCBCode_UserLoginedOnline);
  e.param.flag = online;
  CopyScoreStatus(status, e);
  Raise(context, std::move(e));
}

void OnUserOnline(void* context, const tagOLUserEncourageStatusInfo_t* status) {
  DEZUVGlobalEvent e = NewEvent(MyLogicCBCode_UserOnline);
  CopyScoreStatus(status, e);
  Raise(context, std::move(e));
}

void OnUserEncourageStatusUpdate(void* context, const tagOLUserEncourageStatusInfo_t* status) {
  DEZUVGlobalEvent e = NewEvent(MyLogicCBCode_UserEncourageStatusUpdate);
  CopyScoreStatus(status, e);
  Raise(context, std::move(e));
}

// A slot is a bare function pointer and can carry no code of its own, so the code is fixed as a
// template argument and each event gets its own instance.
template <int Code>
void OnPlain(void* context) {
  Raise(context, NewEvent(Code));
}

void OnNotifyPicUpdate(void* context, unsigned notifyId) {
  DEZUVGlobalEvent e = NewEvent(MyLogicCBCode_NotifyPicUpdate);
  e.param.notifyId = notifyId;
  Raise(context, std::move(e));
}

void OnVehicleStatusUpdated(void* context, const _taguuid_t* vehicle, int status, const char16_t* text) {
  DEZUVGlobalEvent e = NewEvent(MyLogicCBCode_VehicleStatusUpdated);
  CopyId(vehicle, e.param.vehicle);
  e.param.status = status;
  CopyText(text, e);
  Raise(context, std::move(e));
}

void OnVehicleWarnUnitHappened(void* context, const _taguuid_t* vehicle, const _taguuid_t* unit, int kind,
                               const char16_t* text) {
  DEZUVGlobalEvent e = NewEvent(MyLogicCBCode_VehicleWarnUnitHappened);
  CopyId(vehicle, e.param.vehicle);
  CopyId(unit, e.param.unit);
  e.param.warnKind = kind;
  CopyText(text, e);
  Raise(context, std::move(e));
}

// For events that name a vehicle and nothing more: the new reading itself is not carried, only the
// id of the vehicle it belongs to.
template <int Code>
void OnVehicle(void* context, const _taguuid_t* vehicle) {
  DEZUVGlobalEvent e = NewEvent(Code);
  CopyId(vehicle, e.param.vehicle);
  Raise(context, std::move(e));
}

void OnRemainSecondEnterPause(void* context, int seconds) {
  DEZUVGlobalEvent e = NewEvent(MyLogicCBCode_RemainSecondEnterPause);
  e.param.value = seconds;
  Raise(context, std::move(e));
}

// Undoes the split made by CopyScoreStatus, working on a local copy because the event is const.
// Count and pointer both come from the vector, so they agree: three copied entries give a count of
// 3, none give 0 and null. The pointer is good only while the event lives, which covers the
// conversion here.
std::shared_ptr<DEZUVUserEncourageStatusInfo> ScoreStatusOf(const DEZUVGlobalEvent& event) {
  tagOLUserEncourageStatusInfo_t status = event.param.scoreStatus;
  status.recordCount = static_cast<int32_t>(event.records.size());
  status.records = event.records.empty() ? nullptr : const_cast<tagOLUserScoreEncourageRecord_t*>(event.records.data());
  auto info = std::make_shared<DEZUVUserEncourageStatusInfo>();
  DEZUVUserEncourageStatusInfoFromRecord(status, *info);
  return info;
}

}  // namespace

// fillGlobalSink calls this after it has zeroed the table and set the context, so only the slots
// of events 3 to 18 are written here.
void DEZUVGlobalMgr::fillEventSlots(tagOLIFGobalSink_t* sink) {
  sink->OnUserLoginedFailed = &OnUserLoginedFailed;
  sink->OnUserLoginedOnline = &OnUserLoginedOnline;
  sink->OnUserOnline = &OnUserOnline;
  sink->OnUserLogout = &OnPlain<MyLogicCBCode_UserLogout>;
  sink->OnUserEncourageStatusUpdate = &OnUserEncourageStatusUpdate;
  sink->OnNewNotify = &OnPlain<MyLogicCBCode_NewNotify>;
  sink->OnNotifyPicUpdate = &OnNotifyPicUpdate;
  sink->OnVehicleStatusUpdated = &OnVehicleStatusUpdated;
  sink->OnVehicleWarnUnitHappened = &OnVehicleWarnUnitHappened;
  sink->OnVehicleFuelUpdate = &OnVehicle<MyLogicCBCode_VehicleFuelUpdate>;
  sink->OnVehicleDRUpdate = &OnVehicle<MyLogicCBCode_VehicleDRUpdate>;
  sink->OnVehiclePosUpdate = &OnVehicle<MyLogicCBCode_VehiclePosUpdate>;
  sink->OnVehicleMileageUpdate = &OnVehicle<MyLogicCBCode_VehicleMileageUpdate>;
  sink->OnVehicleDriveInfoUpdate = &OnVehicle<MyLogicCBCode_VehicleDriveInfoUpdate>;
  sink->OnEnterPause = &OnPlain<MyLogicCBCode_EnterPause>;
  sink->OnRemainSecondEnterPause = &OnRemainSecondEnterPause;
}

void DEZUVGlobalMgr::myGlobalSink_OnCallback(DEZUVGlobalEvent event) {
  // Started and Exited are handled ahead of the m_bIsInited test. That flag is set only after the
  // wait on m_beginEvent has ended, so a Started event tested against it would be dropped.
  if (event.param.code == MyLogicCBCode_Started) {
    onCoreStarted();
    return;
  }
  if (event.param.code == MyLogicCBCode_Exited) {
    onCoreExited();
    return;
  }
  // Raised while the start still waits, or after a stop began: dropped,
  // with the records it copied.
  if (!m_bIsInited.load()) return;
  // The event moves into one shared const object, so passing it on copies a pointer and not the
  // text and records. The manager is handed over as a weak pointer, which takes no ownership of
  // it.
  DEZUVMainThread::postTo(std::weak_ptr<DEZUVGlobalMgr>(weak_from_this()), &DEZUVGlobalMgr::procCallback,
                          std::shared_ptr<const DEZUVGlobalEvent>(std::make_shared<DEZUVGlobalEvent>(std::move(event))));
}

// Listeners are held weakly, so the caller must keep its own reference. Null is ignored, and
// adding the same listener twice keeps one entry.
void DEZUVGlobalMgr::addListener(const std::shared_ptr<IOLIOSGobalDelegate>& listener) {
  if (!listener) return;
  std::lock_guard<std::mutex> lock(m_listenerLock);
  for (const auto& l : m_listeners) {
    if (l.lock() == listener) return;
  }
  sweepListenersLocked();
  m_listeners.push_back(listener);
}

// May be called from inside a callback, since walkListeners does not hold the lock there. A
// listener already picked by a walk on another thread can still get that one call. From a
// listener's own destructor lock() yields null, and the sweep drops the expired entry.
void DEZUVGlobalMgr::removeListener(const IOLIOSGobalDelegate* listener) {
  std::lock_guard<std::mutex> lock(m_listenerLock);
  // Emptied in place: a walk under way keeps its positions.
  for (auto& l : m_listeners) {
    std::shared_ptr<IOLIOSGobalDelegate> p = l.lock();
    if (p && p.get() == listener) l.reset();
  }
  sweepListenersLocked();
}

// The caller must hold m_listenerLock. If a walk over A, B, C has just done B at position 1 and A
// were erased, C would move to position 1 and the next step, 2, would miss it.
void DEZUVGlobalMgr::sweepListenersLocked() {
  // Erasing shifts the entries behind: never while a walk reads by position.
  if (m_listenerWalks != 0) return;
  std::erase_if(m_listeners, [](const std::weak_ptr<IOLIOSGobalDelegate>& l) { return l.expired(); });
}

// Expired entries can stay in the list until the next sweep, so its size may be too high.
size_t DEZUVGlobalMgr::listenerCount() const {
  std::lock_guard<std::mutex> lock(m_listenerLock);
  return static_cast<size_t>(std::count_if(m_listeners.begin(), m_listeners.end(),
                                           [](const std::weak_ptr<IOLIOSGobalDelegate>& l) { return !l.expired(); }));
}

// The lock is taken for each pick and released before fn runs. The mutex is not recursive, so a
// callback that adds or removes a listener would otherwise deadlock.
void DEZUVGlobalMgr::walkListeners(const std::function<void(IOLIOSGobalDelegate&)>& fn) {
  struct Walk {
    DEZUVGlobalMgr& self;
    explicit Walk(DEZUVGlobalMgr& s) : self(s) {
      std::lock_guard<std::mutex> guard(self.m_listenerLock);
      ++self.m_listenerWalks;
    }
    // Being a destructor, this runs on every way out, also when fn throws. Walks can nest, so the
    // counter is no plain flag: an inner walk leaves it above zero, and the last one to end does
    // the postponed sweep.
    ~Walk() {
      std::lock_guard<std::mutex> guard(self.m_listenerLock);
      --self.m_listenerWalks;
      self.sweepListenersLocked();
    }
  } walk(*this);
  // The count is read again before each step: a listener added meanwhile is
  // reached as well.
  for (size_t i = 0;; ++i) {
    std::shared_ptr<IOLIOSGobalDelegate> listener;
    {
      std::lock_guard<std::mutex> guard(m_listenerLock);
      if (i >= m_listeners.size()) return;
      // The strong reference keeps the listener alive through its callback. An emptied or expired
      // entry gives null and is skipped.
      listener = m_listeners[i].lock();
    }
    if (listener) fn(*listener);
  }
}

// Runs at once on the caller's thread, without the m_bIsInited test or the post that the logic's
// events go through.
void DEZUVGlobalMgr::notifyVehicleSelChanged() {
  walkListeners([](IOLIOSGobalDelegate& l) { l.onVehicleSelChanged(); });
}

// The content objects are built once, before the walk, and shared by all listeners, so a change
// made by one is seen by the next. They stay null for codes that do not use them.
void DEZUVGlobalMgr::procCallback(const std::shared_ptr<const DEZUVGlobalEvent>& event) {
  const MyLogicCBParam_t& p = event->param;
  std::shared_ptr<DEZUVUserEncourageStatusInfo> score;
  std::shared_ptr<DEZUVConnectStatusContent> status;
  std::shared_ptr<DEZUVWarningContent> warning;
  if (p.code == MyLogicCBCode_UserLoginedOnline || p.code == MyLogicCBCode_UserOnline ||
      p.code == MyLogicCBCode_UserEncourageStatusUpdate) {
    score = ScoreStatusOf(*event);
  } else if (p.code == MyLogicCBCode_VehicleStatusUpdated) {
    status = std::make_shared<DEZUVConnectStatusContent>();
    status->status = p.status;
    status->statusContent = DEZUVTextFromRecord(p.text);
  } else if (p.code == MyLogicCBCode_VehicleWarnUnitHappened) {
    warning = std::make_shared<DEZUVWarningContent>();
    warning->warnKind = p.warnKind;
    warning->warnContent = DEZUVTextFromRecord(p.text);
  }
  const _DEZUVUuid_t vehicle = DEZUVUuidFromRecord(p.vehicle);
  const _DEZUVUuid_t unit = DEZUVUuidFromRecord(p.unit);

  // Before the screens hear of another account: the live watch went with
  // the old one, and a screen that watches again must be heard.
  if ((p.code == MyLogicCBCode_UserLoginedOnline || p.code == MyLogicCBCode_UserLogout) && m_viMgr) {
    m_viMgr->monitorAccountSwapped();
  }

  walkListeners([&](IOLIOSGobalDelegate& l) {
    switch (p.code) {
      case MyLogicCBCode_UserLoginedFailed: l.onUserLoginedFailed(p.value); break;
      case MyLogicCBCode_UserLoginedOnline: l.onUserLoginedOnline(p.flag != 0, score); break;
      case MyLogicCBCode_UserOnline: l.onUserOnline(score); break;
      case MyLogicCBCode_UserLogout: l.onUserLogout(); break;
      case MyLogicCBCode_UserEncourageStatusUpdate: l.onUserEncourageStatusUpdate(score); break;
      case MyLogicCBCode_NewNotify: l.onNewNotify(); break;
      case MyLogicCBCode_NotifyPicUpdate: l.onNotifyPicUpdate(p.notifyId); break;
      case MyLogicCBCode_VehicleStatusUpdated: l.onVehicleStatusUpdated(vehicle, status); break;
      case MyLogicCBCode_VehicleWarnUnitHappened: l.onVehicleWarnUnitHappened(vehicle, unit, warning); break;
      case MyLogicCBCode_VehicleFuelUpdate: l.onVehicleFuelUpdate(vehicle); break;
      case MyLogicCBCode_VehicleDRUpdate: l.onVehicleDRUpdate(vehicle); break;
      case MyLogicCBCode_VehiclePosUpdate: l.onVehiclePosUpdate(vehicle); break;
      case MyLogicCBCode_VehicleMileageUpdate: l.onVehicleMileageUpdate(vehicle); break;
      case MyLogicCBCode_VehicleDriveInfoUpdate: l.onVehicleDriveInfoUpdate(vehicle); break;
      case MyLogicCBCode_EnterPause: l.onEnterPause(); break;
      case MyLogicCBCode_RemainSecondEnterPause: l.onRemainSecondEnterPause(p.value); break;
      default: break;
    }
  });

  // The phone's position matters only while a vehicle's link is up.
  if (p.code == MyLogicCBCode_VehicleStatusUpdated && m_locMgr) {
    // Status 0 or 1 ends tracking and any other value begins it. Nothing remembers the previous
    // status, so 2 followed by 3 calls begin twice.
    if (p.status == 0 || p.status == 1) {
      m_locMgr->end();
    } else {
      m_locMgr->begin();
    }
  }
}

// DEZUVOutcomeSinks.h - the plain callback functions that the managers put
// into the callback records of the online logic. Each runs on the logic's
// thread, builds the outcome record (the context is the request id), finds
// its manager without creating anything, and hands the record to the
// manager's on-method, which posts it to the main thread (postOutcome). When
// the global manager or the manager is gone the outcome is dropped.
//
// kFind is the manager's look-up, for example
//   std::shared_ptr<DOZERUZMgr> FindVIMgr() {
//     return DEZUVGlobalMgr::peekManager(&DEZUVGlobalMgr::viMgr);
//   }
//   tagOLIFSearchSink_t sink{slot.context(),
//       &DEZUVSearchFinishedSink<DOZERUZMgr, &FindVIMgr, &DOZERUZMgr::onSearchSkinsFinished>,
//       &DEZUVPicUpdateSink<DOZERUZMgr, &FindVIMgr, &DOZERUZMgr::onSearchSkinsPicUpdated>};
#pragma once

#include <memory>

#include "client/facade/DEZUVDelegateRet.h"
#include "client/facade/DEZUVMainThread.h"

template <class TMgr>
using DEZUVFindMgr_t = std::shared_ptr<TMgr> (*)();

// One-shot and session completions: (context, result).
template <class TMgr, DEZUVFindMgr_t<TMgr> kFind, void (TMgr::*kOn)(const _DEZUVDelegateRet_t&)>
void DEZUVFinishedSink(void* context, int result) {
  std::shared_ptr<TMgr> mgr = kFind();
  if (!mgr) return;
  _DEZUVDelegateRet_t ret{};
  ret.requestId = DEZUVMainThread::requestOfContext(context);
  ret.result = result;
  ((*mgr).*kOn)(ret);
}

// Search and download completions: (context, result).
template <class TMgr, DEZUVFindMgr_t<TMgr> kFind, void (TMgr::*kOn)(const _DEZUVSearchDelegateRet_t&)>
void DEZUVSearchFinishedSink(void* context, int result) {
  std::shared_ptr<TMgr> mgr = kFind();
  if (!mgr) return;
  _DEZUVSearchDelegateRet_t ret{};
  ret.requestId = DEZUVMainThread::requestOfContext(context);
  ret.result = result;
  ((*mgr).*kOn)(ret);
}

// Picture notices: (context, index, whole-finished).
template <class TMgr, DEZUVFindMgr_t<TMgr> kFind, void (TMgr::*kOn)(const _DEZUVSearchDelegateRet_t&)>
void DEZUVPicUpdateSink(void* context, int index, int wholeFinished) {
  std::shared_ptr<TMgr> mgr = kFind();
  if (!mgr) return;
  _DEZUVSearchDelegateRet_t ret{};
  ret.requestId = DEZUVMainThread::requestOfContext(context);
  ret.picIndex = index;
  ret.wholeFinished = wholeFinished;
  ((*mgr).*kOn)(ret);
}

// The on-method's body: a byte copy of the record goes to the main thread,
// where proc runs while the manager lives. Never waits.
template <class TMgr, class TRet>
bool DEZUVPostOutcome(const std::weak_ptr<TMgr>& mgr, void (TMgr::*proc)(const TRet&), const TRet& ret) {
  return DEZUVMainThread::postTo(mgr, proc, ret);
}

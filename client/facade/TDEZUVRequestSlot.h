// TDEZUVRequestSlot.h - one kind of asynchronous request of a manager (the
// password change, the bulletin search, the tour download, ...): the caller's
// delegate and the kind's request id.
//
// The slot does not own its delegate: a delegate that goes away ends its
// request first. The id starts at 1 and grows by one before every new request
// and at every successful end, so the first request of a kind carries 2 and an
// outcome still on its way from an ended or replaced request no longer
// matches. The id is the context of the callback record handed to the online
// logic (DEZUVMainThread::contextOfRequest), so each outcome comes back with
// the id of its request.
//
// Main thread only: the logic's threads never touch a slot, they only pass the
// id back inside an outcome record that is posted to the main thread.
#pragma once

#include <cstdint>
#include <functional>

#include "client/facade/DEZUVDelegateRet.h"
#include "client/facade/DEZUVMainThread.h"

template <class TDelegate>
class TDEZUVRequestSlot {
 public:
  TDelegate* delegate() const { return m_delegate; }
  int64_t requestId() const { return m_requestId; }
  bool isOpen() const { return m_delegate != nullptr; }
  bool isCurrent(int64_t requestId) const { return requestId == m_requestId; }
  void* context() const { return DEZUVMainThread::contextOfRequest(m_requestId); }

  // Start of a search, a download or a session: NO while one is open (nothing
  // changes). Otherwise stores the delegate, advances the id and calls
  // start(context) -> the flat function's result; a refusal clears the
  // delegate again (the id stays advanced).
  template <class TStart>
  bool begin(TDelegate* delegate, TStart&& start) {
    if (m_delegate != nullptr) return false;
    payOwedEnd();
    m_delegate = delegate;
    ++m_requestId;
    if (start(context()) != 0) {
      m_delegate = nullptr;
      return false;
    }
    // The logic took a new request, so none of the kind was left running.
    m_owedEnd = nullptr;
    return true;
  }

  // A one-shot request: no busy check, it replaces the open one (whose
  // outcome the id test then drops). With storeFirst the delegate is stored
  // before the call and cleared when it fails; otherwise only after a
  // successful call.
  template <class TStart>
  bool replace(TDelegate* delegate, TStart&& start, bool storeFirst = true) {
    ++m_requestId;
    if (storeFirst) m_delegate = delegate;
    if (start(context()) != 0) {
      if (storeFirst) m_delegate = nullptr;
      return false;
    }
    m_delegate = delegate;
    return true;
  }

  // Next step of a paged search: NO with nothing open, else step() == 0.
  template <class TStep>
  bool next(TStep&& step) {
    if (m_delegate == nullptr) return false;
    return step() == 0;
  }

  // End: with nothing open the kind's own answer; a failing end keeps the
  // request open; a successful one clears the delegate and advances the id.
  //
  // An end that did not reach the logic (kNotReached: its managers are being
  // reopened for another account, or it is stopping) cannot keep the request
  // open, since its delegate may be going away with this very call: the
  // delegate is forgotten and the id advanced, so nothing more reaches it,
  // and the end is owed - made again before the next begin or end of the
  // kind, until the logic takes it. endFn must therefore hold its values, not
  // refer to the caller's.
  template <class TEnd>
  bool end(TEnd&& endFn, bool answerWhenIdle = true) {
    if (m_delegate == nullptr) {
      payOwedEnd();
      return answerWhenIdle;
    }
    const int ended = endFn();
    if (ended == kNotReached) {
      m_owedEnd = std::function<int()>(endFn);
      m_delegate = nullptr;
      ++m_requestId;
      return false;
    }
    if (ended != 0) return false;
    m_delegate = nullptr;
    ++m_requestId;
    return true;
  }

  // Forgets the delegate without touching the id (a manager's own reset).
  void clear() { m_delegate = nullptr; }

  // True while an end that did not reach the logic is still to be made.
  bool endOwed() const { return static_cast<bool>(m_owedEnd); }

  // The flat functions' answer for a call that did not reach the logic.
  static constexpr int kNotReached = -7;

  // One-shot completion: the current request's delegate hears onFinished and
  // the slot closes. The slot is cleared before the call, so a delegate that
  // starts its next request from onFinished keeps it.
  template <class TRet>
  void deliverOneShot(const TRet& ret) {
    if (!isCurrent(ret.requestId) || m_delegate == nullptr) return;
    TDelegate* delegate = m_delegate;
    m_delegate = nullptr;
    delegate->onFinished(ret.result);
  }

  // Completion of a search step or a download: the request stays open.
  template <class TRet>
  void deliverFinished(const TRet& ret) {
    if (!isCurrent(ret.requestId) || m_delegate == nullptr) return;
    m_delegate->onFinished(ret.result);
  }

  // Picture notice (delegates without the optional method ignore it).
  void deliverPicture(const _DEZUVSearchDelegateRet_t& ret) {
    if (!isCurrent(ret.requestId) || m_delegate == nullptr) return;
    m_delegate->onPicUpdate(ret.picIndex, ret.wholeFinished != 0);
  }

 private:
  void payOwedEnd() {
    if (m_owedEnd && m_owedEnd() == 0) m_owedEnd = nullptr;
  }

  TDelegate* m_delegate = nullptr;
  int64_t m_requestId = 1;
  std::function<int()> m_owedEnd;
};

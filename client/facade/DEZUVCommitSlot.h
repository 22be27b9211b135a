// DEZUVCommitSlot.h - the slot of a one-shot request (the password change, a
// service session's commit): the delegate of the pending request and its
// request id.
//
// The id advances only when the online logic accepted a commit. A refused
// commit therefore leaves the pending one current, and its outcome still
// reaches its delegate; an accepted one supersedes it (the older outcome is
// then dropped by the id test). Main thread only.
#pragma once

#include <cstdint>

#include "client/facade/DEZUVDelegateRet.h"
#include "client/facade/DEZUVMainThread.h"
#include "client/facade/IOLIOSDelegate.h"

class DEZUVCommitSlot {
 public:
  IOLIOSDelegate* delegate() const { return m_delegate; }
  int64_t requestId() const { return m_requestId; }

  // start(context) -> the flat function's result; the context carries the
  // id the commit gets if accepted.
  template <class TStart>
  bool commit(IOLIOSDelegate* delegate, TStart&& start) {
    const int64_t next = m_requestId + 1;
    if (start(DEZUVMainThread::contextOfRequest(next)) != 0) return false;
    m_requestId = next;
    m_delegate = delegate;
    return true;
  }

  // A delegate that goes away before its outcome: it hears nothing more. The
  // pending request goes on at the logic; its outcome then reaches no one.
  // Another delegate's request is left alone.
  void withdraw(const IOLIOSDelegate* delegate) {
    if (delegate != nullptr && m_delegate == delegate) m_delegate = nullptr;
  }

  // The current commit's delegate hears onFinished once and the slot closes.
  void deliverOneShot(const _DEZUVDelegateRet_t& ret) {
    if (ret.requestId != m_requestId || m_delegate == nullptr) return;
    IOLIOSDelegate* delegate = m_delegate;
    m_delegate = nullptr;
    delegate->onFinished(ret.result);
  }

 private:
  IOLIOSDelegate* m_delegate = nullptr;
  int64_t m_requestId = 1;
};

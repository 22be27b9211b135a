// CHttpOperationQueue.h - runs request operations over libcurl on one
// transfer thread ("HttpTransfer"), at most Settings().maxConcurrent at a
// time, in the order they were added. Cookies live in memory only, in a jar
// of the queue's own, and return on later requests to the same site.
//
// Every transfer: no redirects followed, http and https only, https with the
// peer and the host verified (against Settings().caFile when set), plain
// http only to the loopback host, the settings' time-out, and the answer
// body capped by its kind.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/http/CHttpRequestOperation.h"
#include "platform/http/CHttpSettings.h"

class CHttpOperationQueue {
 public:
  explicit CHttpOperationQueue(const CHttpSettings& settings);
  ~CHttpOperationQueue();  // cancels what is left, waits for the thread
  CHttpOperationQueue(const CHttpOperationQueue&) = delete;
  CHttpOperationQueue& operator=(const CHttpOperationQueue&) = delete;

  const CHttpSettings& Settings() const { return m_settings; }

  void AddOperation(std::shared_ptr<CHttpRequestOperation> op);
  void CancelAllOperations();
  // Blocks until every added operation has finished and its completion has
  // run (or was dropped with a stopped callback queue).
  void WaitUntilAllOperationsAreFinished();
  size_t OperationCount() const;

  // True when the URL is http or https and plain http goes to 127.0.0.1,
  // ::1 or localhost; otherwise fills the error.
  static bool IsURLAllowed(const std::string& url, CHttpError* error);

 struct Transfer;  // one running transfer, private to the queue's source

 private:
  void Run();
  void StartTransfer(std::shared_ptr<CHttpRequestOperation> op);
  void EndTransfer(Transfer* transfer, int curlCode);
  void Complete(const std::shared_ptr<CHttpRequestOperation>& op);
  void CompletionDone();

  CHttpSettings m_settings;
  void* m_multi = nullptr;  // CURLM*
  void* m_share = nullptr;  // CURLSH*, the cookie jar
  mutable std::mutex m_mutex;
  std::condition_variable m_doneCv;
  std::deque<std::shared_ptr<CHttpRequestOperation>> m_pending;
  std::vector<std::unique_ptr<Transfer>> m_active;  // transfer thread only
  size_t m_outstanding = 0;  // added, completion not yet run
  bool m_stop = false;
  bool m_cancelAll = false;
  std::thread m_thread;
};

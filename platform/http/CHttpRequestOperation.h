// CHttpRequestOperation.h - one request on its way: the request, the answer
// head and body once it has arrived, the checks of status and content type,
// and the success and failure blocks, run on the operation's callback queue.
//
// An operation goes once through start (OperationDidStart on the transfer
// thread, where a subclass may still change the request or cancel), transfer
// and completion. Nothing is retried.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/http/CHttpError.h"
#include "platform/http/CHttpRequest.h"
#include "platform/http/CHttpResponse.h"
#include "platform/http/CHttpSettings.h"

class CBTDispatchQueue;

class CHttpRequestOperation : public std::enable_shared_from_this<CHttpRequestOperation> {
 public:
  using Success = std::function<void(CHttpRequestOperation& op)>;
  using Failure = std::function<void(CHttpRequestOperation& op, const CHttpError& error)>;

  explicit CHttpRequestOperation(CHttpRequest request, EHttpBodyKind kind = kHttpBodyData);
  virtual ~CHttpRequestOperation();
  CHttpRequestOperation(const CHttpRequestOperation&) = delete;
  CHttpRequestOperation& operator=(const CHttpRequestOperation&) = delete;

  const CHttpRequest& Request() const { return m_request; }
  // Only before the operation is enqueued, or in OperationDidStart.
  CHttpRequest& MutableRequest() { return m_request; }
  EHttpBodyKind BodyKind() const { return m_kind; }

  // Valid once finished; an answer that never came has status 0.
  const CHttpResponse& Response() const { return m_response; }
  bool HasResponse() const { return m_response.StatusCode() != 0; }
  const std::vector<uint8_t>& ResponseData() const { return m_body; }
  std::string ResponseString() const { return std::string(m_body.begin(), m_body.end()); }

  void SetCompletionBlockWithSuccess(Success success, Failure failure);
  // The queue both blocks run on; without one they run on the transfer thread.
  void SetCallbackQueue(CBTDispatchQueue* queue) { m_callbackQueue = queue; }
  CBTDispatchQueue* CallbackQueue() const { return m_callbackQueue; }

  // Stops the transfer (or keeps it from starting); the failure block gets
  // the cancellation error unless another error was set.
  void Cancel() { m_cancelled.store(true); }
  bool IsCancelled() const { return m_cancelled.load(); }
  bool IsFinished() const { return m_finished.load(); }

  // The operation's error: one set by SetError, else the transfer's error,
  // else an unacceptable status, else (for a non-empty body) an unacceptable
  // content type; none on success.
  virtual std::optional<CHttpError> Error();

  // Status 200 to 299.
  virtual bool HasAcceptableStatusCode() const;
  // Null accepts any content type; otherwise the MIME type, lower-cased, must
  // be one of the set.
  virtual const std::set<std::string>* AcceptableContentTypes() const { return nullptr; }
  bool HasAcceptableContentType() const;

  // Guards the state a subclass computes once (encoding, decoding).
  std::recursive_mutex& Lock() const { return m_lock; }

  // ---- used by the operation queue ----
  // Runs on the transfer thread before the request is sent.
  virtual void OperationDidStart() {}
  // Records the outcome of the transfer; the operation is finished afterwards.
  void FinishTransfer(std::optional<CHttpError> transferError, CHttpResponse response, std::vector<uint8_t> body);
  // Runs the success or the failure block (on the callback queue).
  void DeliverCompletion();

 protected:
  void SetError(CHttpError error);

 private:
  CHttpRequest m_request;
  EHttpBodyKind m_kind;
  CHttpResponse m_response;
  std::vector<uint8_t> m_body;
  std::optional<CHttpError> m_transferError;
  std::optional<CHttpError> m_setError;
  Success m_success;
  Failure m_failure;
  CBTDispatchQueue* m_callbackQueue = nullptr;
  std::atomic<bool> m_cancelled{false};
  std::atomic<bool> m_finished{false};
  mutable std::recursive_mutex m_lock;
};

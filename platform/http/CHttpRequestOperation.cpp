/*
 * Holds the outcome of one request and decides whether it counts as success. The queue calls
 * FinishTransfer first and DeliverCompletion afterwards, which asks Error once and runs one of the
 * two blocks. m_lock guards the blocks, the errors and the recording of the outcome.
 */
#include "platform/http/CHttpRequestOperation.h"

#include <cstdio>

CHttpRequestOperation::CHttpRequestOperation(CHttpRequest request, EHttpBodyKind kind)
    : m_request(std::move(request)), m_kind(kind) {}

CHttpRequestOperation::~CHttpRequestOperation() = default;

void CHttpRequestOperation::SetCompletionBlockWithSuccess(Success success, Failure failure) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_success = std::move(success);
  m_failure = std::move(failure);
}

void CHttpRequestOperation::SetError(CHttpError error) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_setError = std::move(error);
}

bool CHttpRequestOperation::HasAcceptableStatusCode() const {
  const int32_t status = m_response.StatusCode();
  return status >= 200 && status <= 299;
}

bool CHttpRequestOperation::HasAcceptableContentType() const {
  const std::set<std::string>* types = AcceptableContentTypes();
  if (types == nullptr) return true;
  return types->count(HttpLowerCase(m_response.MIMEType())) != 0;
}

std::optional<CHttpError> CHttpRequestOperation::Error() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (m_setError) return m_setError;
  if (m_transferError) return m_transferError;
  // Before the transfer has finished the status is still 0, which would otherwise be reported as a
  // bad status.
  if (!m_finished.load()) return std::nullopt;
  if (!HasAcceptableStatusCode()) {
    CHttpError error(kHttpNetworkingErrorDomain, kHttpErrBadServerResponse);
    char text[96];
    snprintf(text, sizeof(text), "Expected status code in (200-299), got %d", static_cast<int>(m_response.StatusCode()));
    error.Set(kHttpErrLocalizedDescriptionKey, text);
    error.Set(kHttpErrRecoverySuggestionKey, ResponseString());
    error.Set(kHttpErrFailingURLKey, m_request.URL());
    return error;
  }
  // An empty body, as with a 204, needs no content type.
  if (!m_body.empty() && !HasAcceptableContentType()) {
    CHttpError error(kHttpNetworkingErrorDomain, kHttpErrCannotDecodeContentData);
    std::string expected;
    // The set cannot be null here under the base check, which accepts any type when there is none.
    // Two types are joined as "a, b".
    for (const std::string& type : *AcceptableContentTypes()) expected += (expected.empty() ? "" : ", ") + type;
    error.Set(kHttpErrLocalizedDescriptionKey,
              "Expected content type {(" + expected + ")}, got " + m_response.MIMEType());
    error.Set(kHttpErrRecoverySuggestionKey, ResponseString());
    error.Set(kHttpErrFailingURLKey, m_request.URL());
    return error;
  }
  return std::nullopt;
}

void CHttpRequestOperation::FinishTransfer(std::optional<CHttpError> transferError, CHttpResponse response,
                                           std::vector<uint8_t> body) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_transferError = std::move(transferError);
  m_response = std::move(response);
  m_body = std::move(body);
  // Set last, because IsFinished reads it without the lock: whoever sees true finds the outcome
  // already stored.
  m_finished.store(true);
}

void CHttpRequestOperation::DeliverCompletion() {
  Success success;
  Failure failure;
  {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The blocks are copied so they can run after the lock is released; a slow block then does not
    // hold up other users of m_lock.
    success = m_success;
    failure = m_failure;
  }
  const std::optional<CHttpError> error = Error();
  if (error) {
    // A missing block is skipped, so an error without a failure block passes silently and never
    // reaches the success block.
    if (failure) failure(*this, *error);
  } else if (success) {
    success(*this);
  }
}

// CHttpClient.h - the HTTP client: a base URL, default headers, request
// building (paths resolved against the base URL as relative references;
// the client adds no parameters of its own) and an operation queue.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/CHttpMultipartFormData.h"
#include "platform/http/CHttpOperationQueue.h"
#include "platform/http/CHttpRequest.h"
#include "platform/http/CHttpRequestOperation.h"
#include "platform/http/CHttpSettings.h"

class CHttpClient {
 public:
  CHttpClient(std::string baseURL, const CHttpSettings& settings);
  virtual ~CHttpClient();  // cancels what is queued and waits for it
  CHttpClient(const CHttpClient&) = delete;
  CHttpClient& operator=(const CHttpClient&) = delete;

  const std::string& BaseURL() const { return m_baseURL; }
  const CHttpSettings& Settings() const { return m_queue->Settings(); }

  // The absolute URL of a path under the base URL; empty when the two do not
  // make a URL (the request then fails as an unsupported URL).
  std::string URLForPath(const std::string& path) const;

  // Added to every request built from now on; an empty value removes it.
  void SetDefaultHeader(const std::string& header, const std::string& value);

  CHttpRequest RequestWithMethod(const std::string& method, const std::string& path) const;
  // A multipart/form-data request whose parts the block appends.
  CHttpRequest MultipartFormRequestWithMethod(const std::string& method, const std::string& path,
                                              const std::function<void(CHttpMultipartFormData&)>& block) const;

  void EnqueueHTTPRequestOperation(std::shared_ptr<CHttpRequestOperation> op);
  void CancelAllOperations();
  // Not on a callback queue of this client's operations.
  void WaitUntilAllOperationsAreFinished();
  CHttpOperationQueue& OperationQueue() { return *m_queue; }

 private:
  std::string m_baseURL;
  std::vector<std::pair<std::string, std::string>> m_defaultHeaders;
  std::unique_ptr<CHttpOperationQueue> m_queue;
};

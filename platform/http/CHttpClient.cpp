/*
 * Builds requests from a base URL and a list of default headers, and hands operations to a queue
 * it owns. Building a request doesn't send it: the caller wraps it in an operation and enqueues
 * that. Default headers are copied in at build time, so later changes don't reach requests already
 * built.
 */
#include "platform/http/CHttpClient.h"

#include <curl/curl.h>

CHttpClient::CHttpClient(std::string baseURL, const CHttpSettings& settings)
    : m_baseURL(std::move(baseURL)), m_queue(std::make_unique<CHttpOperationQueue>(settings)) {
  m_defaultHeaders.emplace_back("User-Agent", "kestrovane");
}

CHttpClient::~CHttpClient() {
  m_queue->CancelAllOperations();
  // The queue is destroyed here, while the other members still exist.
  m_queue.reset();
}

std::string CHttpClient::URLForPath(const std::string& path) const {
  if (m_baseURL.empty()) return std::string();
  CURLU* u = curl_url();
  std::string out;
  // The second set resolves path against the URL already in the handle. A base ending in "/api/"
  // with path "login" gives "/api/login"; a base ending in "/api" gives "/login".
  if (curl_url_set(u, CURLUPART_URL, m_baseURL.c_str(), 0) == CURLUE_OK &&
      curl_url_set(u, CURLUPART_URL, path.c_str(), 0) == CURLUE_OK) {
    char* full = nullptr;
    if (curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK) out = full;
    curl_free(full);
  }
  curl_url_cleanup(u);
  return out;
}

void CHttpClient::SetDefaultHeader(const std::string& header, const std::string& value) {
  for (auto it = m_defaultHeaders.begin(); it != m_defaultHeaders.end(); ++it) {
    if (HttpEqualsNoCase(it->first, header)) {
      if (value.empty()) {
        // Erasing invalidates the iterator, so the loop must not continue; the return below
        // ensures that.
        m_defaultHeaders.erase(it);
      } else {
        it->second = value;
      }
      return;
    }
  }
  if (!value.empty()) m_defaultHeaders.emplace_back(header, value);
}

CHttpRequest CHttpClient::RequestWithMethod(const std::string& method, const std::string& path) const {
  CHttpRequest request(method, URLForPath(path));
  for (const auto& h : m_defaultHeaders) request.SetValueForHTTPHeaderField(h.second, h.first);
  return request;
}

CHttpRequest CHttpClient::MultipartFormRequestWithMethod(const std::string& method, const std::string& path,
                                                         const std::function<void(CHttpMultipartFormData&)>& block) const {
  CHttpRequest request = RequestWithMethod(method, path);
  CHttpMultipartFormData form;
  if (block) block(form);
  // Header and body must come from the same form, because both carry its random boundary.
  request.SetValueForHTTPHeaderField(form.ContentType(), "Content-Type");
  request.SetHTTPBody(form.Body());
  return request;
}

void CHttpClient::EnqueueHTTPRequestOperation(std::shared_ptr<CHttpRequestOperation> op) {
  m_queue->AddOperation(std::move(op));
}

void CHttpClient::CancelAllOperations() { m_queue->CancelAllOperations(); }

void CHttpClient::WaitUntilAllOperationsAreFinished() { m_queue->WaitUntilAllOperationsAreFinished(); }

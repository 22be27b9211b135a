// ARHTTPClient.h - the typed REST caller: every call names a path under the
// base URL, a method, an optional body and the class of the expected result;
// every success and failure block runs on the client's own serial queue
// "ARHttpClient", one at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/cloud/ARJSONRequestOperation.h"
#include "platform/bluetooth/CBTDispatchQueue.h"
#include "platform/http/CHttpClient.h"

class ARHTTPClient : public CHttpClient {
 public:
  using Success = ARJSONRequestOperation::Success;
  using Failure = ARJSONRequestOperation::Failure;
  using BodyBlock = std::function<void(CHttpMultipartFormData& formData)>;
  using RawSuccess = std::function<void(const CHttpRequest& request, const CHttpResponse& response,
                                        const std::vector<uint8_t>& body)>;
  using RawFailure = std::function<void(const CHttpRequest& request, const CHttpResponse& response,
                                        const ARError& error)>;

  explicit ARHTTPClient(std::string baseURL, const CHttpSettings& settings = CHttpSettings());
  // Cancels what is queued and waits until every block has run or was
  // dropped. Not on the client's own queue.
  ~ARHTTPClient() override;

  CBTDispatchQueue* MyQueue() { return m_myQueue.get(); }

  // A JSON call: the body is encoded when the request starts.
  void HttpPath(const std::string& path, const std::string& method, ARJSONBody object, const ARJSONClass* itemClass,
                const ARJSONClass* resultOrItemClass, Success success, Failure failure);
  // A multipart call whose parts the block appends.
  void HttpPath(const std::string& path, const std::string& method, const BodyBlock& block,
                const ARJSONClass* resultOrItemClass, Success success, Failure failure);

  void GetPath(const std::string& path, const ARJSONClass* resultOrItemClass, Success success, Failure failure);
  void PostPath(const std::string& path, ARJSONBody object, const ARJSONClass* itemClass,
                const ARJSONClass* resultOrItemClass, Success success, Failure failure);
  void PutPath(const std::string& path, ARJSONBody object, const ARJSONClass* itemClass,
               const ARJSONClass* resultOrItemClass, Success success, Failure failure);
  void DeletePath(const std::string& path, const ARJSONClass* resultOrItemClass, Success success, Failure failure);
  void PostPath(const std::string& path, const BodyBlock& block, const ARJSONClass* resultOrItemClass,
                Success success, Failure failure);
  void PutPath(const std::string& path, const BodyBlock& block, const ARJSONClass* resultOrItemClass, Success success,
               Failure failure);
  // A raw GET: the body bytes as they came (capped as a download).
  void GetPath(const std::string& path, RawSuccess success, RawFailure failure);

 private:
  std::unique_ptr<CBTDispatchQueue> m_myQueue;
};

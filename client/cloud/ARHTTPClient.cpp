/*
 * Turns typed REST calls into request operations and queues them. The verb methods funnel into two
 * HttpPath overloads, one for JSON bodies and one for multipart bodies, and each makes an
 * operation, gives it the client's serial callback queue and enqueues it. The raw GET follows the
 * same steps with a plain operation and hands over undecoded bytes. All operations share that one
 * queue, so it has to outlive them.
 */
#include "client/cloud/ARHTTPClient.h"

ARHTTPClient::ARHTTPClient(std::string baseURL, const CHttpSettings& settings)
    : CHttpClient(std::move(baseURL), settings), m_myQueue(std::make_unique<CBTDispatchQueue>("ARHttpClient")) {}

// The waiting has to happen here: the members of this class are destroyed before the base class
// destructor runs, so a wait in the base would come after the queue is gone.
ARHTTPClient::~ARHTTPClient() {
  // The transfer thread must not hand a completion to the queue once it is
  // gone: finish every operation first.
  CancelAllOperations();
  WaitUntilAllOperationsAreFinished();
  m_myQueue.reset();
}

void ARHTTPClient::HttpPath(const std::string& path, const std::string& method, ARJSONBody object,
                            const ARJSONClass* itemClass, const ARJSONClass* resultOrItemClass, Success success,
                            Failure failure) {
  // The operation is made on the calling thread, inside this call, which is where it picks up the
  // expectation of a surrounding ARJSONExpectScope. Making it later or on another thread would
  // miss that scope.
  auto op = ARJSONRequestOperation::JSONRequestOperationWithRequest(RequestWithMethod(method, path), std::move(object),
                                                                    itemClass, resultOrItemClass, std::move(success),
                                                                    std::move(failure));
  // Set before enqueuing, because an enqueued operation may start and finish on another thread at
  // once.
  op->SetCallbackQueue(m_myQueue.get());
  EnqueueHTTPRequestOperation(op);
}

void ARHTTPClient::HttpPath(const std::string& path, const std::string& method, const BodyBlock& block,
                            const ARJSONClass* resultOrItemClass, Success success, Failure failure) {
  // The form parts are the body here, so the JSON body is none and there is no item class for it.
  auto op = ARJSONRequestOperation::JSONRequestOperationWithRequest(
      MultipartFormRequestWithMethod(method, path, block), ARJSONBody(), nullptr, resultOrItemClass,
      std::move(success), std::move(failure));
  op->SetCallbackQueue(m_myQueue.get());
  EnqueueHTTPRequestOperation(op);
}

void ARHTTPClient::GetPath(const std::string& path, const ARJSONClass* resultOrItemClass, Success success,
                           Failure failure) {
  HttpPath(path, "GET", ARJSONBody(), nullptr, resultOrItemClass, std::move(success), std::move(failure));
}

void ARHTTPClient::PostPath(const std::string& path, ARJSONBody object, const ARJSONClass* itemClass,
                            const ARJSONClass* resultOrItemClass, Success success, Failure failure) {
  HttpPath(path, "POST", std::move(object), itemClass, resultOrItemClass, std::move(success), std::move(failure));
}

void ARHTTPClient::PutPath(const std::string& path, ARJSONBody object, const ARJSONClass* itemClass,
                           const ARJSONClass* resultOrItemClass, Success success, Failure failure) {
  HttpPath(path, "PUT", std::move(object), itemClass, resultOrItemClass, std::move(success), std::move(failure));
}

void ARHTTPClient::DeletePath(const std::string& path, const ARJSONClass* resultOrItemClass, Success success,
                              Failure failure) {
  HttpPath(path, "DELETE", ARJSONBody(), nullptr, resultOrItemClass, std::move(success), std::move(failure));
}

void ARHTTPClient::PostPath(const std::string& path, const BodyBlock& block, const ARJSONClass* resultOrItemClass,
                            Success success, Failure failure) {
  HttpPath(path, "POST", block, resultOrItemClass, std::move(success), std::move(failure));
}

void ARHTTPClient::PutPath(const std::string& path, const BodyBlock& block, const ARJSONClass* resultOrItemClass,
                           Success success, Failure failure) {
  HttpPath(path, "PUT", block, resultOrItemClass, std::move(success), std::move(failure));
}

void ARHTTPClient::GetPath(const std::string& path, RawSuccess success, RawFailure failure) {
  auto op = std::make_shared<CHttpRequestOperation>(RequestWithMethod("GET", path), kHttpBodyData);
  // The blocks are captured by value because they run after this call has returned. They use the
  // operation passed in as self; capturing op instead would make it own itself and stay alive. An
  // empty callback is skipped.
  op->SetCompletionBlockWithSuccess(
      [success](CHttpRequestOperation& self) {
        if (success) success(self.Request(), self.Response(), self.ResponseData());
      },
      [failure](CHttpRequestOperation& self, const CHttpError& error) {
        if (failure) failure(self.Request(), self.Response(), error);
      });
  op->SetCallbackQueue(m_myQueue.get());
  EnqueueHTTPRequestOperation(op);
}

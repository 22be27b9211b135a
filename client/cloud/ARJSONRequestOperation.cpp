/*
 * Ties the JSON codec to the life of an HTTP call. The body is encoded when the operation starts;
 * the answer is decoded on first demand after it finishes, and the result or error is kept for
 * later calls. Asking for the error also triggers that decoding, so a bad answer shows up as a
 * failed call. Both steps and the cached state are guarded by the operation's recursive lock.
 */
#include "client/cloud/ARJSONRequestOperation.h"

#include "client/cloud/ARJSONHelper.h"

std::shared_ptr<ARJSONRequestOperation> ARJSONRequestOperation::JSONRequestOperationWithRequest(
    CHttpRequest request, ARJSONBody object, const ARJSONClass* itemClass, const ARJSONClass* resultOrItemClass,
    Success success, Failure failure) {
  auto op = std::make_shared<ARJSONRequestOperation>(std::move(request), std::move(object), itemClass,
                                                     resultOrItemClass);
  // The blocks receive the operation as an argument instead of capturing op; a captured shared_ptr
  // would make the operation keep itself alive.
  op->SetCompletionBlockWithSuccess(
      [success](CHttpRequestOperation& base) {
        auto& self = static_cast<ARJSONRequestOperation&>(base);
        if (success) success(self.Request(), self.Response(), self.ResponseJSON());
      },
      [failure](CHttpRequestOperation& base, const CHttpError& error) {
        auto& self = static_cast<ARJSONRequestOperation&>(base);
        if (failure) failure(self.Request(), self.Response(), error, self.ErrorJSON());
      });
  return op;
}

ARJSONRequestOperation::ARJSONRequestOperation(CHttpRequest request, ARJSONBody object, const ARJSONClass* itemClass,
                                               const ARJSONClass* resultOrItemClass)
    : CHttpRequestOperation(std::move(request), kHttpBodyJSON),
      m_object(std::move(object)),
      m_itemClass(itemClass),
      m_resultClass(resultOrItemClass) {
  // Copied here, so the scope may end before the answer arrives. Without a scope, a result class
  // means one object, and a top-level array is then refused.
  if (const ARJSONExpect* expect = ARJSONExpectScope::Current()) {
    m_expect = *expect;
  } else if (resultOrItemClass != nullptr) {
    m_expect = ARJSONExpect::Object();
  }
}

const std::set<std::string>& ARJSONRequestOperation::AcceptableContentTypesSet() {
  static const std::set<std::string> types = {"application/json", "text/json", "text/javascript",
                                              "application/jsonex", "text/jsonex"};
  return types;
}

void ARJSONRequestOperation::OperationDidStart() {
  if (m_object.IsNone()) return;  // default headers, no body
  std::lock_guard<std::recursive_mutex> lock(Lock());
  std::string mimeType;
  ARError error;
  std::optional<std::vector<uint8_t>> body = ARJSONHelper::DataWithJSONObject(m_object, m_itemClass, 0, &mimeType, &error);
  if (!body) {
    Cancel();
    SetError(error);
    return;
  }
  CHttpRequest& request = MutableRequest();
  // Accept follows the result class while Content-Type follows what the encoder chose, so a plain
  // JSON body can still ask for a jsonex answer.
  request.SetValueForHTTPHeaderField(
      m_resultClass != nullptr && m_resultClass->binaryData ? kARMIMETypeJSONEx : kARMIMETypeJSON, "Accept");
  request.SetValueForHTTPHeaderField(mimeType + "; charset=utf-8", "Content-Type");
  request.SetHTTPBody(std::move(*body));
}

const ARJSONResult& ARJSONRequestOperation::ResponseJSON() {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  if (m_decoded) return m_responseJSON;
  // Asking too early leaves m_decoded false, so a later call still decodes.
  if (!IsFinished()) return m_responseJSON;
  // Set before the work, so a skipped or failed attempt is not repeated. The check below uses
  // BaseError because Error calls back into this method.
  m_decoded = true;
  // A call that already failed (connection, status, content type) is not
  // decoded: its own error, with the body text, is what the caller gets.
  if (ResponseData().empty() || m_JSONError || BaseError()) return m_responseJSON;
  ARError error;
  const std::vector<uint8_t>& body = ResponseData();
  ARJSONResult result = ARJSONHelper::JSONObjectWithData(body.data(), body.size(), m_resultClass,
                                                         kARJSONReadingAllowFragments, Response().MIMEType(), m_expect,
                                                         &error);
  if (!error.Domain().empty()) {
    m_JSONError = error;
    m_responseJSON = ARJSONResult::FromText(ResponseString());
  } else {
    m_responseJSON = std::move(result);
  }
  return m_responseJSON;
}

const nlohmann::json& ARJSONRequestOperation::ErrorJSON() {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  if (m_errorParsed || !IsFinished()) return m_errorJSON;
  // Parsed at most once, whatever the content type says; the local value keeps m_errorJSON null
  // when parsing fails.
  m_errorParsed = true;
  const std::vector<uint8_t>& body = ResponseData();
  if (body.empty()) return m_errorJSON;
  nlohmann::json parsed;
  ARError error;
  // A body that is not JSON gives no error body; the call's error, already
  // handed to the failure block, stays what it is.
  if (ARJSONHelper::ParseJSON(body.data(), body.size(), kARJSONReadingAllowFragments, &parsed, &error)) {
    m_errorJSON = std::move(parsed);
  }
  return m_errorJSON;
}

// Does not decode by itself: empty until ResponseJSON or Error has run on the finished call.
std::optional<ARError> ARJSONRequestOperation::JSONError() {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  return m_JSONError;
}

std::optional<ARError> ARJSONRequestOperation::Error() {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  if (std::optional<ARError> base = BaseError()) return base;
  // Called for its side effect of filling m_JSONError; it takes the lock again, which works only
  // because the mutex is recursive.
  ResponseJSON();
  return m_JSONError;
}

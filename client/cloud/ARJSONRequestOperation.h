// ARJSONRequestOperation.h - the request operation of a JSON call: it
// encodes its body just before the request starts (jsonex for models that
// carry bytes), checks the answer, and decodes it into models once.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "client/cloud/ARError.h"
#include "client/cloud/ARJSONBody.h"
#include "client/cloud/ARJSONBudget.h"
#include "client/cloud/ARJSONClass.h"
#include "client/cloud/ARJSONResult.h"
#include "platform/http/CHttpRequestOperation.h"

class ARJSONRequestOperation : public CHttpRequestOperation {
 public:
  using Success = std::function<void(const CHttpRequest& request, const CHttpResponse& response,
                                     const ARJSONResult& result)>;
  // errorJSON is the failed answer's body parsed as JSON (null when it is none).
  using Failure = std::function<void(const CHttpRequest& request, const CHttpResponse& response, const ARError& error,
                                     const nlohmann::json& errorJSON)>;

  static std::shared_ptr<ARJSONRequestOperation> JSONRequestOperationWithRequest(
      CHttpRequest request, ARJSONBody object, const ARJSONClass* itemClass, const ARJSONClass* resultOrItemClass,
      Success success, Failure failure);

  ARJSONRequestOperation(CHttpRequest request, ARJSONBody object, const ARJSONClass* itemClass,
                         const ARJSONClass* resultOrItemClass);

  const ARJSONBody& Object() const { return m_object; }
  const ARJSONClass* JSONItemClass() const { return m_itemClass; }
  const ARJSONClass* JSONResultOrItemClass() const { return m_resultClass; }

  // "application/json", "text/json", "text/javascript", "application/jsonex", "text/jsonex".
  static const std::set<std::string>& AcceptableContentTypesSet();
  const std::set<std::string>* AcceptableContentTypes() const override { return &AcceptableContentTypesSet(); }

  void OperationDidStart() override;

  // The decoded answer, computed once: none for an empty body or a failed
  // call; the body as text when decoding failed (the error then reports it).
  const ARJSONResult& ResponseJSON();
  // The body of a finished call parsed as plain JSON, computed once.
  const nlohmann::json& ErrorJSON();
  // The decoding error, when there was one.
  std::optional<ARError> JSONError();

  // The encoding error, else the HTTP client's error, else the decoding error.
  std::optional<ARError> Error() override;

 private:
  std::optional<ARError> BaseError() { return CHttpRequestOperation::Error(); }

  ARJSONBody m_object;
  const ARJSONClass* m_itemClass;
  const ARJSONClass* m_resultClass;
  // What the answer must look like: the ARJSONExpectScope in force when the
  // operation was made, else one object when a result class is given.
  ARJSONExpect m_expect;
  bool m_decoded = false;
  ARJSONResult m_responseJSON;
  std::optional<ARError> m_JSONError;
  bool m_errorParsed = false;
  nlohmann::json m_errorJSON;
};

// CCloudSimReply.h - the answer a resource of the simulated cloud service
// gives, with the forms the client expects: JSON, jsonex (our own writer,
// apart from the client's), an empty success, and the service's failure
// form (a status with the failure text as a JSON string, which the client
// reads out of the error's body text).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

class CCloudSimReply {
 public:
  int status = 200;
  std::string contentType;  // empty with an empty body
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;

  void JSON(const nlohmann::json& value, int statusCode = 200);
  // A jsonex frame of the document and its parts (none: the null part).
  void Jsonex(const nlohmann::json& value, const std::vector<std::optional<std::string>>& parts, int statusCode = 200);
  void Empty(int statusCode = 200);
  void Fail(int statusCode, const std::string& text);
  void Raw(int statusCode, const std::string& type, std::string bytes);
  void SetHeader(const std::string& name, const std::string& value) { headers.emplace_back(name, value); }

  // The frame writer and reader of the simulator. Reading checks every
  // length; false for a frame that runs past the end.
  static std::string JsonexFrame(const std::string& json, const std::vector<std::optional<std::string>>& parts);
  static bool ReadJsonex(const std::string& body, std::string* json, std::vector<std::optional<std::string>>* parts);
};

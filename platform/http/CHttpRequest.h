// CHttpRequest.h - one HTTP request: method, absolute URL, headers (names
// compared without case, kept in the order they were set) and body bytes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CHttpRequest {
 public:
  CHttpRequest() = default;
  CHttpRequest(std::string method, std::string url) : m_method(std::move(method)), m_url(std::move(url)) {}

  const std::string& Method() const { return m_method; }
  void SetMethod(std::string method) { m_method = std::move(method); }
  const std::string& URL() const { return m_url; }
  void SetURL(std::string url) { m_url = std::move(url); }

  // Sets or replaces a header; an empty value removes it.
  void SetValueForHTTPHeaderField(const std::string& value, const std::string& field);
  // Null when absent.
  const std::string* ValueForHTTPHeaderField(const std::string& field) const;
  const std::vector<std::pair<std::string, std::string>>& AllHTTPHeaderFields() const { return m_headers; }

  const std::vector<uint8_t>& HTTPBody() const { return m_body; }
  void SetHTTPBody(std::vector<uint8_t> body) { m_body = std::move(body); }

 private:
  std::string m_method = "GET";
  std::string m_url;
  std::vector<std::pair<std::string, std::string>> m_headers;
  std::vector<uint8_t> m_body;
};

// Case-free comparison of ASCII header names and MIME types.
bool HttpEqualsNoCase(const std::string& a, const std::string& b);
std::string HttpLowerCase(std::string text);

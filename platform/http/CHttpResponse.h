// CHttpResponse.h - the head of an answer: status, headers as received, and
// the MIME type and charset split out of its Content-Type.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CHttpResponse {
 public:
  int32_t StatusCode() const { return m_status; }
  void SetStatusCode(int32_t status) { m_status = status; }
  const std::string& URL() const { return m_url; }
  void SetURL(std::string url) { m_url = std::move(url); }

  // A header line as received ("Name: value"); a status line starts over.
  void AddHeaderLine(const std::string& line);
  // The last value of a header, case-free name; null when absent.
  const std::string* ValueForHeader(const std::string& name) const;
  const std::vector<std::pair<std::string, std::string>>& AllHeaderFields() const { return m_headers; }

  // The Content-Type without its parameters, trimmed ("" when absent).
  std::string MIMEType() const;
  // The charset parameter of the Content-Type ("" when absent).
  std::string TextEncodingName() const;

 private:
  int32_t m_status = 0;
  std::string m_url;
  std::vector<std::pair<std::string, std::string>> m_headers;
};

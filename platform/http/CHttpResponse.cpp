/*
 * Collects header lines into a list and reads the MIME type and charset out of Content-Type on
 * demand. The status is not parsed from the status line; it is set separately.
 */
#include "platform/http/CHttpResponse.h"

#include "platform/http/CHttpRequest.h"

namespace {
std::string Trim(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r' || text[b] == '\n')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' || text[e - 1] == '\n')) --e;
  return text.substr(b, e - b);
}
}  // namespace

void CHttpResponse::AddHeaderLine(const std::string& line) {
  // rfind from position 0 can match only at the start of the line, so this is a prefix test.
  if (line.rfind("HTTP/", 0) == 0) {
    m_headers.clear();  // a new answer head (after 100 Continue, for example)
    return;
  }
  const size_t colon = line.find(':');
  // Lines without a colon or without a name are dropped. The split is at the first colon, so a
  // value may contain more of them.
  if (colon == std::string::npos || colon == 0) return;
  m_headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
}

const std::string* CHttpResponse::ValueForHeader(const std::string& name) const {
  const std::string* found = nullptr;
  for (const auto& h : m_headers) {
    // Does not stop at a match, so the last of several equal names wins.
    if (HttpEqualsNoCase(h.first, name)) found = &h.second;
  }
  return found;
}

std::string CHttpResponse::MIMEType() const {
  const std::string* type = ValueForHeader("Content-Type");
  if (type == nullptr) return std::string();
  // Without a semicolon find gives npos and the whole value is taken.
  return Trim(type->substr(0, type->find(';')));
}

std::string CHttpResponse::TextEncodingName() const {
  const std::string* type = ValueForHeader("Content-Type");
  if (type == nullptr) return std::string();
  size_t pos = type->find(';');
  while (pos != std::string::npos) {
    const size_t next = type->find(';', pos + 1);
    // For text/html; charset="utf-8" the semicolon is at 9 and next is npos, so param is
    // charset="utf-8", eq is 7 and the result, unquoted, is utf-8.
    const std::string param = Trim(type->substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1));
    const size_t eq = param.find('=');
    if (eq != std::string::npos && HttpEqualsNoCase(Trim(param.substr(0, eq)), "charset")) {
      std::string value = Trim(param.substr(eq + 1));
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      return value;
    }
    pos = next;
  }
  return std::string();
}

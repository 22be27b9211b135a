/*
 * Edits and searches a request's header list and supplies the ASCII case folding used for it. Set
 * and get both match names through HttpEqualsNoCase, so spellings that differ only in case are one
 * header.
 */
#include "platform/http/CHttpRequest.h"

#include <algorithm>

bool HttpEqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Folds A to Z only, whatever the locale; other bytes must match exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string HttpLowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

void CHttpRequest::SetValueForHTTPHeaderField(const std::string& value, const std::string& field) {
  auto it = std::find_if(m_headers.begin(), m_headers.end(),
                         [&](const auto& h) { return HttpEqualsNoCase(h.first, field); });
  if (value.empty()) {
    if (it != m_headers.end()) m_headers.erase(it);
    return;
  }
  // A line break in a header would let one value smuggle in another header.
  std::string clean = value;
  for (char& c : clean) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  if (it != m_headers.end()) {
    // Replacing keeps the header's position and the spelling of its name from when it was first
    // set.
    it->second = std::move(clean);
  } else {
    m_headers.emplace_back(field, std::move(clean));
  }
}

const std::string* CHttpRequest::ValueForHTTPHeaderField(const std::string& field) const {
  for (const auto& h : m_headers) {
    // The pointer leads into m_headers, so a later set or removal can invalidate it.
    if (HttpEqualsNoCase(h.first, field)) return &h.second;
  }
  return nullptr;
}

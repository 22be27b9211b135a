/*
 * Assembles a multipart/form-data body in memory. Each append adds a delimiter, a head and the
 * data to m_parts, and Body adds the closing delimiter to a copy. ContentType must be sent with
 * the body, since it tells the receiver which boundary to split on.
 */
#include "platform/http/CHttpMultipartFormData.h"

#include <cstdio>
#include <random>

namespace {
// Drops the characters instead of escaping them, so a"b becomes ab.
std::string HeadSafe(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\r' || c == '\n' || c == '\\') continue;
    out.push_back(c);
  }
  return out;
}
}  // namespace

CHttpMultipartFormData::CHttpMultipartFormData() {
  std::random_device rd;
  char buf[64];
  // Two random values of 8 hex digits each; with the 9-character prefix that makes 25 characters.
  snprintf(buf, sizeof(buf), "Boundary+%08X%08X", rd(), rd());
  m_boundary = buf;
}

void CHttpMultipartFormData::AppendHead(const std::string& head) {
  // head already ends its last line with a line break, so the one added here forms the blank line
  // that separates head from data.
  const std::string open = "--" + m_boundary + "\r\n" + head + "\r\n";
  m_parts.insert(m_parts.end(), open.begin(), open.end());
}

void CHttpMultipartFormData::AppendPartWithFileData(const std::vector<uint8_t>& data, const std::string& name,
                                                    const std::string& fileName, const std::string& mimeType) {
  AppendHead("Content-Disposition: form-data; name=\"" + HeadSafe(name) + "\"; filename=\"" + HeadSafe(fileName) +
             "\"\r\nContent-Type: " + HeadSafe(mimeType) + "\r\n");
  m_parts.insert(m_parts.end(), data.begin(), data.end());
  m_parts.push_back('\r');
  m_parts.push_back('\n');
}

void CHttpMultipartFormData::AppendPartWithFormData(const std::vector<uint8_t>& data, const std::string& name) {
  AppendHead("Content-Disposition: form-data; name=\"" + HeadSafe(name) + "\"\r\n");
  m_parts.insert(m_parts.end(), data.begin(), data.end());
  m_parts.push_back('\r');
  m_parts.push_back('\n');
}

std::string CHttpMultipartFormData::ContentType() const { return "multipart/form-data; boundary=" + m_boundary; }

std::vector<uint8_t> CHttpMultipartFormData::Body() const {
  // Working on a copy leaves m_parts open, so parts can still be appended after a call.
  std::vector<uint8_t> body = m_parts;
  const std::string close = "--" + m_boundary + "--\r\n";
  body.insert(body.end(), close.begin(), close.end());
  return body;
}

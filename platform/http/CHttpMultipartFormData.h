// CHttpMultipartFormData.h - builds a multipart/form-data body. The boundary
// is random per body; names, file names and types lose any quote or line
// break, so that no part can forge the head of another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CHttpMultipartFormData {
 public:
  CHttpMultipartFormData();

  void AppendPartWithFileData(const std::vector<uint8_t>& data, const std::string& name,
                              const std::string& fileName, const std::string& mimeType);
  void AppendPartWithFormData(const std::vector<uint8_t>& data, const std::string& name);

  const std::string& Boundary() const { return m_boundary; }
  // "multipart/form-data; boundary=..."
  std::string ContentType() const;
  // The whole body with its closing boundary.
  std::vector<uint8_t> Body() const;

 private:
  void AppendHead(const std::string& head);
  std::string m_boundary;
  std::vector<uint8_t> m_parts;
};

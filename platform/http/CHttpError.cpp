/*
 * Keeps an error's user information as an ordered list searched from the front; Set is the sole
 * way in, so a key appears at most once.
 */
#include "platform/http/CHttpError.h"

void CHttpError::Set(const std::string& key, std::string value) {
  for (auto& entry : m_userInfo) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  m_userInfo.emplace_back(key, std::move(value));
}

const std::string* CHttpError::Find(const std::string& key) const {
  for (const auto& entry : m_userInfo) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

std::string CHttpError::Description() const {
  // An entry that is present but empty still wins over the later choices.
  if (const std::string* text = Find(kHttpErrLocalizedDescriptionKey)) return *text;
  if (const std::string* text = Find(kHttpErrFailureReasonKey)) return *text;
  return m_domain + " " + std::to_string(m_code);
}

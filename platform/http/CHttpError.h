// CHttpError.h - an error as the platform reports it: a domain, a code and
// user information whose entries keep their order (callers scan the texts in
// order, for example to map a service's failure text to a result code).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Keys of the user information.
inline constexpr const char* kHttpErrLocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr const char* kHttpErrFailureReasonKey = "NSLocalizedFailureReason";
inline constexpr const char* kHttpErrRecoverySuggestionKey = "NSLocalizedRecoverySuggestion";
inline constexpr const char* kHttpErrFailingURLKey = "NSErrorFailingURLKey";

// Domains and codes of the transfer layer.
inline constexpr const char* kHttpURLErrorDomain = "NSURLErrorDomain";
inline constexpr const char* kHttpNetworkingErrorDomain = "AFNetworkingErrorDomain";
enum : int64_t {
  kHttpErrCancelled = -999,
  kHttpErrBadURL = -1000,
  kHttpErrTimedOut = -1001,
  kHttpErrUnsupportedURL = -1002,
  kHttpErrCannotFindHost = -1003,
  kHttpErrCannotConnectToHost = -1004,
  kHttpErrNetworkConnectionLost = -1005,
  kHttpErrNotConnectedToInternet = -1009,
  kHttpErrBadServerResponse = -1011,
  kHttpErrCannotDecodeContentData = -1016,
  kHttpErrSecureConnectionRequired = -1022,
  kHttpErrDataLengthExceedsMaximum = -1103,
  kHttpErrSecureConnectionFailed = -1200,
  kHttpErrServerCertificateUntrusted = -1202,
};

// The platform's description of a connection that cannot be made.
inline constexpr const char* kHttpOfflineText = "似乎已断开与互联网的连接。";

class CHttpError {
 public:
  CHttpError() = default;
  CHttpError(std::string domain, int64_t code) : m_domain(std::move(domain)), m_code(code) {}

  const std::string& Domain() const { return m_domain; }
  int64_t Code() const { return m_code; }
  const std::vector<std::pair<std::string, std::string>>& UserInfo() const { return m_userInfo; }

  // Replaces the value of an existing key in place, else appends the entry.
  void Set(const std::string& key, std::string value);
  // Null when the key is absent.
  const std::string* Find(const std::string& key) const;
  // The localized description, else the failure reason, else "<domain> <code>".
  std::string Description() const;

 private:
  std::string m_domain;
  int64_t m_code = 0;
  std::vector<std::pair<std::string, std::string>> m_userInfo;
};

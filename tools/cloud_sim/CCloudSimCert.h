// CCloudSimCert.h - test certificates made on the spot: a certificate
// authority of our own and a server certificate it signs for the given
// hosts (IP addresses and DNS names as subject alternative names). Nothing
// here is ever a real certificate; the files live in the caller's folder.
#pragma once

#include <string>
#include <vector>

struct CCloudSimCertFiles {
  std::string caFile;    // the authority's certificate, PEM: what a client trusts
  std::string certFile;  // the server's certificate, PEM
  std::string keyFile;   // the server's private key, PEM
};

class CCloudSimCert {
 public:
  CCloudSimCert() = delete;
  // Writes <prefix>ca.pem, <prefix>server.pem and <prefix>server.key into
  // folder; valid from an hour ago for two days (real time: TLS checks it).
  static bool MakeTestCertificates(const std::string& folder, const std::string& prefix,
                                   const std::vector<std::string>& hosts, CCloudSimCertFiles* files);
};

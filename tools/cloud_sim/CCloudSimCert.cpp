/*
 * Builds a throwaway certificate chain in memory with OpenSSL and writes it as PEM: a self-signed
 * authority, then a server certificate signed with the authority's key. MakeTestCertificates
 * drives the helpers in a fixed order: names and extensions go in before X509_sign, because the
 * signature covers them, and files are written only once both certificates are signed. The
 * authority's private key is never written, so nothing more can be signed with it after the call
 * returns.
 */
#include "tools/cloud_sim/CCloudSimCert.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace {
using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

KeyPtr NewKey() { return KeyPtr(EVP_EC_gen("P-256"), EVP_PKEY_free); }

// The context carries issuer and cert because some values are computed from them: "hash" digests
// the subject's public key, so NewCert must have set that key first. X509_add_ext stores a copy,
// so ext is freed whether or not adding it worked.
bool AddExt(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (ext == nullptr) return false;
  const bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

CertPtr NewCert(EVP_PKEY* key, const char* commonName, long serial) {
  CertPtr cert(X509_new(), X509_free);
  // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2 * 86400);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("kestrovane test"), -1,
                             -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  return cert;
}

// Writes the certificate when cert is given, otherwise the key, without encryption. fclose stands
// first in the return so that the file is closed even after a failed write, and an error while
// flushing also counts as failure.
bool WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = cert != nullptr ? PEM_write_X509(f, cert) == 1
                                  : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  return fclose(f) == 0 && ok;
}

bool IsIPAddress(const std::string& host) {
  if (host.find(':') != std::string::npos) return true;
  for (char c : host) {
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
  }
  return !host.empty();
}
}  // namespace

bool CCloudSimCert::MakeTestCertificates(const std::string& folder, const std::string& prefix,
                                         const std::vector<std::string>& hosts, CCloudSimCertFiles* files) {
  KeyPtr caKey = NewKey();
  KeyPtr serverKey = NewKey();
  if (!caKey || !serverKey) return false;

  CertPtr ca = NewCert(caKey.get(), "kestrovane test authority", 1);
  X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
  if (!AddExt(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE") ||
      !AddExt(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign") ||
      !AddExt(ca.get(), ca.get(), NID_subject_key_identifier, "hash") ||
      X509_sign(ca.get(), caKey.get(), EVP_sha256()) == 0) {
    return false;
  }

  CertPtr server = NewCert(serverKey.get(), hosts.empty() ? "localhost" : hosts[0].c_str(), 2);
  X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
  std::string san;
  for (const std::string& host : hosts) {
    if (!san.empty()) san += ",";
    san += (IsIPAddress(host) ? "IP:" : "DNS:") + host;
  }
  if (!AddExt(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE") ||
      !AddExt(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment") ||
      !AddExt(server.get(), ca.get(), NID_ext_key_usage, "serverAuth") ||
      (!san.empty() && !AddExt(server.get(), ca.get(), NID_subject_alt_name, san)) ||
      X509_sign(server.get(), caKey.get(), EVP_sha256()) == 0) {
    return false;
  }

  CCloudSimCertFiles out;
  const std::string base = folder + "/" + prefix;
  out.caFile = base + "ca.pem";
  out.certFile = base + "server.pem";
  out.keyFile = base + "server.key";
  if (!WritePem(out.caFile, ca.get(), nullptr) || !WritePem(out.certFile, server.get(), nullptr) ||
      !WritePem(out.keyFile, nullptr, serverKey.get())) {
    return false;
  }
  // The caller's struct is filled only after all three files were written; files may be null.
  if (files) *files = out;
  return true;
}

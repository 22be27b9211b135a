#pragma once
// Remembered passwords on disk. The stored record keeps its 64-byte password
// field, but never the password itself: the field holds the password sealed
// with the per-install key of the key store (platform/keystore), bound to the
// account name, or, when the sealed form does not fit, stays zero while the
// sealed password sits in the key store under a secret name of the record.
//
// Field forms (bytes):
//   all zero                     no password in the field; look in the key store
//   0x00 0x00 'K' 'V' 1 len blob  sealed in the field: len plain bytes (at most
//                                 kFieldPlainMax), blob = len + 28 bytes
//   first unit not zero          a plain password of an older version (read
//                                 once, then rewritten in a protected form)
#include <cstdint>

class CKeyStore;

constexpr int kOLStoFieldBytes = 64;
constexpr int kOLStoFieldPlainMax = 30;  // 15 UTF-16 units

// The key-store name of a record's password: "pw.<index>.<sha-256 of the
// 128-byte name field>". out needs 96 bytes. 0; -4 bad argument.
int OLStoPasswordSecretName(const char16_t* account64, int index, char* out96);

// Fills field (32 units) with the protected form of password (read within 32
// units). A short password is sealed into the field and any key-store secret
// of that name is removed; a longer one goes to the key store and the field
// stays zero; an empty password zeroes the field and removes the secret.
// Without an open key store the field stays zero (the password is then not
// remembered across restarts). 0 protected or empty; -1 not kept on disk.
int OLStoProtectPassword(CKeyStore* keyStore, const char16_t* account64, const char* secretName,
                         const char16_t* password, char16_t* field);

// Reads a field back into password (32 units, zero-filled, terminated).
// 0 read from a protected form (or empty); 1 a legacy plain field was read
// and must be rewritten; -1 a protected form could not be opened (wrong key,
// damaged, no key store): the password comes back empty.
int OLStoRecoverPassword(CKeyStore* keyStore, const char16_t* account64, const char* secretName,
                         const char16_t* field, char16_t* password);

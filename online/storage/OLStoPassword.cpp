/*
 * Turns a remembered password into the 64-byte field of a stored record and back. Protecting
 * chooses by length between sealing into the field and keeping a secret in the key store;
 * recovering tells the forms apart by the field's bytes alone. Both directions must be given the
 * same account name and secret name, since the name is bound into the seal and the secret name is
 * the only way to a longer password.
 */
#include "online/storage/OLStoPassword.h"

#include <cstdio>
#include <cstring>

#include "online/core/OLTextTools.h"
#include "platform/keystore/CKeyStore.h"

namespace {

// The account name is always read as 128 bytes, not up to its terminator, so account64 must point
// to 64 full units, and bytes after the terminator count too.
constexpr int kNameBytes = 128;
constexpr int kPasswordUnits = 32;
constexpr uint8_t kMark0 = 'K';
constexpr uint8_t kMark1 = 'V';
constexpr uint8_t kFormVersion = 1;
constexpr int kBlobAt = 6;

// The volatile writes keep the compiler from dropping the clearing of a buffer that is not read
// again.
void Wipe(void* p, size_t n)
{
    volatile uint8_t* b = static_cast<volatile uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
        b[i] = 0;
    }
}

bool AllZero(const uint8_t* p, int n)
{
    for (int i = 0; i < n; ++i) {
        if (p[i] != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

int OLStoPasswordSecretName(const char16_t* account64, int index, char* out96)
{
    if (account64 == nullptr || out96 == nullptr || index < 0) {
        return -4;
    }
    char hex[65];
    if (CKeyStore::DigestHex(account64, kNameBytes, hex) != 0) {
        return -4;
    }
    // The longest name has 3 + 10 + 1 + 64 characters, 78 in all, so it fits the 96 bytes with its
    // terminator.
    std::snprintf(out96, 96, "pw.%d.%s", index, hex);
    return 0;
}

int OLStoProtectPassword(CKeyStore* keyStore, const char16_t* account64, const char* secretName,
                         const char16_t* password, char16_t* field)
{
    if (field == nullptr) {
        return -1;
    }
    std::memset(field, 0, kOLStoFieldBytes);
    int units = OLWcsLenBounded(password, kPasswordUnits - 1);
    int len = units * 2;
    bool haveStore = keyStore != nullptr && keyStore->IsOpen() == 1 && account64 != nullptr;
    if (len == 0) {
        if (haveStore && secretName != nullptr) {
            keyStore->DeleteSecret(secretName);
        }
        return 0;
    }
    if (!haveStore) {
        return -1;
    }
    uint8_t* out = reinterpret_cast<uint8_t*>(field);
    // The limit comes from the field size: 15 units are 30 bytes, the seal adds 28, and 58 is just
    // what remains after the 6 bytes of head. A password of 16 units, 32 bytes, goes to the key
    // store.
    if (len <= kOLStoFieldPlainMax) {
        out[2] = kMark0;
        out[3] = kMark1;
        out[4] = kFormVersion;
        out[5] = static_cast<uint8_t>(len);
        if (keyStore->Seal(password, len, account64, kNameBytes, out + kBlobAt, kOLStoFieldBytes - kBlobAt) < 0) {
            std::memset(field, 0, kOLStoFieldBytes);
            return -1;
        }
        // Removed only after the seal has worked, so a failed seal leaves the earlier secret in
        // place.
        if (secretName != nullptr) {
            keyStore->DeleteSecret(secretName);
        }
        return 0;
    }
    if (secretName == nullptr) {
        return -1;
    }
    // The key store is rewritten only when the kept password changes.
    uint8_t kept[kPasswordUnits * 2];
    int keptLen = keyStore->GetSecret(secretName, kept, sizeof(kept));
    bool same = keptLen == len && std::memcmp(kept, password, static_cast<size_t>(len)) == 0;
    Wipe(kept, sizeof(kept));
    if (same) {
        return 0;
    }
    return keyStore->PutSecret(secretName, password, len) == 0 ? 0 : -1;
}

int OLStoRecoverPassword(CKeyStore* keyStore, const char16_t* account64, const char* secretName,
                         const char16_t* field, char16_t* password)
{
    if (password == nullptr) {
        return -1;
    }
    std::memset(password, 0, kPasswordUnits * 2);
    if (field == nullptr) {
        return 0;
    }
    const uint8_t* in = reinterpret_cast<const uint8_t*>(field);
    // The sealed form keeps its first two bytes zero, so a first unit other than zero can only be
    // plain text. The result 1 tells the caller to rewrite it.
    if (field[0] != 0) {
        OLWcsCopyBounded(password, kPasswordUnits, field, kPasswordUnits);
        return 1;
    }
    bool haveStore = keyStore != nullptr && keyStore->IsOpen() == 1 && account64 != nullptr;
    if (AllZero(in, kOLStoFieldBytes)) {
        if (!haveStore || secretName == nullptr) {
            return 0;
        }
        uint8_t plain[kPasswordUnits * 2];
        int len = keyStore->GetSecret(secretName, plain, sizeof(plain));
        // This code counts as "no password kept", not as a failure; other negative results give
        // -1.
        if (len == -17) {
            return 0;
        }
        // Whole units only, and at most 31 of them, so the zeroed last unit of password remains as
        // terminator.
        if (len < 0 || len % 2 != 0 || len > (kPasswordUnits - 1) * 2) {
            Wipe(plain, sizeof(plain));
            return -1;
        }
        std::memcpy(password, plain, static_cast<size_t>(len));
        Wipe(plain, sizeof(plain));
        return 0;
    }
    int len = in[5];
    if (in[2] != kMark0 || in[3] != kMark1 || in[4] != kFormVersion || len == 0 || len > kOLStoFieldPlainMax ||
        len % 2 != 0 || !haveStore) {
        return -1;
    }
    uint8_t plain[kOLStoFieldPlainMax];
    int got = keyStore->Unseal(in + kBlobAt, len + CKeyStore::kOverhead, account64, kNameBytes, plain, sizeof(plain));
    // The opened length must match the length byte of the head, or nothing is copied and password
    // stays empty.
    if (got != len) {
        Wipe(plain, sizeof(plain));
        return -1;
    }
    std::memcpy(password, plain, static_cast<size_t>(len));
    Wipe(plain, sizeof(plain));
    return 0;
}

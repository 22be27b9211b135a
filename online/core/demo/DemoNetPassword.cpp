/*
 * Turns a password into a 64-byte salted hash field and tests a password against such a field.
 * Both directions go through Derive, so a check repeats the stored computation with the salt read
 * back from the field. Changing an offset, a size or the iteration count stops fields already
 * written from matching.
 */
#include "online/core/demo/DemoNetPassword.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>

namespace {

constexpr int kSaltOffset = 4;
constexpr int kSaltSize = 16;
constexpr int kHashOffset = 20;
constexpr int kHashSize = 32;
constexpr int kIterations = 20000;

// Length in bytes, as PBKDF2 takes it: three units give 6, a null password 0, and 32 or more units
// 64.
size_t PasswordBytes(const char16_t* password)
{
    size_t n = 0;
    while (password != nullptr && n < 32 && password[n] != 0) {
        ++n;
    }
    return n * sizeof(char16_t);
}

int Derive(const char16_t* password, const unsigned char* salt, unsigned char* out)
{
    static const char kEmpty[1] = {0};
    const char* pw = password != nullptr ? reinterpret_cast<const char*>(password) : kEmpty;
    return PKCS5_PBKDF2_HMAC(pw, static_cast<int>(PasswordBytes(password)), salt, kSaltSize, kIterations,
               EVP_sha256(), kHashSize, out)
        == 1;
}

}  // namespace

int DemoNetIsPasswordHash(const char16_t field[32]) { return field[0] == 0 && field[1] == u'H' ? 1 : 0; }

int DemoNetHashPassword(const char16_t* password, char16_t field[32])
{
    unsigned char bytes[64] = {};
    // With byte 3 left zero, this reads as unit 1 = 'H' on a little-endian machine, the mark
    // DemoNetIsPasswordHash looks for.
    bytes[2] = 'H';
    if (RAND_bytes(bytes + kSaltOffset, kSaltSize) != 1 || !Derive(password, bytes + kSaltOffset, bytes + kHashOffset)) {
        std::memset(field, 0, 64);
        return -1;
    }
    std::memcpy(field, bytes, 64);
    OPENSSL_cleanse(bytes, sizeof(bytes));
    return 0;
}

int DemoNetCheckPassword(const char16_t* password, const char16_t field[32])
{
    if (!DemoNetIsPasswordHash(field)) {
        return 0;
    }
    unsigned char stored[64];
    std::memcpy(stored, field, 64);
    unsigned char hash[kHashSize];
    // CRYPTO_memcmp takes equally long wherever the first difference lies, so timing does not tell
    // how much matched.
    int ok = Derive(password, stored + kSaltOffset, hash) && CRYPTO_memcmp(hash, stored + kHashOffset, kHashSize) == 0;
    OPENSSL_cleanse(hash, sizeof(hash));
    return ok ? 1 : 0;
}

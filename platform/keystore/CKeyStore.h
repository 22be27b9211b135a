#pragma once
// Stand-in for the phone's key store: one file readable by the owner alone
// (mode 0600, folders made 0700) that holds a per-install 256-bit key, made at
// the first Open, and a few named secrets. Secrets and sealed blobs use
// AES-256-GCM (OpenSSL EVP) with a fresh 96-bit nonce each time, so a change
// of one byte, or a blob moved to another context (other associated data),
// fails to open instead of yielding garbage.
//
// Sealed form: nonce (12 bytes) | ciphertext (as long as the plain text) | tag (16).
//
// File (little-endian): "KVKS", u32 version 1, 32-byte key, u32 count, then per
// secret: u32 name length (1-255), the name, u32 data length (at most 4,096),
// the sealed data (name as associated data). Rewritten whole through a
// temporary file and a rename, so a crash leaves the old or the new file.
//
// Thread-safe: one mutex per store. Nothing secret is logged.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CKeyStore {
public:
    static constexpr int kKeySize = 32;
    static constexpr int kNonceSize = 12;
    static constexpr int kTagSize = 16;
    static constexpr int kOverhead = kNonceSize + kTagSize;
    static constexpr int kMaxNameLen = 255;
    static constexpr int kMaxSecretLen = 4096;
    static constexpr int kMaxSecrets = 4096;
    static constexpr int kMaxFileSize = 1 << 24;

    CKeyStore();
    ~CKeyStore();
    CKeyStore(const CKeyStore&) = delete;
    CKeyStore& operator=(const CKeyStore&) = delete;

    // Opens the store file, or creates it with a new key when it does not exist.
    // 0; -4 null or empty path or a path of 512 bytes or more; -1 the file
    // cannot be read or created, or no key could be made; -20 the file exists
    // but is not a store this version reads (it is left as it is).
    int Open(const char* path);
    void Close();
    int IsOpen();

    // Seals len bytes: writes len + kOverhead bytes to out. The byte count;
    // -4 bad argument or out too small; -1 not open or the cipher failed.
    int Seal(const void* plain, int len, const void* aad, int aadLen, uint8_t* out, int outSize);
    // Opens a sealed blob of len bytes into out. The plain length; -4 bad
    // argument or out too small; -1 not open, or the blob is damaged or was
    // sealed under another key or other associated data (out is then zeroed).
    int Unseal(const uint8_t* sealed, int len, const void* aad, int aadLen, uint8_t* out, int outSize);

    // Named secrets, kept sealed in the file. Put replaces a secret of the same
    // name and saves: 0; -4 bad name or size; -1 not open or the save failed
    // (the store then keeps its previous content).
    int PutSecret(const char* name, const void* data, int len);
    // The plain length copied to out; -17 no such secret; -4 bad argument or
    // out too small; -1 not open or the secret fails to open.
    int GetSecret(const char* name, void* out, int outSize);
    // 0 (also when absent); -1 not open or the save failed.
    int DeleteSecret(const char* name);

    // SHA-256 of the bytes in 64 lower-case hex digits and a terminator: a
    // fixed-length secret name for a key of any length. 0; -4 bad argument.
    static int DigestHex(const void* data, int len, char out[65]);

    // Parses the bytes of a store file into key and secrets. 0; -20 malformed
    // (a count, length or size reaching past the end or beyond its bound).
    struct Entry {
        std::string name;
        std::vector<uint8_t> sealed;
    };
    static int ParseFile(const uint8_t* buf, int len, uint8_t key[kKeySize], std::vector<Entry>* entries);

private:
    int SaveLocked(const std::vector<Entry>& entries);
    int SealLocked(const void* plain, int len, const void* aad, int aadLen, uint8_t* out, int outSize);
    int UnsealLocked(const uint8_t* sealed, int len, const void* aad, int aadLen, uint8_t* out, int outSize);
    void WipeLocked();

    std::mutex m_lock;
    bool m_bOpen = false;
    std::string m_path;
    uint8_t m_key[kKeySize] = {};
    std::vector<Entry> m_entries;
};

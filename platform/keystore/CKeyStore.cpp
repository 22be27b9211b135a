/*
 * Keeps a random key and a list of sealed secrets in memory, mirrored in one file. Open either
 * reads that file or makes a key and saves it at once; until it succeeds, sealing and secret calls
 * fail. Putting or deleting a secret builds a new list, saves it and only then adopts it, so
 * memory never holds a change whose save failed. Methods that use the store's state take the mutex
 * once and then call the Locked helpers, which must not lock again because std::mutex does not
 * nest.
 */
#include "platform/keystore/CKeyStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr uint8_t kMagic[4] = {'K', 'V', 'K', 'S'};
constexpr uint32_t kVersion = 1;
constexpr size_t kMaxPath = 512;

// Writes the low byte first whatever the machine's own order: 4096 (0x1000) becomes 00 10 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// Each byte is widened to unsigned before the shift, as a plain int could be shifted into its sign
// bit. The caller must have checked that four bytes are there.
uint32_t GetU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Creates the missing folders of a file path, each readable by the owner alone.
int MakeParentDirs(const std::string& path)
{
    // The search starts at 1 to skip a leading slash. For "/a/b/c" this makes "/a" and then
    // "/a/b"; the last part is the file itself and is left alone.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        std::string dir = path.substr(0, pos);
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
            return -1;
        }
    }
    return 0;
}

int ReadAll(int fd, std::vector<uint8_t>& out)
{
    // The checks use the open descriptor rather than the path, so they describe the very file that
    // is read below.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > CKeyStore::kMaxFileSize) {
        return -1;
    }
    // A store that others may read is tightened rather than trusted as it is.
    if ((st.st_mode & 077) != 0) {
        fchmod(fd, 0600);
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        ssize_t n = read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file ended before the size fstat gave, which counts as a failure, not as
        // a shorter store.
        if (n <= 0) {
            return -1;
        }
        got += static_cast<size_t>(n);
    }
    return 0;
}

int WriteAll(int fd, const std::vector<uint8_t>& data)
{
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

} // namespace

CKeyStore::CKeyStore() = default;

CKeyStore::~CKeyStore()
{
    Close();
}

// Walks the buffer with pos and compares each length with size - pos before using it; pos never
// passes size, so the subtraction cannot wrap. On -20 the key and the list may already be partly
// filled, which is why Open parses into a local list and wipes the key on failure.
int CKeyStore::ParseFile(const uint8_t* buf, int len, uint8_t key[kKeySize], std::vector<Entry>* entries)
{
    if (buf == nullptr || len < 0 || key == nullptr || entries == nullptr) {
        return -20;
    }
    entries->clear();
    const size_t size = static_cast<size_t>(len);
    size_t pos = 0;
    // The fixed part is 4 + 4 + 32 + 4 = 44 bytes, which is also the whole length of a store
    // without secrets.
    if (size < 4 + 4 + kKeySize + 4 || std::memcmp(buf, kMagic, 4) != 0 || GetU32(buf + 4) != kVersion) {
        return -20;
    }
    pos = 8;
    std::memcpy(key, buf + pos, kKeySize);
    pos += kKeySize;
    uint32_t count = GetU32(buf + pos);
    pos += 4;
    if (count > static_cast<uint32_t>(kMaxSecrets)) {
        return -20;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (size - pos < 4) {
            return -20;
        }
        uint32_t nameLen = GetU32(buf + pos);
        pos += 4;
        if (nameLen == 0 || nameLen > static_cast<uint32_t>(kMaxNameLen) || size - pos < nameLen) {
            return -20;
        }
        Entry e;
        e.name.assign(reinterpret_cast<const char*>(buf + pos), nameLen);
        pos += nameLen;
        // Secrets are looked up by C string, so a name with a zero byte inside could never be
        // matched.
        if (e.name.find('\0') != std::string::npos || size - pos < 4) {
            return -20;
        }
        uint32_t dataLen = GetU32(buf + pos);
        pos += 4;
        // The length counts nonce and tag too, so it runs from 28 for an empty secret to 4,124 for
        // one of 4,096 bytes.
        if (dataLen < static_cast<uint32_t>(kOverhead) ||
            dataLen > static_cast<uint32_t>(kMaxSecretLen + kOverhead) || size - pos < dataLen) {
            return -20;
        }
        e.sealed.assign(buf + pos, buf + pos + dataLen);
        pos += dataLen;
        entries->push_back(std::move(e));
    }
    // Bytes left over after the last secret make the file malformed.
    if (pos != size) {
        return -20;
    }
    return 0;
}

int CKeyStore::DigestHex(const void* data, int len, char out[65])
{
    if ((data == nullptr && len != 0) || len < 0 || out == nullptr) {
        return -4;
    }
    uint8_t md[32];
    unsigned int mdLen = 0;
    if (EVP_Digest(data, static_cast<size_t>(len), md, &mdLen, EVP_sha256(), nullptr) != 1 || mdLen != 32) {
        return -4;
    }
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
        // High half first, so the byte 0xA7 comes out as "a7".
        out[2 * i] = kHex[md[i] >> 4];
        out[2 * i + 1] = kHex[md[i] & 15];
    }
    out[64] = 0;
    return 0;
}

int CKeyStore::Open(const char* path)
{
    if (path == nullptr || path[0] == 0 || std::strlen(path) >= kMaxPath) {
        return -4;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    // Whatever was open is dropped before the new path is tried, so a failed Open leaves the store
    // closed.
    WipeLocked();
    m_path = path;
    // O_NOFOLLOW makes the call fail when the last part of the path is a symbolic link.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        std::vector<uint8_t> bytes;
        int r = ReadAll(fd, bytes);
        close(fd);
        if (r != 0) {
            return -1;
        }
        std::vector<Entry> entries;
        if (ParseFile(bytes.data(), static_cast<int>(bytes.size()), m_key, &entries) != 0) {
            // The raw file bytes include the key, so the buffer is wiped on this path as on the
            // successful one.
            OPENSSL_cleanse(bytes.data(), bytes.size());
            OPENSSL_cleanse(m_key, sizeof(m_key));
            return -20;
        }
        OPENSSL_cleanse(bytes.data(), bytes.size());
        m_entries = std::move(entries);
        m_bOpen = true;
        return 0;
    }
    // Only a missing file leads to a new store. After any other error a fresh key would replace
    // the existing one, and everything sealed under that would be lost.
    if (errno != ENOENT) {
        return -1;
    }
    if (RAND_bytes(m_key, kKeySize) != 1) {
        OPENSSL_cleanse(m_key, sizeof(m_key));
        return -1;
    }
    m_bOpen = true;
    // A key that did not reach the disk is thrown away, since data sealed under it could not be
    // opened after a restart.
    if (SaveLocked(m_entries) != 0) {
        WipeLocked();
        return -1;
    }
    return 0;
}

void CKeyStore::Close()
{
    std::lock_guard<std::mutex> lock(m_lock);
    WipeLocked();
}

void CKeyStore::WipeLocked()
{
    // OPENSSL_cleanse is used because a compiler may drop a plain memset on memory that is not
    // read again.
    OPENSSL_cleanse(m_key, sizeof(m_key));
    m_entries.clear();
    m_bOpen = false;
}

int CKeyStore::IsOpen()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bOpen ? 1 : 0;
}

// Takes the list as a parameter so that callers can save a changed copy while m_entries still
// holds the old content. Key and path come from the members.
int CKeyStore::SaveLocked(const std::vector<Entry>& entries)
{
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    PutU32(out, kVersion);
    out.insert(out.end(), m_key, m_key + kKeySize);
    PutU32(out, static_cast<uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        PutU32(out, static_cast<uint32_t>(e.name.size()));
        out.insert(out.end(), e.name.begin(), e.name.end());
        PutU32(out, static_cast<uint32_t>(e.sealed.size()));
        out.insert(out.end(), e.sealed.begin(), e.sealed.end());
    }
    int ret = -1;
    std::string tmp = m_path + ".tmp";
    if (MakeParentDirs(m_path) == 0) {
        // A temporary file left by an interrupted save would make the O_EXCL open below fail.
        unlink(tmp.c_str());
        int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            // fchmod sets the exact mode, as the umask may have cleared bits in open. fsync comes
            // before the rename so that the final name does not point at data still missing from
            // the disk.
            bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, out) == 0 && fsync(fd) == 0;
            // close stands first in the expression so that it runs even when an earlier step
            // failed.
            ok = close(fd) == 0 && ok;
            if (ok && rename(tmp.c_str(), m_path.c_str()) == 0) {
                ret = 0;
            } else {
                unlink(tmp.c_str());
            }
        }
    }
    // The buffer holds the key in the clear.
    OPENSSL_cleanse(out.data(), out.size());
    return ret;
}

int CKeyStore::Seal(const void* plain, int len, const void* aad, int aadLen, uint8_t* out, int outSize)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return SealLocked(plain, len, aad, aadLen, out, outSize);
}

int CKeyStore::Unseal(const uint8_t* sealed, int len, const void* aad, int aadLen, uint8_t* out, int outSize)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return UnsealLocked(sealed, len, aad, aadLen, out, outSize);
}

int CKeyStore::SealLocked(const void* plain, int len, const void* aad, int aadLen, uint8_t* out, int outSize)
{
    // len is bounded before kOverhead is added to it, so the sum cannot overflow.
    if ((plain == nullptr && len != 0) || len < 0 || len > kMaxSecretLen || (aad == nullptr && aadLen != 0) ||
        aadLen < 0 || out == nullptr || outSize < len + kOverhead) {
        return -4;
    }
    if (!m_bOpen) {
        return -1;
    }
    // For 100 bytes of plain text the nonce takes bytes 0-11, the ciphertext 12-111 and the tag
    // 112-127, and the result is 128.
    uint8_t* nonce = out;
    uint8_t* body = out + kNonceSize;
    uint8_t* tag = out + kNonceSize + len;
    // GCM breaks down when a nonce repeats under the same key, so each call draws a new one.
    if (RAND_bytes(nonce, kNonceSize) != 1) {
        return -1;
    }
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (ctx == nullptr) {
        return -1;
    }
    // The cipher is chosen first, then the nonce length, and only then are key and nonce given,
    // because the length decides how the nonce is read.
    int ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
             EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
             EVP_EncryptInit_ex(ctx, nullptr, nullptr, m_key, nonce) == 1;
    int n = 0;
    if (ok && aadLen > 0) {
        // A null output marks the input as associated data, covered by the tag but not encrypted;
        // it has to go in before the text.
        ok = EVP_EncryptUpdate(ctx, nullptr, &n, static_cast<const uint8_t*>(aad), aadLen) == 1;
    }
    if (ok && len > 0) {
        ok = EVP_EncryptUpdate(ctx, body, &n, static_cast<const uint8_t*>(plain), len) == 1 && n == len;
    }
    if (ok) {
        // GCM has no padding, so the final step adds no bytes; it completes the tag, which can be
        // fetched only afterwards.
        ok = EVP_EncryptFinal_ex(ctx, body + len, &n) == 1 && n == 0 &&
             EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
    }
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) {
        OPENSSL_cleanse(out, static_cast<size_t>(len + kOverhead));
        return -1;
    }
    return len + kOverhead;
}

int CKeyStore::UnsealLocked(const uint8_t* sealed, int len, const void* aad, int aadLen, uint8_t* out, int outSize)
{
    if (sealed == nullptr || len < kOverhead || (aad == nullptr && aadLen != 0) || aadLen < 0 ||
        (out == nullptr && len > kOverhead) || outSize < len - kOverhead) {
        return -4;
    }
    if (!m_bOpen) {
        return -1;
    }
    const int plainLen = len - kOverhead;
    const uint8_t* nonce = sealed;
    const uint8_t* body = sealed + kNonceSize;
    uint8_t tag[kTagSize];
    std::memcpy(tag, sealed + kNonceSize + plainLen, kTagSize);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (ctx == nullptr) {
        return -1;
    }
    int ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
             EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
             EVP_DecryptInit_ex(ctx, nullptr, nullptr, m_key, nonce) == 1;
    int n = 0;
    if (ok && aadLen > 0) {
        ok = EVP_DecryptUpdate(ctx, nullptr, &n, static_cast<const uint8_t*>(aad), aadLen) == 1;
    }
    if (ok && plainLen > 0) {
        // This writes plain text to out before the tag has been checked, so the bytes count only
        // if the final step succeeds; otherwise they are wiped below.
        ok = EVP_DecryptUpdate(ctx, out, &n, body, plainLen) == 1 && n == plainLen;
    }
    if (ok) {
        uint8_t last[16];
        // The expected tag must be set before the final call, which compares it with the computed
        // one.
        ok = EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1 &&
             EVP_DecryptFinal_ex(ctx, last, &n) == 1;
    }
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) {
        if (plainLen > 0) {
            OPENSSL_cleanse(out, static_cast<size_t>(plainLen));
        }
        return -1;
    }
    // An empty secret gives 0 here, so callers must test for a negative value to detect failure.
    return plainLen;
}

int CKeyStore::PutSecret(const char* name, const void* data, int len)
{
    if (name == nullptr || name[0] == 0 || std::strlen(name) > static_cast<size_t>(kMaxNameLen) ||
        (data == nullptr && len != 0) || len < 0 || len > kMaxSecretLen) {
        return -4;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_bOpen) {
        return -1;
    }
    Entry e;
    e.name = name;
    e.sealed.resize(static_cast<size_t>(len + kOverhead));
    // The name serves as associated data, so sealed bytes moved to another name in the file fail
    // to open.
    if (SealLocked(data, len, name, static_cast<int>(e.name.size()), e.sealed.data(), len + kOverhead) < 0) {
        return -1;
    }
    std::vector<Entry> next = m_entries;
    bool replaced = false;
    for (Entry& old : next) {
        if (old.name == e.name) {
            old.sealed = e.sealed;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        // The limit applies to new names only; replacing a secret still works in a full store.
        if (next.size() >= static_cast<size_t>(kMaxSecrets)) {
            return -1;
        }
        next.push_back(e);
    }
    if (SaveLocked(next) != 0) {
        return -1;
    }
    m_entries = std::move(next);
    return 0;
}

int CKeyStore::GetSecret(const char* name, void* out, int outSize)
{
    if (name == nullptr || name[0] == 0 || outSize < 0) {
        return -4;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_bOpen) {
        return -1;
    }
    for (const Entry& e : m_entries) {
        if (e.name == name) {
            // The name must be passed exactly as PutSecret passed it, without the terminator, or
            // the tag check fails.
            return UnsealLocked(e.sealed.data(), static_cast<int>(e.sealed.size()), e.name.data(),
                                static_cast<int>(e.name.size()), static_cast<uint8_t*>(out), outSize);
        }
    }
    return -17;
}

int CKeyStore::DeleteSecret(const char* name)
{
    if (name == nullptr) {
        return -4;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_bOpen) {
        return -1;
    }
    std::vector<Entry> next;
    for (const Entry& e : m_entries) {
        if (e.name != name) {
            next.push_back(e);
        }
    }
    // An unchanged count means no name matched, so the file is not rewritten.
    if (next.size() == m_entries.size()) {
        return 0;
    }
    if (SaveLocked(next) != 0) {
        return -1;
    }
    m_entries = std::move(next);
    return 0;
}

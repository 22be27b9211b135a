/*
 * Compares a downloaded file with its published digest. The check loads the registered source
 * once, asks it for the version's digest and only then hashes the file, so an unpublished version
 * costs no file read. Each failure on the way ends in -1.
 */
#include "online/core/device/IOLDeviceSoftwareDigests.h"

#include <openssl/evp.h>

#include <atomic>
#include <cstdio>

#include "systemlib/system/systemapi.h"

namespace {
std::atomic<IOLDeviceSoftwareDigests*> g_digests{nullptr};

// SHA-256 of a whole file; 0 or -1.
int HashFile(const char* path, uint8_t out[32])
{
    FILE* f = SysFOpen(path, "rb");
    if (f == nullptr) {
        return -1;
    }
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // A failed context or init skips the loop and the final step, yet still reaches the cleanup
    // below; EVP_MD_CTX_free accepts null.
    int rc = ctx != nullptr && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1 ? 0 : -1;
    uint8_t buf[16384];
    while (rc == 0) {
        const size_t n = std::fread(buf, 1, sizeof(buf), f);
        if (n > 0 && EVP_DigestUpdate(ctx, buf, n) != 1) {
            rc = -1;
        }
        // A short read means end of file or an error, and only ferror tells them apart. A file of
        // exactly 32768 bytes takes a third read, which returns 0.
        if (n < sizeof(buf)) {
            if (std::ferror(f) != 0) {
                rc = -1;
            }
            break;
        }
    }
    unsigned len = 0;
    if (rc == 0 && (EVP_DigestFinal_ex(ctx, out, &len) != 1 || len != 32)) {
        rc = -1;
    }
    EVP_MD_CTX_free(ctx);
    SysFClose(f);
    return rc;
}
} // namespace

void OLSetDeviceSoftwareDigests(IOLDeviceSoftwareDigests* source) { g_digests.store(source); }

IOLDeviceSoftwareDigests* OLGetDeviceSoftwareDigests() { return g_digests.load(); }

int OLCheckDeviceSoftwareFile(const char16_t* version, const char* path)
{
    IOLDeviceSoftwareDigests* source = g_digests.load();
    if (source == nullptr || version == nullptr || path == nullptr || path[0] == 0) {
        return -1;
    }
    uint8_t published[32] = {};
    if (source->GetDigest(version, published) != 0) {
        return -1;
    }
    uint8_t actual[32] = {};
    if (HashFile(path, actual) != 0) {
        return -1;
    }
    return SysMemCmp(published, actual, sizeof(actual)) == 0 ? 0 : -1;
}

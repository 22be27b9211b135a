#pragma once
// Where the adapter software update learns the SHA-256 digest published with
// a software version. Only a file that matches it is handed to the adapter:
// the downloaded file comes from the network and a flashed adapter cannot be
// taken back. The cloud requests of this program carry no digest, so by
// default none is known and every update is refused; a back end that
// publishes digests registers its source here.
#include <cstdint>

class IOLDeviceSoftwareDigests {
public:
    // 0 with the 32-byte digest of that version; nonzero when none is published.
    virtual int GetDigest(const char16_t* version, uint8_t out[32]) = 0;

protected:
    ~IOLDeviceSoftwareDigests() = default;
};

// Null restores "none published". Register before the update runs and keep
// the source alive while it is registered.
void OLSetDeviceSoftwareDigests(IOLDeviceSoftwareDigests* source);
IOLDeviceSoftwareDigests* OLGetDeviceSoftwareDigests();

// 0 when the file's SHA-256 equals the digest published for the version;
// -1 when none is published, the file cannot be read or it differs.
int OLCheckDeviceSoftwareFile(const char16_t* version, const char* path);

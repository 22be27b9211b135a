/*
 * Keeps a keyed set of integers and byte runs in memory and carries it to and from one checksummed
 * file. Construction loads the file through ReadWholeFile and Parse; setters change only the map,
 * and synchronize turns it back into bytes with Serialise and swaps them in by rename. The public
 * instance methods that touch the map take m_lock, and the helpers ending in Locked expect it to
 * be held already. m_fileSize follows each change, so a set too large to be read back is refused
 * when a value is set, not when it is written.
 */
#include "platform/foundation/CUserDefaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/foundation/nobackup.h"

namespace {

const uint8_t kMagic[4] = {'K', 'V', 'U', 'D'};
constexpr uint32_t kVersion = 1;
constexpr uint8_t kKindInteger = 1;
constexpr uint8_t kKindData = 2;
// Magic, version and entry count, 4 bytes each. With the 4 checksum bytes an empty set takes 16,
// the value m_fileSize starts from.
constexpr size_t kHeadSize = 12;
constexpr size_t kCrcSize = 4;

// Bounds-checked cursor over bytes it doesn't own; pointers handed out by take stay valid only as
// long as the caller's buffer. A failed take moves nothing.
class Reader {
public:
    Reader(const uint8_t* p, size_t len) : m_p(p), m_len(len) {}
    bool take(size_t n, const uint8_t** out)
    {
        // m_pos never passes m_len, so the subtraction can't wrap; testing m_pos + n instead could
        // overflow for a huge n.
        if (m_len - m_pos < n) {
            return false;
        }
        *out = m_p + m_pos;
        m_pos += n;
        return true;
    }
    bool u8(uint8_t* v)
    {
        const uint8_t* p;
        if (!take(1, &p)) {
            return false;
        }
        *v = p[0];
        return true;
    }
    bool u16(uint16_t* v)
    {
        const uint8_t* p;
        if (!take(2, &p)) {
            return false;
        }
        *v = static_cast<uint16_t>(p[0] | (p[1] << 8));
        return true;
    }
    bool u32(uint32_t* v)
    {
        const uint8_t* p;
        if (!take(4, &p)) {
            return false;
        }
        *v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
             (static_cast<uint32_t>(p[3]) << 24);
        return true;
    }
    bool u64(uint64_t* v)
    {
        uint32_t lo, hi;
        // The low half comes first, as PutU64 writes it; || guarantees that order of the two
        // reads.
        if (!u32(&lo) || !u32(&hi)) {
            return false;
        }
        *v = static_cast<uint64_t>(lo) | (static_cast<uint64_t>(hi) << 32);
        return true;
    }
    bool atEnd() const { return m_pos == m_len; }

private:
    const uint8_t* m_p;
    size_t m_len;
    size_t m_pos = 0;
};

void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

void PutU64(std::vector<uint8_t>& out, uint64_t v)
{
    PutU32(out, static_cast<uint32_t>(v));
    PutU32(out, static_cast<uint32_t>(v >> 32));
}

uint32_t Crc32(const uint8_t* p, size_t len)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (len > 0) {
        // zlib takes a uInt length, which can be narrower than size_t, so long input is fed in
        // pieces of at most 1 GiB.
        const uInt chunk = static_cast<uInt>(len > (1u << 30) ? (1u << 30) : len);
        crc = crc32(crc, p, chunk);
        p += chunk;
        len -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

bool KeyFits(const std::string& key) { return !key.empty() && key.size() <= CUserDefaults::kMaxKeyLen; }

// Bytes one entry takes in the file.
size_t EntrySize(const std::string& key, const CUserDefaults::Value& value)
{
    // The 3 is the kind byte plus the u16 key length. Key "abc" takes 3 + 3 + 8 = 14 bytes with an
    // integer, and 3 + 3 + 4 + 5 = 15 with five data bytes. This must change together with
    // Serialise.
    const std::vector<uint8_t>* data = std::get_if<std::vector<uint8_t>>(&value);
    return 3 + key.size() + (data != nullptr ? 4 + data->size() : 8);
}

// 0 and the bytes; 1 no such file; -9 unreadable; -20 larger than a set may be.
int ReadWholeFile(const std::string& path, std::vector<uint8_t>* out)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? 1 : -9;
    }
    struct stat st;
    int r = 0;
    // Directories, pipes and devices are refused, since st_size gives a usable length only for a
    // regular file.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r = -9;
    } else if (static_cast<uint64_t>(st.st_size) > CUserDefaults::kMaxFileSize) {
        r = -20;
    } else {
        out->resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < out->size()) {
            const ssize_t n = read(fd, out->data() + got, out->size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A read of 0 here means the file shrank after fstat; the partial content counts as
            // unreadable.
            if (n <= 0) {
                r = -9;
                break;
            }
            got += static_cast<size_t>(n);
        }
    }
    close(fd);
    return r;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::mutex g_standardLock;
std::shared_ptr<CUserDefaults> g_standard;

}  // namespace

CUserDefaults::CUserDefaults(std::string path) : m_path(std::move(path))
{
    if (m_path.empty()) {
        return;
    }
    std::vector<uint8_t> bytes;
    const int r = ReadWholeFile(m_path, &bytes);
    // A missing file is a normal first start: m_loadResult stays 0, so synchronize has nothing to
    // move aside.
    if (r == 1) {
        return;
    }
    m_loadResult = r == 0 ? Parse(bytes.data(), bytes.size(), &m_entries) : r;
    // After a failed load the map is empty and the loop adds nothing, leaving m_fileSize at 16.
    for (const auto& [key, value] : m_entries) {
        m_fileSize += EntrySize(key, value);
    }
}

int CUserDefaults::loadResult() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_loadResult;
}

int64_t CUserDefaults::integerForKey(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        return 0;
    }
    const int64_t* v = std::get_if<int64_t>(&it->second);
    return v != nullptr ? *v : 0;
}

std::optional<std::vector<uint8_t>> CUserDefaults::dataForKey(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        return std::nullopt;
    }
    const std::vector<uint8_t>* v = std::get_if<std::vector<uint8_t>>(&it->second);
    if (v == nullptr) {
        return std::nullopt;
    }
    return *v;
}

bool CUserDefaults::hasKey(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_entries.count(key) != 0;
}

int CUserDefaults::setInteger(int64_t value, const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return setValueLocked(key, value);
}

int CUserDefaults::setData(const void* bytes, size_t len, const std::string& key)
{
    // Null is accepted only with length 0, which stores an empty run of bytes. The length limit is
    // tested here because setValueLocked doesn't repeat it.
    if (len > kMaxDataLen || (bytes == nullptr && len != 0)) {
        return -4;
    }
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    std::lock_guard<std::mutex> lock(m_lock);
    return setValueLocked(key, std::vector<uint8_t>(p, p + len));
}

void CUserDefaults::removeObjectForKey(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        m_fileSize -= EntrySize(it->first, it->second);
        m_entries.erase(it);
    }
}

int CUserDefaults::setValueLocked(const std::string& key, Value value)
{
    if (!KeyFits(key)) {
        return -4;
    }
    auto it = m_entries.find(key);
    // The old entry's size is already part of m_fileSize, so taking it off can't go below zero.
    // Replacing a 100-byte value by a 40-byte one under the same key lowers the total by 60.
    const size_t oldSize = it != m_entries.end() ? EntrySize(it->first, it->second) : 0;
    const size_t newSize = m_fileSize - oldSize + EntrySize(key, value);
    // The whole set must stay readable: never grow it past what a read accepts.
    if (newSize > kMaxFileSize || (it == m_entries.end() && m_entries.size() >= kMaxEntries)) {
        // Nothing has been modified yet, so a refused value leaves the previous one in place.
        // Replacing an existing key is still allowed when the set holds kMaxEntries.
        return -4;
    }
    if (it == m_entries.end()) {
        m_entries.emplace(key, std::move(value));
    } else {
        it->second = std::move(value);
    }
    m_fileSize = newSize;
    return 0;
}

int CUserDefaults::moveDamagedAsideLocked()
{
    for (int n = 0; n < 1000; ++n) {
        std::string aside = m_path + ".damaged";
        if (n > 0) {
            aside += "." + std::to_string(n);
        }
        struct stat st;
        // lstat doesn't follow links, so even a dangling symlink counts as a taken name. The names
        // tried are ".damaged", then ".damaged.1" up to ".damaged.999".
        if (lstat(aside.c_str(), &st) == 0) {
            continue;
        }
        if (rename(m_path.c_str(), aside.c_str()) == 0) {
            return 0;
        }
        // Gone meanwhile: nothing left to keep.
        return errno == ENOENT ? 0 : -1;
    }
    return -1;
}

int CUserDefaults::synchronize()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_path.empty()) {
        return 0;
    }
    // Any failed load counts, including -9 for a file that couldn't be read. m_loadResult keeps
    // its value for callers, so m_damagedKept is what stops later calls from moving the newly
    // written file aside.
    if (m_loadResult != 0 && !m_damagedKept) {
        if (moveDamagedAsideLocked() != 0) {
            return -1;
        }
        m_damagedKept = true;
    }
    const std::vector<uint8_t> bytes = Serialise(m_entries);
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(m_path).parent_path();
    if (!parent.empty()) {
        // A failure here isn't reported through ec; if the folder is really absent, the open below
        // fails and gives -1.
        std::filesystem::create_directories(parent, ec);
    }
    const std::string tmp = m_path + ".tmp";
    // A temporary file left by an interrupted run would make the O_EXCL open fail each time, so it
    // is removed first.
    unlink(tmp.c_str());
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return -1;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the real name
    // pointing at incomplete content. A failed close also counts as a failed write.
    bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
    if (close(fd) != 0) {
        ok = false;
    }
    if (!ok || rename(tmp.c_str(), m_path.c_str()) != 0) {
        unlink(tmp.c_str());
        return -1;
    }
    if (!parent.empty()) {
        // Flushing the folder makes the rename itself durable. It is best effort, because the new
        // file is already in place by now.
        const int dfd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            (void)fsync(dfd);
            close(dfd);
        }
    }
    // The mark is an attribute of the file, not of its name, and the rename has just brought in a
    // new file, so it is set again after each write.
    PlatformMarkNoBackup(m_path.c_str());
    return 0;
}

int CUserDefaults::Parse(const uint8_t* bytes, size_t len, Map* out)
{
    out->clear();
    if (bytes == nullptr || len < kHeadSize + kCrcSize || len > kMaxFileSize) {
        return -20;
    }
    uint32_t stored = static_cast<uint32_t>(bytes[len - 4]) | (static_cast<uint32_t>(bytes[len - 3]) << 8) |
                      (static_cast<uint32_t>(bytes[len - 2]) << 16) | (static_cast<uint32_t>(bytes[len - 1]) << 24);
    // The checksum is verified before any length or count is used. It covers everything except its
    // own 4 bytes.
    if (std::memcmp(bytes, kMagic, 4) != 0 || Crc32(bytes, len - kCrcSize) != stored) {
        return -20;
    }
    // Starts after the magic and stops before the checksum, so no entry can run into the trailing
    // bytes.
    Reader rd(bytes + 4, len - 4 - kCrcSize);
    uint32_t version = 0, count = 0;
    if (!rd.u32(&version) || version != kVersion || !rd.u32(&count) || count > kMaxEntries) {
        return -20;
    }
    // Entries are collected in a local map and moved to out only once the whole file has passed;
    // an error halfway therefore leaves out empty.
    Map entries;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t kind = 0;
        uint16_t keyLen = 0;
        const uint8_t* key = nullptr;
        if (!rd.u8(&kind) || !rd.u16(&keyLen) || keyLen == 0 || keyLen > kMaxKeyLen || !rd.take(keyLen, &key)) {
            return -20;
        }
        std::string name(reinterpret_cast<const char*>(key), keyLen);
        Value value;
        if (kind == kKindInteger) {
            uint64_t v = 0;
            if (!rd.u64(&v)) {
                return -20;
            }
            value = static_cast<int64_t>(v);
        } else if (kind == kKindData) {
            uint32_t dataLen = 0;
            const uint8_t* data = nullptr;
            if (!rd.u32(&dataLen) || dataLen > kMaxDataLen || !rd.take(dataLen, &data)) {
                return -20;
            }
            value = std::vector<uint8_t>(data, data + dataLen);
        } else {
            return -20;
        }
        // emplace refuses a key already present, so a file naming a key twice is malformed.
        if (!entries.emplace(std::move(name), std::move(value)).second) {
            return -20;
        }
    }
    // Bytes left over after the counted entries also make the file malformed.
    if (!rd.atEnd()) {
        return -20;
    }
    *out = std::move(entries);
    return 0;
}

std::vector<uint8_t> CUserDefaults::Serialise(const Map& entries)
{
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    PutU32(out, kVersion);
    PutU32(out, static_cast<uint32_t>(entries.size()));
    // The map iterates in key order, so equal sets give identical bytes. The u16 length can hold
    // any key that setValueLocked or Parse let in, as both stop at kMaxKeyLen.
    for (const auto& [key, value] : entries) {
        const bool isInt = std::holds_alternative<int64_t>(value);
        out.push_back(isInt ? kKindInteger : kKindData);
        PutU16(out, static_cast<uint16_t>(key.size()));
        out.insert(out.end(), key.begin(), key.end());
        if (isInt) {
            PutU64(out, static_cast<uint64_t>(std::get<int64_t>(value)));
        } else {
            const std::vector<uint8_t>& data = std::get<std::vector<uint8_t>>(value);
            PutU32(out, static_cast<uint32_t>(data.size()));
            out.insert(out.end(), data.begin(), data.end());
        }
    }
    PutU32(out, Crc32(out.data(), out.size()));
    return out;
}

std::shared_ptr<CUserDefaults> CUserDefaults::standard()
{
    std::lock_guard<std::mutex> lock(g_standardLock);
    if (g_standard == nullptr) {
        // With an empty path, synchronize returns 0 without writing. The object is kept, so later
        // callers share the same set until setStandard replaces it; those holding the old pointer
        // go on using the old set.
        g_standard = std::make_shared<CUserDefaults>(std::string());
    }
    return g_standard;
}

void CUserDefaults::setStandard(std::shared_ptr<CUserDefaults> defaults)
{
    std::lock_guard<std::mutex> lock(g_standardLock);
    g_standard = std::move(defaults);
}

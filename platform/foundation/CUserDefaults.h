#pragma once
// Stand-in for the phone's user defaults: small settings kept by key, each an
// integer or a run of bytes, in one file (usually in the work folder).
// Changes live in memory until synchronise, which writes the whole set to a
// temporary file beside the real one, flushes it to the disk and renames it
// over the old file, so a crash leaves either the old or the new set.
//
// A file that cannot be read as a set of defaults is never written over: the
// set starts empty, and the first synchronise moves the damaged file aside
// (its name with ".damaged" appended, a number after that when taken) before
// it writes the new one.
//
// File (little-endian): "KVUD", u32 version 1, u32 entry count, then per entry:
// u8 kind (1 integer, 2 bytes), u16 key length (1 to kMaxKeyLen), the key's
// bytes, then for an integer its int64, for bytes a u32 length (at most
// kMaxDataLen) and the bytes; last a u32 CRC-32 of everything before it.
//
// Thread-safe: one mutex per object.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class CUserDefaults {
public:
    static constexpr size_t kMaxKeyLen = 1024;
    static constexpr size_t kMaxDataLen = 1 << 20;
    static constexpr size_t kMaxEntries = 65536;
    static constexpr size_t kMaxFileSize = 1 << 24;
    // The file name the application keeps its defaults under, in its work folder.
    static constexpr const char* kFileName = "userdefaults.db";

    using Value = std::variant<int64_t, std::vector<uint8_t>>;
    using Map = std::map<std::string, Value>;

    // Reads the file when it exists. An empty path keeps the set in memory only.
    explicit CUserDefaults(std::string path);
    CUserDefaults(const CUserDefaults&) = delete;
    CUserDefaults& operator=(const CUserDefaults&) = delete;

    const std::string& path() const { return m_path; }
    // How the file read at construction went: 0 read (or no file yet); -20 the
    // file is not a set of defaults; -9 it exists but could not be read.
    int loadResult() const;

    // 0 when the key is missing or holds bytes.
    int64_t integerForKey(const std::string& key) const;
    // Empty when the key is missing or holds an integer.
    std::optional<std::vector<uint8_t>> dataForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const;

    // Replace whatever the key held. 0; -4 an empty key, a key longer than
    // kMaxKeyLen, more bytes than kMaxDataLen, a new key beyond kMaxEntries,
    // or a set that would grow past kMaxFileSize.
    int setInteger(int64_t value, const std::string& key);
    int setData(const void* bytes, size_t len, const std::string& key);
    void removeObjectForKey(const std::string& key);

    // Writes the set to the file. 0 (also with no path); -1 the file could
    // not be written (the old file stays as it was, the set in memory too).
    int synchronize();

    // The reader and writer of the file's bytes. Parse: 0 and the entries;
    // -20 for anything malformed (out is then left empty).
    static int Parse(const uint8_t* bytes, size_t len, Map* out);
    static std::vector<uint8_t> Serialise(const Map& entries);

    // The process's standard defaults, as its start-up set them; until then
    // (or after a null is set) a set in memory only.
    static std::shared_ptr<CUserDefaults> standard();
    static void setStandard(std::shared_ptr<CUserDefaults> defaults);

private:
    int setValueLocked(const std::string& key, Value value);
    int moveDamagedAsideLocked();

    mutable std::mutex m_lock;
    std::string m_path;
    Map m_entries;
    size_t m_fileSize = 16;  // what Serialise would write: head and checksum, then the entries
    int m_loadResult = 0;
    bool m_damagedKept = false;
};

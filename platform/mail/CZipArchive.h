#pragma once
// Writes a ZIP archive (deflated entries) through minizip. Every step answers
// whether it worked; after a failed step the archive is not to be trusted and
// close() removes what was written.
#include <string>

class CZipArchive {
public:
    CZipArchive() = default;
    ~CZipArchive();
    CZipArchive(const CZipArchive&) = delete;
    CZipArchive& operator=(const CZipArchive&) = delete;

    // A new archive at the path (an existing file there is replaced).
    bool createZipFileAtPath(const std::string& path);
    // The file's bytes under the entry name. The name must be a bare relative
    // name: no "..", no leading "/", no backslash.
    bool addFileToZip(const std::string& filePath, const std::string& entryName);
    // Finishes the archive; false when it or any earlier step failed (the
    // partial file is then removed).
    bool closeZipFile();
    bool isOpen() const { return m_zip != nullptr; }

    static bool isSafeEntryName(const std::string& name);

private:
    void* m_zip = nullptr;
    std::string m_path;
    bool m_failed = false;
};

/*
 * Streams files from disk into one ZIP archive, in the order create, add for each file, close. The
 * first failure while adding sets a flag that makes later adds return false and the close delete
 * the file. An archive thus survives only if every step after its creation worked and it was
 * closed explicitly.
 */
#include "platform/mail/CZipArchive.h"

#include <minizip/zip.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

CZipArchive::~CZipArchive()
{
    if (m_zip) {
        // An archive still open here was never finished, so it is marked failed to make
        // closeZipFile() delete it.
        m_failed = true;
        closeZipFile();
    }
}

bool CZipArchive::isSafeEntryName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    // Compares whole path components: "a/../b" is refused, while "a..b" passes.
    for (const auto& part : fs::path(name)) {
        if (part == "..") return false;
    }
    return true;
}

bool CZipArchive::createZipFileAtPath(const std::string& path)
{
    // Refused while an archive is open, since a new handle would overwrite the one still in use.
    if (m_zip || path.empty()) return false;
    std::error_code ec;
    fs::remove(path, ec);
    m_zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!m_zip) return false;
    m_path = path;
    m_failed = false;
    return true;
}

bool CZipArchive::addFileToZip(const std::string& filePath, const std::string& entryName)
{
    if (!m_zip || m_failed) return false;
    if (!isSafeEntryName(entryName)) {
        // A bad name or an unreadable file condemns the whole archive, not just this entry.
        m_failed = true;
        return false;
    }
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        m_failed = true;
        return false;
    }
    zip_fileinfo info{};
    std::error_code ec;
    const auto mtime = fs::last_write_time(filePath, ec);
    // The current time serves as the entry's date when the file's own cannot be read.
    std::time_t t = std::time(nullptr);
    if (!ec) {
        t = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(mtime)));
    }
    std::tm tm{};
    localtime_r(&t, &tm);
    info.tmz_date.tm_sec = tm.tm_sec;
    info.tmz_date.tm_min = tm.tm_min;
    info.tmz_date.tm_hour = tm.tm_hour;
    info.tmz_date.tm_mday = tm.tm_mday;
    info.tmz_date.tm_mon = tm.tm_mon;
    // The year is passed in full, so 123 becomes 2023; the month counts from 0 on both sides and
    // needs no change.
    info.tmz_date.tm_year = tm.tm_year + 1900;
    // The final 1 turns on ZIP64 for the entry, which lets it exceed 4 GiB.
    if (zipOpenNewFileInZip64(m_zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 1) != ZIP_OK) {
        m_failed = true;
        return false;
    }
    std::vector<char> buf(64 * 1024);
    bool ok = true;
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        // The last read usually falls short and ends the loop, but its bytes still count: 150 KiB
        // arrives as 64, 64 and 22.
        const std::streamsize n = in.gcount();
        if (n > 0 && zipWriteInFileInZip(m_zip, buf.data(), static_cast<unsigned>(n)) != ZIP_OK) {
            ok = false;
            break;
        }
    }
    // Reaching the end sets only the eof and fail bits; bad means a real read error.
    if (in.bad()) ok = false;
    // Runs even after a failed write, so the entry is not left open in the archive.
    if (zipCloseFileInZip(m_zip) != ZIP_OK) ok = false;
    if (!ok) m_failed = true;
    return ok;
}

bool CZipArchive::closeZipFile()
{
    if (!m_zip) return false;
    const bool closed = zipClose(m_zip, nullptr) == ZIP_OK;
    // Cleared whatever the result, so a second close returns false and the object can create
    // another archive.
    m_zip = nullptr;
    const bool ok = closed && !m_failed;
    if (!ok) {
        std::error_code ec;
        fs::remove(m_path, ec);
    }
    return ok;
}

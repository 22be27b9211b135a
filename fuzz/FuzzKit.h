#pragma once
// What the fuzz targets share: a quiet, instant platform (no log files, the
// test clock with sleeps that cost nothing), a private temporary folder with a
// check that nothing was written beside it, a check that aborts with a message
// (so libFuzzer and the seed replayer both report it), a byte reader for
// inputs that carry a few choices before their payload, a transport that plays
// the input as the adapter's output, and the seed writer hook.
//
// Seeds: a target may define KvFuzzWriteSeeds(folder), which writes its seed
// files with the project's own writers; the replayer runs it with
//   build/bin/fuzz_<name> --write-seeds fuzz/corpus/fuzz_<name>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/link/driver/IOBD2DataChunnel.h"
#include "systemlib/system/systemapi.h"

#define KV_FUZZ_CHECK(cond)                                                                          \
    do {                                                                                             \
        if (!(cond)) {                                                                               \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);      \
            std::abort();                                                                            \
        }                                                                                            \
    } while (0)

extern "C" int KvFuzzWriteSeeds(const char* folder) __attribute__((weak));

namespace kvfuzz {

inline int32_t QuietLog(const char*) { return 0; }

// Once per process: no log output, the test clock, instant sleeps.
inline void Platform()
{
    static const bool done = [] {
        SysSetLogHook(&QuietLog);
        SysTestClockInstall(1000, 1700000000);
        SysTestClockSetInstantSleep(1);
        return true;
    }();
    (void)done;
}

// The process's temporary folder: <root>/work/ is where a target lets the
// code under test write; the root must hold nothing else. Removed at exit.
class Sandbox {
public:
    static Sandbox& Get()
    {
        static Sandbox box;
        return box;
    }
    // "<root>/work/", ending in '/'.
    const std::string& Work() const { return m_work; }
    // Empties the work folder (and recreates it).
    void Reset()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_work, ec);
        std::filesystem::create_directories(m_work, ec);
    }
    // Aborts when anything but the work folder appeared in the root.
    void CheckContained() const
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_root, ec)) {
            if (entry.path().filename() != "work") {
                std::fprintf(stderr, "written outside the work folder: %s\n", entry.path().c_str());
                std::abort();
            }
        }
    }
    // Names of everything under the work folder, sorted, with sizes.
    std::vector<std::string> Listing(const std::string& under = "") const
    {
        std::vector<std::string> out;
        std::error_code ec;
        const std::string top = m_work + under;
        for (auto it = std::filesystem::recursive_directory_iterator(top, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const std::string name = it->path().string().substr(top.size());
            out.push_back(it->is_regular_file() ? name + ":" + std::to_string(it->file_size()) : name + "/");
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    Sandbox()
    {
        // Memory-backed when the system has it: targets write files every run.
        std::error_code ec;
        std::string templ = std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                                ? "/dev/shm/kv_fuzz_XXXXXX"
                                : "/tmp/kv_fuzz_XXXXXX";
        const char* made = mkdtemp(templ.data());
        KV_FUZZ_CHECK(made != nullptr);
        m_root = std::string(made) + "/";
        m_work = m_root + "work/";
        Reset();
    }
    ~Sandbox()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    std::string m_root;
    std::string m_work;
};

// Takes choices off the front of an input; what is left is the payload.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_p(data), m_n(size) {}
    uint8_t Take()
    {
        if (m_n == 0) {
            return 0;
        }
        --m_n;
        return *m_p++;
    }
    const uint8_t* Data() const { return m_p; }
    size_t Size() const { return m_n; }
    std::string Rest() const { return std::string(reinterpret_cast<const char*>(m_p), m_n); }

private:
    const uint8_t* m_p;
    size_t m_n;
};

inline void WriteFile(const std::string& path, const void* data, size_t size)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    WriteFile(path, bytes.data(), bytes.size());
}

// One seed file "<folder>/<name>".
inline void WriteSeed(const char* folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    WriteFile(std::string(folder) + "/" + name, bytes);
}

inline std::vector<uint8_t> Concat(std::vector<uint8_t> head, const std::vector<uint8_t>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

inline std::vector<uint8_t> FromText(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The adapter's output played from a stream: scripted commands get their
// fixed answer (echo, answer, prompt); otherwise every read hands out the
// stream's next bytes, at most `chunk` at a time and never past a prompt '>'
// so that each exchange takes its own answer. While the stream is held (an
// exchange the target sets up first) only scripted answers are read. An
// exhausted stream reads empty, as a silent adapter does.
class StreamChunnel : public IOBD2DataChunnel {
public:
    StreamChunnel(std::string stream, size_t chunk) : m_stream(std::move(stream)), m_chunk(chunk == 0 ? 1 : chunk) {}

    // Answers command (without CR) with answer while scripted.
    void Script(const std::string& command, const std::string& answer) { m_script.push_back({command, answer}); }
    void HoldStream() { m_held = true; }
    // Drops the scripted answers and plays the stream.
    void EndScript()
    {
        m_script.clear();
        m_held = false;
    }
    size_t Left() const { return m_stream.size() - m_at; }
    size_t Writes() const { return m_writes; }

    int32_t Open() override { return 0; }
    int32_t Reopen() override { return 0; }
    int32_t Close() override { return 0; }
    int32_t IsOpened() override { return 1; }
    int32_t IsConnected() override { return 1; }
    int32_t Write(const char* data, int32_t n) override
    {
        ++m_writes;
        if (!m_script.empty() && n > 0) {
            std::string cmd(data, static_cast<size_t>(n));
            if (cmd.back() == '\r') {
                cmd.pop_back();
            }
            for (const auto& s : m_script) {
                if (s.first == cmd) {
                    m_pending += cmd + "\r" + s.second + "\r\r>";
                }
            }
        }
        return n;
    }
    int32_t Read(char* buffer, int32_t n, int32_t dropNul) override
    {
        if (n <= 0) {
            return 0;
        }
        std::string part;
        if (!m_pending.empty()) {
            part = m_pending.substr(0, static_cast<size_t>(n));
            m_pending.erase(0, part.size());
        } else if (!m_held && m_at < m_stream.size()) {
            size_t take = std::min({static_cast<size_t>(n), m_chunk, m_stream.size() - m_at});
            const size_t prompt = m_stream.find('>', m_at);
            if (prompt != std::string::npos && prompt < m_at + take) {
                take = prompt + 1 - m_at;
            }
            part = m_stream.substr(m_at, take);
            m_at += take;
        }
        if (dropNul != 0) {
            part.erase(std::remove(part.begin(), part.end(), '\0'), part.end());
        }
        std::memcpy(buffer, part.data(), part.size());
        return static_cast<int32_t>(part.size());
    }
    int32_t Reserved9() override { return 0; }
    int32_t GetReqFailed() override { return m_reqFailed; }
    int32_t SetReqFailed(int32_t value) override
    {
        m_reqFailed = value;
        return 0;
    }
    int32_t IsBTOpen() override { return 1; }
    int32_t IsYarxDevice() override { return 1; }
    int32_t IsMakerDevice() override { return 1; }

private:
    std::string m_stream;
    size_t m_chunk;
    size_t m_at = 0;
    std::string m_pending;
    std::vector<std::pair<std::string, std::string>> m_script;
    bool m_held = false;
    size_t m_writes = 0;
    int32_t m_reqFailed = 0;
};

} // namespace kvfuzz

#pragma once
// A scripted maker adapter behind the transport interface: it records every
// write and answers AT-style commands from a table (echo, answer, prompt), or
// hands out byte chunks that a test queued, one chunk per read.
#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/link/driver/IOBD2DataChunnel.h"

class MakerScriptedAdapter : public IOBD2DataChunnel {
public:
    // Answer texts by command (without its CR); a command that is not in the
    // table gets "?". An empty answer text means: no answer at all.
    std::map<std::string, std::string> answers;
    // Called for every written command (without CR) before the table; return
    // true when it queued the reply itself.
    std::function<bool(const std::string&)> onCommand;
    std::vector<std::string> writes;  // every write, CR stripped
    std::deque<std::string> chunks;
    bool silent = false;
    int shortWrite = 0;  // >0: writes of commands starting with "ATX2" fall short

    void Queue(const std::string& bytes) { chunks.push_back(bytes); }

    // The commands sent, without the "OK" acknowledgements of transfers.
    std::vector<std::string> Commands() const
    {
        std::vector<std::string> out;
        for (const std::string& w : writes) {
            if (w != "OK") out.push_back(w);
        }
        return out;
    }

    int32_t Open() override { return 0; }
    int32_t Reopen() override { return 0; }
    int32_t Close() override
    {
        ++closes;
        return 0;
    }
    int32_t IsOpened() override { return 1; }
    int32_t IsConnected() override { return 1; }
    int32_t Write(const char* data, int32_t n) override
    {
        std::string cmd(data, static_cast<size_t>(n));
        if (!cmd.empty() && cmd.back() == '\r') cmd.pop_back();
        writes.push_back(cmd);
        if (shortWrite > 0 && cmd.rfind("ATX2", 0) == 0) return n - 1;
        if (silent || cmd == "OK") return n;
        if (onCommand && onCommand(cmd)) return n;
        auto it = answers.find(cmd);
        const std::string answer = it == answers.end() ? "?" : it->second;
        if (!answer.empty()) Queue(cmd + "\r" + answer + "\r\r>");
        return n;
    }
    int32_t Read(char* buffer, int32_t n, int32_t dropNul) override
    {
        ++reads;
        if (chunks.empty() || n <= 0) return 0;
        std::string& front = chunks.front();
        const size_t take = std::min(front.size(), static_cast<size_t>(n));
        std::string part = front.substr(0, take);
        front.erase(0, take);
        if (front.empty()) chunks.pop_front();
        if (dropNul != 0) part.erase(std::remove(part.begin(), part.end(), '\0'), part.end());
        std::memcpy(buffer, part.data(), part.size());
        return static_cast<int32_t>(part.size());
    }
    int32_t Reserved9() override { return 0; }
    int32_t GetReqFailed() override { return reqFailed; }
    int32_t SetReqFailed(int32_t value) override
    {
        reqFailed = value;
        return 0;
    }
    int32_t IsBTOpen() override { return 1; }
    int32_t IsYarxDevice() override { return 1; }
    int32_t IsMakerDevice() override { return 1; }

    int closes = 0;
    int reads = 0;
    int32_t reqFailed = 0;
};

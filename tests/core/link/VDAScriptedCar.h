#pragma once
// A car behind a scripted ELM-style adapter: answers each command from a
// table (echo, answer lines, prompt) and counts what was asked.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/link/driver/IOBD2DataChunnel.h"

class VDAScriptedCar : public IOBD2DataChunnel {
public:
    std::map<std::string, std::string> answers;  // command -> answer lines (CR separated)
    std::vector<std::string> sent;
    // Commands the adapter takes but never answers (the read times out).
    std::set<std::string> silent;
    // Commands whose write fails (the link is gone).
    std::set<std::string> writeFails;

    int Count(const std::string& cmd) const { return static_cast<int>(std::count(sent.begin(), sent.end(), cmd)); }

    int32_t Open() override { return 0; }
    int32_t Reopen() override { return 0; }
    int32_t Close() override { return 0; }
    int32_t IsOpened() override { return 1; }
    int32_t IsConnected() override { return 1; }
    int32_t Write(const char* data, int32_t n) override
    {
        std::string cmd(data, static_cast<size_t>(n));
        if (!cmd.empty() && cmd.back() == '\r') cmd.pop_back();
        sent.push_back(cmd);
        if (writeFails.count(cmd) != 0) return -1;
        if (silent.count(cmd) != 0) return n;
        auto it = answers.find(cmd);
        const std::string answer = it == answers.end() ? "NO DATA" : it->second;
        pending += cmd + "\r" + answer + "\r\r>";
        return n;
    }
    int32_t Read(char* buffer, int32_t n, int32_t) override
    {
        const size_t take = std::min(pending.size(), static_cast<size_t>(std::max(n, 0)));
        std::memcpy(buffer, pending.data(), take);
        pending.erase(0, take);
        return static_cast<int32_t>(take);
    }
    int32_t Reserved9() override { return 0; }
    int32_t GetReqFailed() override { return 0; }
    int32_t SetReqFailed(int32_t) override { return 0; }
    int32_t IsBTOpen() override { return 1; }
    int32_t IsYarxDevice() override { return 0; }
    int32_t IsMakerDevice() override { return 0; }

private:
    std::string pending;
};

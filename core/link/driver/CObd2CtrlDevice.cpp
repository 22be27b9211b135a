// The maker adapter's own "ATX" commands, its device-file exchange (list,
// download, delete) and the decoder of downloaded tour files. These are
// operations of the adapter controller kept in a file of their own.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/link/driver/CObd2Ctrl.h"
#include "core/link/driver/Obd2DeviceDefine.h"
#include "core/link/driver/Obd2HexText.h"
#include "systemlib/system/systemapi.h"

namespace obd2lib_qv305 {

namespace {

constexpr int kCmdSize = 128;
constexpr int kAnswerSize = 512;
// Reads leave the last byte of the answer buffer as its terminator.
constexpr int kAnswerRoom = kAnswerSize - 1;
// Both stream loops write "OK\r" to the adapter once at least this many bytes have come in since
// the last acknowledgement, then count from zero again.
constexpr int kAckStep = 256;
// Counts empty reads in a row; one read that brings data starts the count over, so a slow stream
// is not given up while it still moves.
constexpr int kMaxEmptyReads = 6;
// The least growth of the raw file; it doubles beyond that.
constexpr int kRawGrowth = 2046;
constexpr int kValueGrowth = 50;
constexpr int kListGrowth = 10;

// Appends text to a bounded command buffer; a part that would not fit
// (terminator included) is left out whole, never cut.
void AppendBounded(char* buffer, int size, const char* text)
{
    const size_t used = std::strlen(buffer);
    const size_t add = std::strlen(text);
    // Callers pass kCmdSize - 1 for the variable parts and the full size for the closing "\r", so
    // one byte stays reserved for it. With 6 characters in a 128-byte buffer, 120 more fit and the
    // carriage return still goes in behind them.
    if (used + add + 1 > static_cast<size_t>(size)) return;
    std::memcpy(buffer + used, text, add + 1);
}

bool IsSpaceOrLineEnd(char c) { return c == '\r' || c == '\n' || c == ' '; }

// Skips leading CR, LF and blanks of the first len bytes.
int SkipBlanks(const char* p, int len)
{
    int i = 0;
    while (i < len && IsSpaceOrLineEnd(p[i])) ++i;
    return i;
}

// Moves buffer[from, len) to the start and zeroes what stays behind it.
int ShiftDown(char* buffer, int from, int len)
{
    // The buffer must be kAnswerSize bytes long, since the clearing runs to that end and not to
    // len. With from 3 and len 10, seven bytes move to the front, bytes 7 to 511 become zero and 7
    // is returned as the new fill count.
    const int rest = len - from;
    if (rest > 0 && from > 0) std::memmove(buffer, buffer + from, static_cast<size_t>(rest));
    const int keep = rest > 0 ? rest : 0;
    std::memset(buffer + keep, 0, static_cast<size_t>(kAnswerSize - keep));
    return keep;
}

bool Contains(const char* buffer, int len, const char* text)
{
    // Compares by count, so a zero byte in the received data does not end the search as it would
    // with strstr. A text longer than len is never found.
    const int n = static_cast<int>(std::strlen(text));
    for (int i = 0; i + n <= len; ++i) {
        if (std::memcmp(buffer + i, text, static_cast<size_t>(n)) == 0) return true;
    }
    return false;
}

uint32_t ReadBe32(const uint8_t* p)
{
    // Each byte is widened to uint32_t before the shift; as a plain int, a first byte of 0x80 or
    // more would be shifted into the sign bit.
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// One AT exchange whose answer must hold "OK": 0, else -1.
int SendCheckOk(COBD2ModeAccess& engine, const char* command)
{
    char* answer = new (std::nothrow) char[kAnswerSize]();
    if (answer == nullptr) return -1;
    int result = -1;
    if (engine.SendRecvAT(command, answer) != nullptr && std::strstr(answer, "OK") != nullptr) result = 0;
    delete[] answer;
    return result;
}

// One batch of the recording list: "ATX04" or "ATX07" and 1..10 entries.
int SendPidBatch(COBD2ModeAccess& engine, const char* verb, const tagObd2DevicePidItem_t* items, int n)
{
    // An empty batch is refused here, which is also how DeviceSetPidList answers an empty list
    // with -4 without sending anything.
    if (n <= 0 || n > 10) return -4;
    char cmd[kCmdSize] = {};
    int len = std::snprintf(cmd, sizeof(cmd), "%s", verb);
    for (int i = 0; i < n; ++i) {
        // Four digits is all the adapter takes; keep a stray value inside.
        const int value = std::clamp(static_cast<int>(items[i].nValue), 0, 9999);
        // Service 1, PID 0x0C and value 5 give " 010C0005". Ten entries after the five-letter verb
        // come to 104 characters, so with "\r" and the terminator the text stays inside kCmdSize
        // and len never passes the buffer's end.
        len += std::snprintf(cmd + len, sizeof(cmd) - static_cast<size_t>(len), "%s %02X%02X%04d",
                             i == 0 ? "" : ",", static_cast<unsigned>(items[i].nService & 0xFF),
                             static_cast<unsigned>(items[i].nPid & 0xFF), value);
    }
    std::snprintf(cmd + len, sizeof(cmd) - static_cast<size_t>(len), "\r");
    return SendCheckOk(engine, cmd);
}

void FreeValueBuffer(tagObd2DeviceValue_t* rec)
{
    // The element type of delete[] must match the new[] in DecodeDeviceFrame: trouble codes of
    // kinds 3 and 7 are uint16_t arrays, and the other kinds hold byte arrays. A new kind with
    // another buffer type needs its own branch here.
    if (rec->uiKind == 3 || rec->uiKind == 7) {
        delete[] static_cast<uint16_t*>(rec->values.pData);
    } else {
        delete[] static_cast<uint8_t*>(rec->values.pData);
    }
    rec->values.pData = nullptr;
    rec->values.nCount = 0;
}

}  // namespace

// ---------------------------------------------------------------- single commands

int CObd2Ctrl::DeviceSetX31(int n)
{
    char cmd[kCmdSize] = {};
    std::snprintf(cmd, sizeof(cmd), "ATX31 %d\r", n);
    // Returns 1 for success and 0 for failure, unlike the neighbouring setters with their 0 and
    // -1. The list and download methods test for 0 before they go on.
    return SendCheckOk(*this, cmd) == 0 ? 1 : 0;
}

int CObd2Ctrl::DeviceSetX28()
{
    char cmd[kCmdSize] = {};
    std::snprintf(cmd, sizeof(cmd), "ATX28 2000,50\r");
    return SendCheckOk(*this, cmd);
}

int CObd2Ctrl::DeviceGetID(char* out)
{
    char cmd[kCmdSize] = {};
    std::snprintf(cmd, sizeof(cmd), "ATX03\r");
    char* answer = new (std::nothrow) char[kAnswerSize]();
    if (answer == nullptr) return -1;
    int result = -1;
    // Any answer other than null counts as success here; no "OK" is looked for, because the answer
    // text itself is the result.
    if (SendRecvAT(cmd, answer) != nullptr) {
        result = 0;
        if (out != nullptr) {
            // The caller's buffer must hold 32 bytes, as all of them are cleared. An answer of 32
            // or more characters is not copied, which leaves an empty string although the result
            // is 0.
            std::memset(out, 0, 32);
            if (std::strlen(answer) < 32) std::strcpy(out, answer);
        }
    }
    delete[] answer;
    return result;
}

int CObd2Ctrl::DeviceUpdateSoftware(IObd2DevicesoftWareUpdateListener* listener, const char* path)
{
    (void)path;  // this driver has no update protocol: nothing is read or sent
    // The listener is called before this method returns, on the caller's own thread, so it must be
    // ready for OnFinish inside the call.
    if (listener != nullptr) listener->OnFinish(-1);
    return -1;
}

int CObd2Ctrl::DeviceSetTime(int seconds)
{
    char cmd[kCmdSize] = {};
    std::snprintf(cmd, sizeof(cmd), "ATX01 %d\r", seconds);
    return SendCheckOk(*this, cmd);
}

int CObd2Ctrl::DeviceSetParamX11(int value)
{
    char cmd[kCmdSize] = {};
    std::snprintf(cmd, sizeof(cmd), "ATX11 %d\r", value);
    return SendCheckOk(*this, cmd);
}

int CObd2Ctrl::DeviceSetVehicleID(const char* id)
{
    char cmd[kCmdSize] = "ATX12 ";
    // A null id sends the command with nothing behind the blank.
    if (id != nullptr) AppendBounded(cmd, kCmdSize - 1, id);
    AppendBounded(cmd, kCmdSize, "\r");
    return SendCheckOk(*this, cmd);
}

int CObd2Ctrl::DeviceSetPidList(const tagObd2DevicePidList_t* list)
{
    if (list == nullptr) return -4;
    const int total = std::clamp(list->nCount, 0, 256);
    // The first batch goes out as "ATX04" and the later ones as "ATX07", each with at most ten
    // entries. A list of 23 is sent as 10, 10 and 3. The first failed batch ends the transfer and
    // its result is returned.
    int sent = std::min(total, 10);
    int result = SendPidBatch(*this, "ATX04", list->items, sent);
    if (result != 0) return result;
    while (sent < total) {
        // An abort leaves the adapter with part of the list: that is no success.
        if (IsAborted()) return -1;
        const int batch = std::min(total - sent, 10);
        result = SendPidBatch(*this, "ATX07", list->items + sent, batch);
        if (result != 0) return result;
        sent += batch;
    }
    return result;
}

int CObd2Ctrl::DeviceSetOptionX05(int index, int flag1, int flag2)
{
    char cmd[kCmdSize] = {};
    // One decimal digit for the index; anything else is not an option slot.
    if (index < 0 || index > 9) return -4;
    // Index 3 with flag1 set and flag2 clear gives "ATX05 310\r"; any flag value other than zero
    // is sent as '1'.
    std::snprintf(cmd, sizeof(cmd), "ATX05 %d%c%c\r", index, flag1 != 0 ? '1' : '0',
                  flag2 != 0 ? '1' : '0');
    return SendCheckOk(*this, cmd);
}

int CObd2Ctrl::DeviceSetSwitchX08(int flag)
{
    return SendCheckOk(*this, flag != 0 ? "ATX08\r" : "ATX09\r");
}

int CObd2Ctrl::DeviceDelFileByVehicleID(const char* id, const char* name)
{
    // The path has the form YARX/id/name, the same one the download command builds, so id and name
    // must be the values used for listing and download.
    char cmd[kCmdSize] = "ATX29 YARX/";
    AppendBounded(cmd, kCmdSize - 1, id != nullptr ? id : "");
    AppendBounded(cmd, kCmdSize - 1, "/");
    AppendBounded(cmd, kCmdSize - 1, name != nullptr ? name : "");
    AppendBounded(cmd, kCmdSize, "\r");
    return SendCheckOk(*this, cmd);
}

// ---------------------------------------------------------------- device file list

int CObd2Ctrl::DeviceGetFileStatByVehicleID(const char* id, int* count,
                                            tagOBD2DeviceTourRecordIdx_t** records)
{
    if (count == nullptr || records == nullptr) return -4;
    // The outputs are always ours to fill: a failure leaves a valid (maybe
    // empty) array that the caller frees.
    *count = 0;
    *records = nullptr;
    if (DeviceSetX31(256) == 0) return -1;
    // Paired with AtE1 on every way out below this point. A new early return has to call AtE1 too,
    // or the adapter stays in the changed mode for later commands.
    AtE0();

    char cmd[kCmdSize] = "ATX25 ";
    AppendBounded(cmd, kCmdSize - 1, id != nullptr ? id : "");
    AppendBounded(cmd, kCmdSize, "\r");
    SysLog("DeviceGetFileStatByVehicleID Start Act=%s \n", cmd);
    const int cmdLen = static_cast<int>(std::strlen(cmd));
    // A null channel counts as zero bytes written. The command is never empty, so that case leaves
    // through the error branch and the read loop can use m_pChunnel without testing it again.
    const int written = m_pChunnel != nullptr ? m_pChunnel->Write(cmd, cmdLen) : 0;
    if (written != cmdLen) {
        SysLog("QV305 Write error Size = %d\n", written);
        AtE1();
        return -1;
    }
    SysLog("QV305 Write %s\n", cmd);
    SysSleep(10);
    *count = 0;
    SysLog("DeviceGetFileStatByVehicleID beginTC=%d\r\n", static_cast<int>(SysGetTickCount()));

    char* buffer = new (std::nothrow) char[kAnswerSize]();
    if (buffer == nullptr) {
        AtE1();
        return -1;
    }
    int capacity = 0;
    int filled = 0;
    int sinceAck = 0;
    int emptyReads = 0;
    bool started = false;
    bool done = false;
    int result = 0;
    while (!done && !IsAborted()) {
        // Unparsed bytes stay at the front and new ones are read in behind them. If a line without
        // a carriage return fills all 511 bytes, room becomes 0, each pass counts as an empty
        // read, and the sixth ends the listing with -1.
        const int room = kAnswerRoom - filled;
        int got = room > 0 ? m_pChunnel->Read(buffer + filled, room, 0) : 0;
        if (got < 0) got = 0;
        if (got > room) got = room;
        // The search covers the kept bytes as well as the new ones, so an "ERROR" split over two
        // reads is still seen. It has to come before the parsing, which removes lines from the
        // buffer.
        if (Contains(buffer, filled + got, "ERROR")) {
            result = -1;
            break;
        }
        sinceAck += got;
        if (sinceAck >= kAckStep) {
            SysLog("\r\nDeviceGetFileStatByVehicleID StepTC=%d\r\n", static_cast<int>(SysGetTickCount()));
            m_pChunnel->Write("OK\r", 3);
            sinceAck = 0;
        }
        filled += got;
        if (got <= 0) {
            if (++emptyReads >= kMaxEmptyReads) {
                result = -1;
                break;
            }
        } else {
            emptyReads = 0;
        }
        // Until the first byte that is not blank arrives, blanks are thrown away. The lines that
        // came with that byte are parsed on the next pass, even if its read brings nothing.
        if (!started) {
            const int skip = SkipBlanks(buffer, filled);
            if (skip < filled) {
                filled = ShiftDown(buffer, skip, filled);
                started = true;
            } else {
                filled = ShiftDown(buffer, filled, filled);
            }
            continue;
        }
        filled = ShiftDown(buffer, SkipBlanks(buffer, filled), filled);
        // Takes out every complete line of the form name,size. A line without a comma is passed
        // over, and a tail without its carriage return waits for the next read.
        for (;;) {
            const char* cr = static_cast<const char*>(std::memchr(buffer, '\r', static_cast<size_t>(filled)));
            if (cr == nullptr) break;
            const int lineLen = static_cast<int>(cr - buffer);
            const char* comma = static_cast<const char*>(std::memchr(buffer, ',', static_cast<size_t>(lineLen)));
            if (comma != nullptr) {
                const int nameLen = static_cast<int>(comma - buffer);
                const int sizeLen = lineLen - nameLen - 1;
                char name[256] = {};
                char sizeText[32] = {};
                // Names and size texts that do not fit their fields are not
                // files this driver can ask for again: the line is dropped.
                if (nameLen < static_cast<int>(sizeof(name)) && sizeLen < static_cast<int>(sizeof(sizeText))) {
                    std::memcpy(name, buffer, static_cast<size_t>(nameLen));
                    std::memcpy(sizeText, comma + 1, static_cast<size_t>(sizeLen));
                    // The length comparison rejects a name with a zero byte in it, which the
                    // string functions would see as cut short.
                    if (std::strlen(name) == static_cast<size_t>(nameLen) && std::strstr(name, ".txt") != nullptr) {
                        tagOBD2DeviceTourRecordIdx_t rec;
                        std::memset(&rec, 0, sizeof(rec));
                        std::memcpy(rec.szName, name, sizeof(name));
                        rec.uiSize = static_cast<uint32_t>(SysAtoi(sizeText));
                        uint32_t stamp = 0;
                        // The stamp is built from the first eight characters of the name as four
                        // hex pairs, the leftmost pair highest: "5F3A1C00.txt" gives 0x5F3A1C00.
                        // The second condition stops at the end of a shorter name.
                        for (int i = 0; i + 1 < 8 && i + 1 < nameLen; i += 2) {
                            uint8_t byte = 0;
                            Obd2HexTextToByte(name + i, &byte);
                            stamp = (stamp << 8) | byte;
                        }
                        rec.uiStamp = stamp;
                        // The division rounds down before one is added: 5000 bytes give 2 + 1 = 3
                        // blocks, an exact 2046 gives 2, and an empty file still gives 1.
                        rec.uiBlocks = rec.uiSize / 2046 + 1;
                        if (*count >= capacity) {
                            const int newCap = capacity + kListGrowth;
                            auto* grown = new (std::nothrow) tagOBD2DeviceTourRecordIdx_t[newCap]();
                            if (grown == nullptr) {
                                result = -1;
                                // The break only leaves the line loop; done ends the read loop as
                                // well. The entries collected so far stay in *records with a
                                // matching *count, and the caller still has to free them.
                                done = true;
                                break;
                            }
                            if (*records != nullptr) {
                                std::memcpy(grown, *records, sizeof(tagOBD2DeviceTourRecordIdx_t) * static_cast<size_t>(*count));
                                delete[] *records;
                            }
                            *records = grown;
                            capacity = newCap;
                        }
                        (*records)[(*count)++] = rec;
                    }
                }
            }
            filled = ShiftDown(buffer, lineLen + 1, filled);
            // Drops a line feed behind the carriage return just consumed, so that the next name
            // starts at the first byte of the buffer.
            filled = ShiftDown(buffer, SkipBlanks(buffer, filled), filled);
        }
        // All complete lines are gone by now, so the prompt is looked for only in the unfinished
        // tail. It ends the listing after the last file has been stored.
        if (!done && std::memchr(buffer, '>', static_cast<size_t>(filled)) != nullptr) done = true;
    }
    if (!done && result == 0) result = -1;  // aborted before the prompt: list incomplete
    SysLog(result == -1 ? "DeviceGetFileStatByVehicleID End Fail \n" : "DeviceGetFileStatByVehicleID End OK \n");
    AtE1();
    delete[] buffer;
    return result;
}

// ---------------------------------------------------------------- device file download

int CObd2Ctrl::_DeviceGetFileByVehicleIDAndFileIdx(const char* id, const tagOBD2DeviceTourRecordIdx_t* record,
                                                   IObd2DeviceTourFileTransferListener* listener, uint8_t** raw,
                                                   int* rawLen)
{
    *raw = nullptr;
    *rawLen = 0;
    if (DeviceSetX31(256) == 0) return -1;
    AtE0();

    char cmd[kCmdSize] = "ATX26 YARX/";
    AppendBounded(cmd, kCmdSize - 1, id != nullptr ? id : "");
    AppendBounded(cmd, kCmdSize - 1, "/");
    AppendBounded(cmd, kCmdSize - 1, record->szName);
    AppendBounded(cmd, kCmdSize, "\r");
    SysLog("DeviceGetFileByVehicleIDAndFileIdx Start Act=%s \n", cmd);
    const int cmdLen = static_cast<int>(std::strlen(cmd));
    const int written = m_pChunnel != nullptr ? m_pChunnel->Write(cmd, cmdLen) : 0;
    if (written != cmdLen) {
        AtE1();
        SysLog("QV305 Write error Size = %d\n", written);
        return -1;
    }
    SysLog("QV305 Write %s\n", cmd);
    SysSleep(10);

    char* buffer = new (std::nothrow) char[kAnswerSize]();
    if (buffer == nullptr) {
        AtE1();
        return -1;
    }
    const uint32_t t0 = SysGetTickCount();
    uint32_t tlog = t0;
    uint32_t got = 0;
    int step = 0;
    int pending = 0;
    int emptyReads = 0;
    bool first = true;
    bool done = false;
    int result = -1;
    uint8_t* data = nullptr;
    int dataLen = 0;
    int dataCap = 0;
    // The cap below allows a listed size of 100000 up to 265536 raw bytes. Its upper bound of
    // INT32_MAX - kAnswerSize keeps dataLen + pending, which adds less than one buffer, within the
    // range of int.
    const uint32_t size = record->uiSize;
    // The most raw bytes taken for the listed size: twice it plus 64 KB.
    const int64_t limit = std::min<int64_t>(2 * static_cast<int64_t>(size) + 65536, INT32_MAX - kAnswerSize);

    while (!done && !IsAborted()) {
        const int room = kAnswerRoom - pending;
        int n = room > 0 ? m_pChunnel->Read(buffer + pending, room, 0) : 0;
        if (n < 0) n = 0;
        if (n > room) n = room;
        // Three counts run side by side: step is what came since the last "OK", pending is what
        // still lies in buffer, and got is the total used for progress and speed.
        step += n;
        pending += n;
        SysLog("CObd2Ctrl::_DeviceGetFileByVehicleIDAndFileIdx nReadSize=%d\n nStepSize=%d\n nTransSize=%d\n", n,
               step, pending);
        if (step >= kAckStep) {
            SysLog("CObd2Ctrl::_DeviceGetFileByVehicleIDAndFileIdx nStepSize=%d,SendOk\n", step);
            m_pChunnel->Write("OK\r", 3);
            step = 0;
        }
        got += static_cast<uint32_t>(n);
        if (first) {
            // The adapter echoes the command before the stream starts. The
            // stream is binary (time stamps hold zero bytes), so everything
            // behind the echo is kept by count, not as text. A read that
            // brought nothing yet does not use up the echo step.
            if (pending > 0) {
                int p = SkipBlanks(buffer, pending);
                // The echo is removed by its length, carriage return included, and its text is not
                // compared. The std::min keeps the position inside the bytes received. What
                // follows stays pending and is appended to data on the next pass.
                p = std::min(pending, p + cmdLen);
                p += SkipBlanks(buffer + p, pending - p);
                pending = ShiftDown(buffer, p, pending);
                first = false;
            }
        } else if (pending > 0) {
            // An adapter that streams on without its end marker would fill
            // memory; a file that runs far past its listed size is given up.
            if (dataLen + pending > limit) {
                SysLog("CObd2Ctrl::_DeviceGetFileByVehicleIDAndFileIdx stream runs past %lld bytes\n",
                       static_cast<long long>(limit));
                break;
            }
            if (dataLen + pending > dataCap) {
                // Doubling keeps the copies linear in the file's length.
                const int64_t wanted = std::max<int64_t>(static_cast<int64_t>(dataCap) * 2,
                                                         static_cast<int64_t>(dataLen) + pending + kRawGrowth);
                // The first block of 511 bytes reserves 2557, the next growth 5114, and so on.
                // Since the run-past check has already passed, a capacity cut down to limit still
                // holds dataLen + pending.
                const int newCap = static_cast<int>(std::min<int64_t>(wanted, limit));
                auto* grown = new (std::nothrow) uint8_t[newCap]();
                // The old block is still in data at this point and is freed after the loop,
                // because result is still -1.
                if (grown == nullptr) break;
                if (data != nullptr) {
                    std::memcpy(grown, data, static_cast<size_t>(dataLen));
                    delete[] data;
                }
                data = grown;
                dataCap = newCap;
            }
            std::memcpy(data + dataLen, buffer, static_cast<size_t>(pending));
            dataLen += pending;
            std::memset(buffer, 0, kAnswerSize);
            pending = 0;
            static const uint8_t kEnd[4] = {0xBB, 0x03, 0x03, 0xEE};
            // The marker is compared at the end of the collected data and not in the read buffer,
            // so it is also recognised when its four bytes arrive in separate reads.
            if (dataLen >= 4 && std::memcmp(data + dataLen - 4, kEnd, 4) == 0) {
                done = true;
                result = 0;
            }
        }
        if (n <= 0) {
            if (++emptyReads >= kMaxEmptyReads) break;
            SysSleep(10);
        } else {
            emptyReads = 0;
        }
        // The total includes the echo and the escape bytes of the stream, so it can pass the
        // listed size; without this cut the progress would rise above 90.
        if (got > size) got = size;
        if (listener != nullptr) {
            // The transfer takes up the first 90 percent and the caller reports 100 after
            // decoding. With 5000 of 20000 bytes the result is 22. The 64-bit product avoids an
            // overflow that 32 bits would reach at about 47 MB.
            const int percent = size == 0 ? 0 : static_cast<int>(static_cast<uint64_t>(got) * 90 / size);
            listener->OnProgress(percent, record);
        }
        const uint32_t now = SysGetTickCount();
        // The unsigned difference stays right when the tick counter wraps. As at least five
        // seconds have passed, the division below cannot be by zero; the speed line after the loop
        // has to test for that itself.
        if (now - tlog >= 5000) {
            tlog = now;
            SysLog("DeviceGetFileStatByVehicleID Speed = %f byte/millsec\r\n",
                   static_cast<double>(got) / static_cast<double>(now - t0));
        }
    }
    // Only a stream that reached its end marker is a whole tour file; an abort,
    // a stall or a failed allocation leaves a partial file that is not decoded.
    if (result == 0) {
        SysLog("DeviceGetFileStatByVehicleID End OK \n");
        if (listener != nullptr) listener->OnProgress(90, record);
        const uint32_t now = SysGetTickCount();
        SysLog("DeviceGetFileStatByVehicleID Speed = %f byte/millsec\r\n",
               now == t0 ? 0.0 : static_cast<double>(got) / static_cast<double>(now - t0));
        *raw = data;
        *rawLen = dataLen;
    } else {
        SysLog("DeviceGetFileStatByVehicleID End Fail \n");
        // Only the success branch hands the block to the caller, who then frees it with delete[].
        // Here it is still owned by this method, and *raw stays null.
        delete[] data;
    }
    AtE1();
    delete[] buffer;
    return result;
}

int CObd2Ctrl::DeviceGetFileByVehicleIDAndFileIdx(const char* id, const tagOBD2DeviceTourRecordIdx_t* record,
                                                  IObd2DeviceTourFileTransferListener* listener, int* count,
                                                  tagObd2DeviceValue_t** values)
{
    if (record == nullptr || count == nullptr || values == nullptr) return -4;
    *count = 0;
    *values = nullptr;
    if (listener != nullptr) listener->OnProgress(0, record);
    uint8_t* raw = nullptr;
    int rawLen = 0;
    int result = _DeviceGetFileByVehicleIDAndFileIdx(id, record, listener, &raw, &rawLen);
    // Nothing has to be freed on this path, because raw is set only when the transfer succeeds.
    if (result != 0) return result;
    // The decoder overwrites raw while it works, so the buffer is of no further use afterwards.
    // The decoded values have buffers of their own and stay valid after raw is deleted.
    result = DecodeDeviceTourFile(raw, rawLen, count, values);
    if (listener != nullptr) listener->OnProgress(100, record);
    delete[] raw;
    return result;
}

// ---------------------------------------------------------------- tour file decoder

int CObd2Ctrl::DecodeDeviceTourFile(uint8_t* raw, int length, int* count, tagObd2DeviceValue_t** values)
{
    *count = 0;
    *values = nullptr;
    if (raw == nullptr || length < 9) return -17;
    std::memset(raw + length - 4, 0, 4);
    // Leaves the four bytes of the end marker out of the scan, so they are never taken as part of
    // a frame.
    const int usable = length - 4;
    int capacity = 0;
    int pos = 0;
    while (pos < usable) {
        // Next frame: a 0xBB followed by type 0x02, up to the first 0xEE.
        int begin = -1;
        for (int i = pos; i + 1 < usable; ++i) {
            if (raw[i] == 0xBB && raw[i + 1] == 0x02) {
                begin = i;
                break;
            }
        }
        // No further frame start is the normal end of the scan. A frame without its closing 0xEE
        // ends it too, and the records found before are kept with result 0.
        if (begin < 0) break;
        int end = -1;
        for (int i = begin; i < usable; ++i) {
            if (raw[i] == 0xEE) {
                end = i;
                break;
            }
        }
        if (end < 0) break;
        // Unstuff in place from pos on; the output never overtakes the input.
        int out = pos;
        // The 0xBB is left out, so the unstuffed frame begins with its type byte 0x02 at raw[pos].
        int in = begin + 1;
        while (in < end) {
            // Inside a frame AA 0B stands for BB, AA 0E for EE and AA 0A for AA, which is why the
            // first plain 0xEE can be taken as the end. An 0xAA with any other follower, or as the
            // last byte, is copied unchanged.
            if (raw[in] == 0xAA && in + 1 < end) {
                const uint8_t next = raw[in + 1];
                if (next == 0x0B || next == 0x0E || next == 0x0A) {
                    raw[out++] = next == 0x0B ? 0xBB : (next == 0x0E ? 0xEE : 0xAA);
                    in += 2;
                    continue;
                }
            }
            raw[out++] = raw[in++];
        }
        tagObd2DeviceValue_t rec;
        // A frame with a wrong length or checksum is left out and the scan goes on behind it. Such
        // a frame has no value buffer yet, so there is nothing to free.
        if (DecodeDeviceFrame(raw + pos, out - pos, &rec) == 0) {
            if (*count >= capacity) {
                const int newCap = capacity + kValueGrowth;
                auto* grown = new (std::nothrow) tagObd2DeviceValue_t[newCap]();
                if (grown == nullptr) {
                    // This record is not in the array yet, so its buffer has to be released here.
                    // The earlier records stay in *values with their count for the caller to free.
                    FreeValueBuffer(&rec);
                    return -1;
                }
                if (*values != nullptr) {
                    // The bytewise copy carries the pData pointers into the new array. The value
                    // buffers themselves are not duplicated and must not be freed with the old
                    // array.
                    std::memcpy(static_cast<void*>(grown), *values, sizeof(tagObd2DeviceValue_t) * static_cast<size_t>(*count));
                    delete[] *values;
                }
                *values = grown;
                capacity = newCap;
            }
            (*values)[(*count)++] = rec;
        }
        pos = end + 1;
    }
    return 0;
}

int CObd2Ctrl::DecodeDeviceFrame(const uint8_t* frame, int length, tagObd2DeviceValue_t* rec)
{
    std::memset(rec, 0, sizeof(*rec));
    // Layout after unstuffing: type at 0, time at 1 to 4, kind at 5, pid at 6, data length n at 7,
    // data from 8, checksum at 8 + n. This test comes first so that the fixed fields can be read.
    if (length <= 8) return -1;
    const uint32_t time = ReadBe32(frame + 1);
    const uint8_t kind = frame[5];
    const uint8_t pid = frame[6];
    const int n = frame[7];
    if (length != n + 9) return -1;
    uint8_t sum = 0;
    // The checksum is the sum of all bytes before it, modulo 256, type byte included. For 02 00 00
    // 00 10 01 0C 04 41 0C 1A F8 the sum is 0x182, so the last byte must be 0x82.
    for (int i = 0; i < 8 + n; ++i) sum = static_cast<uint8_t>(sum + frame[i]);
    if (sum != frame[8 + n]) return -1;
    rec->uiTime = time;
    rec->uiKind = kind;
    rec->uiPid = pid;
    const uint8_t* data = frame + 8;
    if (kind == 3 || kind == 7) {
        int codeCount = 0;
        uint16_t* codes = nullptr;
        // The same decoding as a live read of the service on the current protocol.
        if (IsCanProtocolNo() != 0) {
            if (kind == 3) m_CanMode3.DecodeTroubleCodes(data, n, &codeCount, &codes);
            else m_CanMode7.DecodeTroubleCodes(data, n, &codeCount, &codes);
        } else {
            if (kind == 3) m_Mode3.DecodeTroubleCodes(data, n, &codeCount, &codes);
            else m_Mode7.DecodeTroubleCodes(data, n, &codeCount, &codes);
        }
        rec->values.nCount = codeCount;
        rec->values.pData = codes;
        // A frame without trouble codes still gives a record, with its time and kind, a count of
        // zero and a null pointer.
        if (codeCount <= 0) {
            delete[] codes;
            rec->values.nCount = 0;
            rec->values.pData = nullptr;
        }
        return 0;
    }
    // These frames are kept as records without a value and still return 0, so a reader of the list
    // must check nCount before using pData.
    if (kind != 1 || pid == 0x00 || pid == 0x20 || pid == 0x40 || pid > 0x4E) return 0;
    if (pid == 0x42) {
        // The recorded battery voltage comes as A B in millivolts.
        // Kept as bytes like every other kind-1 buffer, so one rule frees them all.
        auto* element = new uint8_t[sizeof(tagObd2ValueFloat_t)]();
        tagObd2ValueFloat_t value{};
        // The first two data bytes are skipped and the next two are the value: 2E E0 is 12000,
        // which gives 12.0 volts. With fewer than four bytes the value stays 0.
        if (n >= 4) value.fValue = static_cast<float>((data[2] << 8 | data[3]) * 0.001);
        value.ucStatus = 0;
        std::memcpy(element, &value, sizeof(value));
        rec->values.nCount = 1;
        rec->values.pData = element;
        return 0;
    }
    const int elementSize = CObd2Mode1Access::PidElementSize(pid);
    if (elementSize <= 0) return 0;
    auto* element = new uint8_t[elementSize]();
    tagObd2PidResult_t list;
    // The list is only a local wrapper that lets the live-data decoder write into element; the
    // record takes over the buffer below. It starts zeroed, so whatever the decoder leaves
    // unwritten reads as zero.
    list.nCount = 1;
    list.pData = element;
    if (IsCanProtocolNo() != 0) m_CanMode1.DecodePidAnswer(pid, data, n, &list);
    else m_Mode1.DecodePidAnswer(pid, data, n, &list);
    rec->values.nCount = 1;
    rec->values.pData = element;
    return 0;
}

}  // namespace obd2lib_qv305

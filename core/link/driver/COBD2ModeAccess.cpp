/*
 * Sends text commands to an OBD adapter over a channel, gathers the reply until its '>' prompt
 * arrives, and turns it into plain text or raw bytes. The public send methods differ in the
 * exchange kind they hand to Exchange; RunExchange then writes, polls and classifies, and the
 * check functions clean and parse inside the caller's answer buffer. That buffer must hold
 * OBD2_ANSWER_SIZE bytes, since it is zeroed whole and filled up to its last byte. On top of this
 * sit the AT commands, the ECU support records, the splitters for answers with headers or frame
 * numbers, and the reads of support lists and trouble codes.
 */
#include "core/link/driver/COBD2ModeAccess.h"

#include <cstring>
#include <new>

#include "core/link/driver/Obd2HexText.h"
#include "systemlib/system/systemapi.h"

namespace obd2lib_qv305 {

namespace {

// Room for text in an answer buffer: the last byte always stays a terminator.
constexpr int32_t kAnswerRoom = OBD2_ANSWER_SIZE - 1;
// Longest command the completeness test compares (a copy of at most 31).
constexpr int32_t kEchoCopy = 31;
// Forced completion appends CR, LF and '>' behind at most this much text.
constexpr int32_t kForcedCompletionMax = 508;

constexpr int32_t kFirstSupportPid = 1;
constexpr int32_t kLastCountedPid = 254;
// PID 264 is the last bit of the 33rd record byte (263 / 8 = 32), so a support record must be at
// least 33 bytes long for IsSupported.
constexpr int32_t kLastRecordPid = 264;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The support PIDs 20, 40 ... E0 are not counted as supported PIDs.
bool IsSupportPid(int32_t pid) { return pid % 32 == 0; }

// Removes NUL bytes from n bytes at p; returns the new count.
int32_t DropNuls(char* p, int32_t n) {
  // Compacts in place: kept never runs ahead of i, so no byte is overwritten before it has been
  // looked at.
  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (p[i] != '\0') p[kept++] = p[i];
  }
  for (int32_t i = kept; i < n; ++i) p[i] = '\0';
  return kept;
}

// Drops everything up to the end of marker, and the line end behind it
// (CR LF and one more CR when that follows, or else a single CR).
void DropThroughMarker(char* text, const char* marker) {
  // Text in front of the marker goes too, because the remainder is moved to the start of text.
  char* found = std::strstr(text, marker);
  if (found == nullptr) return;
  char* rest = found + std::strlen(marker);
  if (rest[0] == '\r' && rest[1] == '\n') {
    rest += 2;
    if (rest[0] == '\r') ++rest;
  } else if (rest[0] == '\r') {
    ++rest;
  }
  std::memmove(text, rest, std::strlen(rest) + 1);
}

void DropLeading(char* text, char* from) {
  while (IsLineEnd(*from)) ++from;
  // The two ranges overlap, so this has to be memmove; the + 1 takes the terminator along.
  std::memmove(text, from, std::strlen(from) + 1);
}

// Null stands for a missing list, an empty one or one without data, so callers need a single test
// before they loop.
const tagObd2SupportRecord_t* Records(const tagObd2PidResult_t* list) {
  if (list == nullptr || list->nCount <= 0 || list->pData == nullptr) return nullptr;
  return static_cast<const tagObd2SupportRecord_t*>(list->pData);
}

}  // namespace

COBD2ModeAccess::COBD2ModeAccess()
    : m_pChunnel(nullptr), m_pAbortFlag(nullptr), m_nProtocol(-1), m_ucServiceNo(0) {}

COBD2ModeAccess::~COBD2ModeAccess() = default;

// ---------------------------------------------------------------------------
// Exchanges
// ---------------------------------------------------------------------------

char* COBD2ModeAccess::SendRecvData(const char* command, char* answer, int32_t* byteCount) {
  return Exchange(command, answer, byteCount, kData);
}

char* COBD2ModeAccess::SendRecvDataLines(const char* command, char* answer, int32_t* byteCount, int32_t* lineEnds,
                                         int32_t maxLines, int32_t* lineCount) {
  if (lineCount != nullptr) *lineCount = 0;
  // Without an array the room is 0, and the parser then records no line ends. The ends are running
  // byte counts: two lines of six bytes give 6 and 12.
  AnswerLines lines = {lineEnds, (lineEnds != nullptr && maxLines > 0) ? maxLines : 0, 0};
  char* result = Exchange(command, answer, byteCount, kData, &lines);
  if (result != nullptr && lineCount != nullptr) *lineCount = lines.count;
  return result;
}

char* COBD2ModeAccess::SendRecvText(const char* command, char* answer) {
  return Exchange(command, answer, nullptr, kText);
}

char* COBD2ModeAccess::SendRecvAT(const char* command, char* answer) {
  return Exchange(command, answer, nullptr, kAT);
}

char* COBD2ModeAccess::SendRecvNoData(const char* command, char* answer) {
  return Exchange(command, answer, nullptr, kNoDataEx);
}

char* COBD2ModeAccess::Exchange(const char* command, char* answer, int32_t* byteCount, EExchangeKind kind,
                                AnswerLines* lines) {
  int32_t failure = OBD2_EXCHANGE_NO_ANSWER;
  char* result = RunExchange(command, answer, byteCount, kind, lines, &failure);
  // Written after every exchange, including those that return before anything is sent, so the
  // record always speaks of the latest call.
  if (m_pFailureRecord != nullptr) *m_pFailureRecord = (result != nullptr) ? OBD2_EXCHANGE_ANSWERED : failure;
  return result;
}

// *failure says why null came back: OBD2_EXCHANGE_NO_DATA when the adapter
// answered without data, else OBD2_EXCHANGE_NO_ANSWER as it starts.
char* COBD2ModeAccess::RunExchange(const char* command, char* answer, int32_t* byteCount, EExchangeKind kind,
                                   AnswerLines* lines, int32_t* failure) {
  if (byteCount != nullptr) *byteCount = 0;
  if (command == nullptr || answer == nullptr) return nullptr;
  // Tested before the buffer is cleared: an exchange refused here leaves the answer buffer as the
  // caller had it.
  if (IsAborted()) return nullptr;
  std::memset(answer, 0, OBD2_ANSWER_SIZE);
  if (m_pChunnel == nullptr) return nullptr;

  const int32_t length = static_cast<int32_t>(strnlen(command, OBD2_COMMAND_SIZE));
  // A short write counts as failure, as the adapter would hold only part of a command.
  if (m_pChunnel->Write(command, length) != length) return nullptr;
  SysSleep(10);

  const int32_t asBytes = (kind == kData) ? 1 : 0;
  int32_t filled = 0;
  int32_t reads = 0;
  int32_t emptyRun = 0;
  int32_t lastState = -1;  // nothing classified yet
  // Each pass appends what has arrived and classifies the whole text again. That works because the
  // check functions change the buffer only once the prompt is there; an unfinished text stays as
  // it is for the next read.
  for (;;) {
    if (IsAborted()) break;
    const int32_t room = kAnswerRoom - filled;
    // A full buffer without a prompt is not an answer we can read.
    if (room <= 0) break;
    int32_t got = m_pChunnel->Read(answer + filled, room, 1);
    if (got < 0) got = 0;
    if (got > room) got = room;
    // NUL bytes that slip through the transport would cut the text short.
    got = DropNuls(answer + filled, got);
    filled += got;
    answer[filled] = '\0';
    ++reads;
    // Counts empty reads in a row; a single byte starts it afresh, so a slow but steady answer is
    // not given up.
    emptyRun = (got == 0) ? emptyRun + 1 : 0;

    int32_t count = 0;
    const int32_t state = (kind == kAT) ? CheckATAnswer(command, answer, &count)
                                        : CheckAnswer(command, answer, asBytes, &count, lines);
    if (state == kComplete) {
      if (byteCount != nullptr) *byteCount = count;
      return answer;
    }
    // A refusal is recorded like NO DATA: in both cases the adapter did answer, which a caller can
    // tell from silence.
    if (state == kNoData || state == kRefused) {
      *failure = OBD2_EXCHANGE_NO_DATA;
      return nullptr;
    }
    lastState = state;

    if (kind == kData) {
      // The twelfth empty read in a row gives up. Outside a bus search the waits before it add up
      // to 3 x 30 + 3 x 50 + 5 x 100 = 740 ms, plus the time spent in the reads.
      if (got == 0 && emptyRun >= 12) break;
      // While the adapter reports a search the pause is 2 s, so the same eleven waits allow about
      // 22 s of silence.
      if (state == kSearching) {
        SysSleep(2000);
      } else {
        SysSleep(emptyRun <= 3 ? 30 : (emptyRun <= 6 ? 50 : 100));
      }
    } else if (kind == kAT) {
      // An AT exchange ends at the first empty read from the sixth on, about a second after the
      // first, and at the 33rd read even if data still trickles in.
      if ((got == 0 && reads >= 6) || reads >= 33) break;
      SysSleep(200);
    } else {
      // Text exchanges are the patient ones: silence ends them from the 128th read on, and an
      // empty read costs 210 ms.
      if (got == 0 && reads >= 128) break;
      // The casts matter: where plain char is signed, a byte 0xAA would be negative and never
      // equal 0xAA.
      if (state == kIncomplete && filled >= 4 && static_cast<uint8_t>(answer[0]) == 0x55 &&
          static_cast<uint8_t>(answer[1]) == 0xAA) {
        break;
      }
      if (got == 0) SysSleep(200);
      SysSleep(10);
    }
  }

  // An adapter that never sends the prompt after a long answer is still
  // understood when its answer carries the echo.
  if (kind == kNoDataEx && lastState == kIncomplete) {
    // lastState must be kIncomplete, so a reply still showing the search text is not completed by
    // force. The four bytes copied are CR, LF, '>' and the terminator, which makes 512 bytes at
    // the longest permitted text.
    const int32_t textLength = static_cast<int32_t>(std::strlen(answer));
    if (textLength <= kForcedCompletionMax) {
      std::memcpy(answer + textLength, "\r\n>", 4);
      int32_t count = 0;
      if (CheckAnswer(command, answer, 0, &count) == kComplete) return answer;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Classification and clean-up
// ---------------------------------------------------------------------------

int32_t COBD2ModeAccess::IsAnswerComplete(const char* command, const char* buffer) {
  if (command == nullptr || buffer == nullptr) return 0;
  const size_t n = std::strlen(buffer);
  // The prompt must be the very last character; a '>' further in may belong to an earlier
  // exchange.
  if (n < 2 || buffer[n - 1] != '>') return 0;
  char a[kEchoCopy + 1] = {};
  // The command's own line end is stripped from the copy, so the echo is found whatever line end
  // the adapter puts behind it.
  size_t len = strnlen(command, kEchoCopy);
  std::memcpy(a, command, len);
  while (len > 0 && IsLineEnd(a[len - 1])) a[--len] = '\0';
  if (std::strstr(buffer, a) != nullptr) return 1;
  // The answer's service byte: 010C is answered 410C.
  if (len > 0) {
    // The comparison is literal: 010C finds 410C, but not the spaced form 41 0C, which is
    // recognised through its echo instead.
    a[0] = '4';
    if (std::strstr(buffer, a) != nullptr) return 1;
  }
  return 0;
}

// Returns a pointer into buffer, not a copy, and cuts the text there. Example with CR line ends:
// ">010C", CR, "410C1AF8", CR, CR, ">" has two prompts, so the text starts behind the first one,
// loses the last prompt and the trailing CRs, then the echo line, and leaves "410C1AF8" with
// length 8.
char* COBD2ModeAccess::TakeLastAnswer(char* buffer, int32_t* length) {
  if (length != nullptr) *length = 0;
  if (buffer == nullptr) return nullptr;
  char* last = nullptr;
  char* previous = nullptr;
  for (char* p = buffer; *p != '\0'; ++p) {
    if (*p == '>') {
      previous = last;
      last = p;
    }
  }
  // With two prompts or more, the text between the last two is the newest answer; whatever stands
  // earlier is left over from before.
  char* text = (previous != nullptr) ? previous + 1 : buffer;
  while (IsLineEnd(*text)) ++text;
  size_t n = std::strlen(text);
  if (n == 0 || text[n - 1] != '>') return nullptr;
  text[--n] = '\0';
  while (IsLineEnd(*text) || *text == '>') {
    ++text;
    --n;
  }
  // Nothing but line ends in front of the prompt: the caller treats null as a complete answer
  // without data.
  if (n == 0) return nullptr;
  while (n > 0 && (IsLineEnd(text[n - 1]) || text[n - 1] == ' ')) text[--n] = '\0';
  // Drop the echoed command line.
  if (char* crlf = std::strstr(text, "\r\n")) text = crlf + 2;
  if (char* cr = std::strchr(text, '\r')) text = cr + 1;
  if (length != nullptr) *length = static_cast<int32_t>(std::strlen(text));
  return text;
}

// Works in place in three steps: status markers, frame numbers, leading tokens. Example: "014",
// CR, "0: 49 02", CR, "1: 31 44" first becomes "014", CR, "49 02", CR, "31 44"; then the count
// line goes and "49 02", CR, "31 44" remains.
void COBD2ModeAccess::CleanAnswer(char* text) {
  if (text == nullptr) return;
  DropThroughMarker(text, "BUS INIT...OK");
  DropThroughMarker(text, "SEARCHING...");

  // Frame numbers "N: " of a multi-frame answer: the text behind each line's
  // "N: " moves up to just behind the line break in front of it.
  char* lineBreak = std::strstr(text, "\r\n");
  size_t breakLength = 2;
  // The style of the first line break found is used for the whole text: CR LF if there is one
  // anywhere, else a bare CR.
  if (lineBreak == nullptr) {
    lineBreak = std::strchr(text, '\r');
    breakLength = 1;
  }
  while (lineBreak != nullptr) {
    // Searching from the start is enough, as every frame number handled so far has lost its colon.
    char* colon = std::strchr(text, ':');
    if (colon == nullptr) break;
    char* target = lineBreak + breakLength;
    // A ':' in front of the current line break has no frame-number meaning.
    if (colon < target) break;
    char* source = colon + 1;
    // Steps over the blank behind the colon, but not over the terminator of a text that ends with
    // the colon.
    if (*source != '\0') ++source;
    std::memmove(target, source, std::strlen(source) + 1);
    lineBreak = (breakLength == 2) ? std::strstr(target, "\r\n") : std::strchr(target, '\r');
  }

  // Leading tokens: the byte-count line of a multi-frame answer ("014" alone
  // on its line, or "014 "), and a three-digit CAN header ("7E8 ").
  for (;;) {
    // The tests run left to right and a terminator is not a hex digit, so a text shorter than four
    // characters is not read past its end.
    if (IsHexDigit(text[0]) && IsHexDigit(text[1]) && IsHexDigit(text[2]) && IsLineEnd(text[3])) {
      DropLeading(text, text + 3);
      continue;
    }
    char* blank = std::strchr(text, ' ');
    // Spaced data bytes have their first blank at index 2, which ends the loop: "7E8 06 41 00"
    // loses "7E8 " and stops at "06 41 00".
    if (blank != nullptr && blank - text >= 3) {
      DropLeading(text, blank + 1);
      continue;
    }
    break;
  }
}

// Tells the exchange loop whether to wait, stop or deliver. On kComplete the result lies at the
// start of buffer, as bytes or as text, and count holds its length; byte results carry no
// terminator and may have remains of the text behind them, so readers must go by count.
int32_t COBD2ModeAccess::CheckAnswer(const char* command, char* buffer, int32_t asBytes, int32_t* count,
                                     AnswerLines* lines) {
  if (count != nullptr) *count = 0;
  if (lines != nullptr) lines->count = 0;
  if (command == nullptr || buffer == nullptr) return kIncomplete;
  if (!IsAnswerComplete(command, buffer)) {
    // Both results mean "read on"; the search state merely makes a byte exchange poll more slowly.
    return (std::strstr(buffer, "SEARCHING...") != nullptr) ? kSearching : kIncomplete;
  }
  int32_t length = 0;
  char* text = TakeLastAnswer(buffer, &length);
  if (text == nullptr) {
    // No text: complete, with 0 bytes or an empty text.
    buffer[0] = '\0';
    return kComplete;
  }
  // These tests have to come before CleanAnswer, which takes a first word of three or more letters
  // for a leading token: "UNABLE TO CONNECT" would shrink to "TO CONNECT" and no longer be
  // recognised.
  if (std::strstr(text, "NO DATA") != nullptr) return kNoData;
  if (std::strchr(text, '?') != nullptr || std::strstr(text, "UNABLE TO CONNECT") != nullptr ||
      std::strstr(text, "ERROR") != nullptr) {
    return kRefused;
  }
  // An answer that is nothing but its echo carries no data.
  char echo[kEchoCopy + 1] = {};
  size_t echoLength = strnlen(command, kEchoCopy);
  std::memcpy(echo, command, echoLength);
  while (echoLength > 0 && IsLineEnd(echo[echoLength - 1])) echo[--echoLength] = '\0';
  // Example: "0100", CR, ">" trims to "0100" with no line break left to cut the echo at. Parsed as
  // data it would yield two bytes that no ECU sent.
  if (echoLength > 0 && std::strcmp(text, echo) == 0) {
    buffer[0] = '\0';
    return kComplete;
  }
  CleanAnswer(text);
  int32_t parsed = 0;
  // Input and output share the buffer. Each byte comes from at least two characters and the text
  // starts at or behind the buffer's start, so writing does not overtake reading.
  if (asBytes != 0 && lines != nullptr) {
    ParseAnswerBytes(text, buffer, &parsed, lines);
  } else {
    ParseAnswer(text, length, buffer, &parsed, asBytes);
  }
  if (count != nullptr) *count = parsed;
  return kComplete;
}

// Accepts a reply only if a CR, or CR LF, stands in front of the prompt; otherwise null, which
// CheckATAnswer reports as complete with an empty text. The echo line is still in the result.
char* COBD2ModeAccess::TrimATAnswer(char* buffer) {
  if (buffer == nullptr) return nullptr;
  size_t n = std::strlen(buffer);
  if (n == 0 || buffer[n - 1] != '>') return nullptr;
  buffer[--n] = '\0';
  if (n == 0) return nullptr;
  const bool lineEnded = buffer[n - 1] == '\r' || (buffer[n - 1] == '\n' && n >= 2 && buffer[n - 2] == '\r');
  if (!lineEnded) return nullptr;
  char* text = buffer;
  while (IsLineEnd(*text) || *text == '>') ++text;
  if (*text == '\0') return nullptr;
  n = std::strlen(text);
  while (n > 0 && (IsLineEnd(text[n - 1]) || text[n - 1] == ' ')) text[--n] = '\0';
  return text;
}

// Unlike CheckAnswer this asks for no echo or service byte: an AT reply such as OK names no
// command, so the prompt alone marks the end.
int32_t COBD2ModeAccess::CheckATAnswer(const char* command, char* buffer, int32_t* count) {
  if (count != nullptr) *count = 0;
  if (command == nullptr || buffer == nullptr) return kIncomplete;
  const size_t n = std::strlen(buffer);
  if (n < 2 || buffer[n - 1] != '>') {
    return (std::strstr(buffer, "SEARCHING...") != nullptr) ? kSearching : kIncomplete;
  }
  char* text = TrimATAnswer(buffer);
  if (text == nullptr) {
    buffer[0] = '\0';
    return kComplete;
  }
  if (std::strstr(text, "NO DATA") != nullptr) return kNoData;
  if (std::strstr(text, "UNABLE TO CONNECT") != nullptr) return kRefused;
  // "AT Z" answers with a banner that may hold '?'.
  if (std::strchr(text, '?') != nullptr && std::strstr(command, "AT Z") == nullptr) return kRefused;
  if (command[0] != '\0') {
    // The command is matched with its CR, so "AT H1", CR, "OK" becomes "OK". An echo with nothing
    // behind it has lost its CR in trimming and stays.
    if (char* echo = std::strstr(text, command)) text = echo + std::strlen(command);
  }
  int32_t parsed = 0;
  ParseAnswer(text, static_cast<int32_t>(std::strlen(text)), buffer, &parsed, 0);
  if (count != nullptr) *count = parsed;
  return kComplete;
}

namespace {

// Moves p behind the status markers an answer may begin with.
char* SkipStatusMarkers(char* p) {
  // Each marker is looked for once, from where the previous one ended. CheckAnswer has already
  // removed them through CleanAnswer; for AT replies this is the place where they go.
  static const char* const kMarkers[] = {"BUS INIT...OK", "SEARCHING..."};
  for (const char* marker : kMarkers) {
    if (char* found = std::strstr(p, marker)) {
      p = found + std::strlen(marker);
      if (*p != '\0') ++p;  // and the line-end character behind it
    }
  }
  return p;
}

}  // namespace

void COBD2ModeAccess::ParseAnswerBytes(char* text, char* out, int32_t* outCount, AnswerLines* lines) {
  uint8_t* o = reinterpret_cast<uint8_t*>(out);
  char* t = SkipStatusMarkers(text);
  for (;;) {
    const int32_t before = *outCount;
    const int32_t more = HexLineToBytes(&t, &o, outCount);
    // Lines that yield no byte get no entry. Lines beyond the room are still converted, so the
    // byte count can exceed the last recorded end.
    if (lines != nullptr && *outCount > before && lines->count < lines->room) lines->ends[lines->count++] = *outCount;
    if (more != 0) break;
  }
}

char* COBD2ModeAccess::ParseAnswer(char* text, int32_t length, char* out, int32_t* outCount, int32_t asBytes) {
  int32_t dummy = 0;
  if (outCount == nullptr) outCount = &dummy;
  *outCount = 0;
  if (text == nullptr || out == nullptr) return out;
  (void)length;  // the text is terminated; its length is taken from it
  if (asBytes != 0) {
    ParseAnswerBytes(text, out, outCount, nullptr);
  } else {
    char* p = SkipStatusMarkers(text);
    const size_t n = std::strlen(p);
    // out may be the buffer that p points into, hence memmove rather than a plain copy.
    std::memmove(out, p, n + 1);
    *outCount = static_cast<int32_t>(n);
  }
  return out;
}

// Converts one line up to its CR and moves all three positions on, so the caller can simply call
// again. 0 means another line may follow, -17 that the text has ended; the last line's bytes are
// counted in both cases.
int32_t COBD2ModeAccess::HexLineToBytes(char** textPos, uint8_t** outPos, int32_t* count) {
  char* line = *textPos;
  char* cr = std::strchr(line, '\r');
  size_t n = (cr != nullptr) ? static_cast<size_t>(cr - line) : std::strlen(line);
  // A closing blank would make an unspaced line look spaced: "410C " would be split in steps of
  // three instead of two.
  if (n > 0 && line[n - 1] == ' ') line[--n] = '\0';
  const bool spaced = std::memchr(line, ' ', n) != nullptr;
  const size_t step = spaced ? 3 : 2;
  // The last spaced token has no blank behind it, hence the + 2: "41 0C 1A F8" has 11 characters
  // and (11 + 2) / 3 = 4 bytes; "410C1AF8" has 8 / 2 = 4.
  const size_t tokens = spaced ? (n + 2) / 3 : n / 2;
  uint8_t* out = *outPos;
  for (size_t i = 0; i < tokens; ++i) {
    // A token that is not two hex digits leaves its byte as it was.
    Obd2HexTextToByte(line + i * step, out + i);
  }
  *outPos = out + tokens;
  *count += static_cast<int32_t>(tokens);
  if (cr != nullptr) {
    *textPos = cr + 1;
    return 0;
  }
  return -17;
}

// ---------------------------------------------------------------------------
// Support records
// ---------------------------------------------------------------------------

int32_t COBD2ModeAccess::IsSupported(const uint8_t* record, int32_t pid) {
  if (record == nullptr || pid < kFirstSupportPid || pid > kLastRecordPid) return 0;
  const int32_t bit = pid - 1;
  // The highest bit comes first: PID 0x0C is bit 11, so byte 1 shifted right by 7 - 3 = 4.
  return ((record[bit / 8] >> (7 - bit % 8)) & 1) != 0 ? 1 : 0;
}

int32_t COBD2ModeAccess::CountEcus(const tagObd2PidResult_t* list, int32_t pid) {
  const tagObd2SupportRecord_t* records = Records(list);
  if (records == nullptr) return 0;
  int32_t n = 0;
  for (int32_t i = 0; i < list->nCount; ++i) n += IsSupported(records[i].ucBits, pid);
  return n;
}

int32_t COBD2ModeAccess::CountSupported(const tagObd2PidResult_t* list) {
  if (Records(list) == nullptr) return 0;
  int32_t n = 0;
  for (int32_t pid = kFirstSupportPid; pid <= kLastCountedPid; ++pid) {
    // A PID counts once, however many ECUs support it.
    if (!IsSupportPid(pid) && CountEcus(list, pid) > 0) ++n;
  }
  return n;
}

// n counts from 0 and passes over the same PIDs as CountSupported, so 0 to CountSupported - 1 are
// valid. Since PIDs start at 1, the result 0 clearly means there is no such entry.
int32_t COBD2ModeAccess::GetSupported(const tagObd2PidResult_t* list, int32_t n) {
  if (n < 0 || Records(list) == nullptr) return 0;
  int32_t seen = 0;
  for (int32_t pid = kFirstSupportPid; pid <= kLastCountedPid; ++pid) {
    if (IsSupportPid(pid) || CountEcus(list, pid) == 0) continue;
    if (seen == n) return pid;
    ++seen;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Splitters
// ---------------------------------------------------------------------------

int32_t COBD2ModeAccess::ParseHeaderAnswer(const char* text, uint8_t* out, int32_t* outLength) {
  // Groups the lines by their first byte and writes the group count, then for each group its key,
  // data length and data. Example: "48 6B 10 41 00 BE 3E B8 11 FA" gives 01 48 06 41 00 BE 3E B8
  // 11, nine bytes. An empty text gives a single 0. The return value is 0 in every case; outLength
  // tells how much was written.
  if (outLength != nullptr) *outLength = 0;
  if (text == nullptr || out == nullptr) return 0;

  // The lines are cut by writing terminators, so the work is done on a copy and the caller's text
  // stays whole.
  char local[OBD2_ANSWER_SIZE] = {};
  std::memcpy(local, text, strnlen(text, kAnswerRoom));

  struct Line {
    char* start;
    uint8_t key;
  };
  constexpr int32_t kMaxLines = OBD2_ANSWER_SIZE / 2;
  Line lines[kMaxLines];
  int32_t lineCount = 0;
  char* p = local;
  while (*p != '\0' && lineCount < kMaxLines) {
    char* cr = std::strchr(p, '\r');
    if (cr != nullptr) *cr = '\0';
    uint8_t key = 0;
    // Lines whose first token is unreadable share key 0 and so form one group.
    if (!Obd2HexTextToByte(p, &key)) key = 0;
    lines[lineCount++] = {p, key};
    if (cr == nullptr) break;
    p = cr + 1;
    while (IsLineEnd(*p)) ++p;
  }

  uint8_t keys[kMaxLines];
  int32_t groupCount = 0;
  // Keys are kept in order of first appearance, which sets the order of the groups in the output.
  for (int32_t i = 0; i < lineCount; ++i) {
    bool known = false;
    for (int32_t g = 0; g < groupCount; ++g) known = known || keys[g] == lines[i].key;
    if (!known) keys[groupCount++] = lines[i].key;
  }

  uint8_t result[OBD2_ANSWER_SIZE] = {};
  int32_t used = 1;
  int32_t groupsWritten = 0;
  for (int32_t g = 0; g < groupCount && used + 2 <= OBD2_ANSWER_SIZE; ++g) {
    const int32_t head = used;
    result[head] = keys[g];
    used += 2;
    int32_t dataLength = 0;
    for (int32_t i = 0; i < lineCount; ++i) {
      if (lines[i].key != keys[g]) continue;
      // Behind the three header tokens; short lines carry no data.
      if (std::strlen(lines[i].start) <= 9) continue;
      char scratch[OBD2_ANSWER_SIZE] = {};
      std::strcpy(scratch, lines[i].start + 9);
      uint8_t bytes[OBD2_ANSWER_SIZE] = {};
      uint8_t* o = bytes;
      char* t = scratch;
      int32_t tokens = 0;
      while (HexLineToBytes(&t, &o, &tokens) == 0) {
      }
      // All but the closing checksum byte; a line without data adds nothing.
      const int32_t keep = tokens > 0 ? tokens - 1 : 0;
      // The group's length is stored in one byte, so its data stops at 255 bytes, and earlier if
      // the result buffer is full.
      for (int32_t k = 0; k < keep && used < OBD2_ANSWER_SIZE && dataLength < 255; ++k) {
        result[used++] = bytes[k];
        ++dataLength;
      }
    }
    result[head + 1] = static_cast<uint8_t>(dataLength);
    ++groupsWritten;
  }
  result[0] = static_cast<uint8_t>(groupsWritten);
  std::memcpy(out, result, used);
  if (outLength != nullptr) *outLength = used;
  return 0;
}

// Joins the data of numbered frames. In "014", CR, "0: 49 02 01", CR, "1: 31 44" parsing starts
// behind the first ": ", which skips the count line, takes three bytes up to the CR, jumps behind
// the next ": " and takes two more: five in all. Text without ": " is read line by line.
int32_t COBD2ModeAccess::ParseSegmentAnswer(const char* text, uint8_t* out, int32_t* outCount, int32_t outSize) {
  if (outCount != nullptr) *outCount = 0;
  if (text == nullptr || out == nullptr || outCount == nullptr) return 0;
  const char* segment = std::strstr(text, ": ");
  segment = (segment != nullptr) ? segment + 2 : text;
  for (;;) {
    const char* cr = std::strchr(segment, '\r');
    const char* end = (cr != nullptr) ? cr : segment + std::strlen(segment);
    // Tokens lie three characters apart, so the bytes must be separated by blanks. Once outSize is
    // reached the remaining text is walked through without storing.
    for (const char* token = segment; token < end && *outCount < outSize; token += 3) {
      Obd2HexTextToByte(token, out + *outCount);
      ++*outCount;
    }
    const char* next = std::strstr(segment, ": ");
    if (next != nullptr) {
      segment = next + 2;
      continue;
    }
    if (cr == nullptr) return 0;
    const char* behind = (cr[1] == '\n') ? cr + 2 : cr + 1;
    if (*behind == '\0') return 0;
    segment = behind;
  }
}

// ---------------------------------------------------------------------------
// AT commands
// ---------------------------------------------------------------------------

void COBD2ModeAccess::BuildHexCommand(char* command128, const uint8_t* bytes, int32_t n) {
  std::memset(command128, 0, OBD2_COMMAND_SIZE);
  int32_t pos = 0;
  // The bound leaves space for two digits, the CR and a terminator. Bytes 01 0C become "010C" and
  // CR; bytes that no longer fit are left out.
  for (int32_t i = 0; i < n && pos + 3 < OBD2_COMMAND_SIZE; ++i) {
    Obd2HexByteToText(bytes[i], command128 + pos);
    pos += 2;
  }
  command128[pos] = '\r';
}

char* COBD2ModeAccess::SendAT(const char* text, char* answer) {
  char command[OBD2_COMMAND_SIZE] = {};
  // Two places stay free, for the CR and the terminator.
  const size_t n = strnlen(text, OBD2_COMMAND_SIZE - 2);
  std::memcpy(command, text, n);
  command[n] = '\r';
  return SendRecvAT(command, answer);
}

int32_t COBD2ModeAccess::AtExpectOk(const char* text) {
  char answer[OBD2_ANSWER_SIZE] = {};
  if (SendAT(text, answer) == nullptr) return -1;
  return (std::strstr(answer, "OK") != nullptr) ? 0 : -1;
}

int32_t COBD2ModeAccess::AtZ() {
  char answer[OBD2_ANSWER_SIZE] = {};
  // Any reply will do, as a reset is answered with a version banner instead of OK.
  return (SendAT("AT Z", answer) != nullptr) ? 0 : -1;
}

// On ELM327 adapters these choose automatic protocol search and switch headers, line feeds and
// echo. The settings shape later replies: ParseHeaderAnswer needs the headers on, and
// IsAnswerComplete looks for the echo first.
int32_t COBD2ModeAccess::AtSp0() { return AtExpectOk("ATSP 0"); }
int32_t COBD2ModeAccess::AtH1() { return AtExpectOk("AT H1"); }
int32_t COBD2ModeAccess::AtH0() { return AtExpectOk("AT H0"); }
int32_t COBD2ModeAccess::AtL0() { return AtExpectOk("AT L0"); }
int32_t COBD2ModeAccess::AtE1() { return AtExpectOk("AT E1"); }
int32_t COBD2ModeAccess::AtE0() { return AtExpectOk("AT E0"); }

int32_t COBD2ModeAccess::AtDpn() {
  char answer[OBD2_ANSWER_SIZE] = {};
  if (SendAT("ATDPN", answer) == nullptr) return -1;
  char number[32] = {};
  const size_t n = std::strlen(answer);
  // "A6": automatic search, then the number; or the number alone.
  if (n == 2) {
    number[0] = answer[1];
    return static_cast<int32_t>(SysAtoi(number));
  }
  if (n == 1) {
    number[0] = answer[0];
    return static_cast<int32_t>(SysAtoi(number));
  }
  // Longer replies still carry the echo or an OK. "ATDPNA6OK" is read between the six characters
  // "ATDPNA" and "OK", giving 6.
  char* ok = std::strstr(answer, "OK");
  char* echoed = std::strstr(answer, "ATDPNA");
  if (echoed != nullptr && ok != nullptr) {
    if (echoed >= ok) return -1;
    const char* from = echoed + 6;
    if (from <= ok && ok - from < 32) std::memcpy(number, from, ok - from);
    return static_cast<int32_t>(SysAtoi(number));
  }
  char* letter = std::strchr(answer, 'A');
  // Without the joined echo the number is taken from behind the first 'A' up to the line end:
  // "A6", CR LF, "OK" gives 6.
  if (letter != nullptr && ok != nullptr) {
    if (letter >= ok) return -1;
    *ok = '\0';
    char* from = letter + 1;
    if (char* crlf = std::strstr(from, "\r\n")) *crlf = '\0';
    if (char* cr = std::strchr(from, '\r')) *cr = '\0';
    const size_t len = std::strlen(from);
    if (len < 32) std::memcpy(number, from, len);
    return static_cast<int32_t>(SysAtoi(number));
  }
  return -1;
}

float COBD2ModeAccess::AtRv() {
  char answer[OBD2_ANSWER_SIZE] = {};
  if (SendAT("AT RV", answer) == nullptr) return 0.0f;
  for (char* p = answer; *p != '\0'; ++p) {
    // Replacing foreign characters by '0' keeps the text one number: "12.6V" turns into "12.60"
    // and reads as 12.6.
    if (!((*p >= '0' && *p <= '9') || *p == '.')) *p = '0';
  }
  return SysAtof(answer);
}

// ---------------------------------------------------------------------------
// Support read of services 05, 06 and 09
// ---------------------------------------------------------------------------

int32_t COBD2ModeAccess::ReadSupportList(int32_t sensorNo, int32_t unit, int32_t layoutCheck,
                                         tagObd2PidResult_t* out) {
  // Builds one support record per answering ECU: the first request finds the ECUs, later ones fill
  // in four more bytes each. unit is the length of one ECU's answer and must not be 0. The list is
  // emptied first, so an error return leaves it empty; on success the array allocated here passes
  // to out.
  if (out == nullptr) return -4;
  out->nCount = 0;
  out->pData = nullptr;
  uint8_t request[3] = {m_ucServiceNo, 0x00, static_cast<uint8_t>(sensorNo)};
  // A negative sensorNo means the request has no third byte.
  const int32_t requestLength = (sensorNo >= 0) ? 3 : 2;
  char command[OBD2_COMMAND_SIZE];
  char answer[OBD2_ANSWER_SIZE];
  const auto* bytes = reinterpret_cast<const uint8_t*>(answer);
  int32_t total = 0;

  BuildHexCommand(command, request, requestLength);
  if (SendRecvData(command, answer, &total) == nullptr) return -1;
  // 0x46 is the answer byte of service 06. If several ECUs answered, the second answer must begin
  // right behind the first, at index 7 in the legacy layout and 6 in the CAN one; anything else
  // returns -2.
  if (layoutCheck == kLegacyMode6Layout && (total == 6 || (total > 7 && bytes[7] != 0x46))) return -2;
  if (layoutCheck == kCanMode6Layout && (total < 6 || (total > 6 && bytes[6] != 0x46))) return -2;
  const int32_t ecus = total / unit;
  if (ecus <= 0) return 0;
  // The () zeroes the records, so a range that is never answered reads as not supported.
  auto* records = new (std::nothrow) tagObd2SupportRecord_t[ecus]();
  if (records == nullptr) return 0;
  for (int32_t i = 0; i < ecus; ++i) std::memcpy(records[i].ucBits, bytes + i * unit + unit - 4, 4);
  out->nCount = ecus;
  out->pData = records;

  for (int32_t k = 1; k < 8; ++k) {
    const uint8_t supportId = static_cast<uint8_t>(k * 0x20);
    // The bit for 0x20 is the last one of the bytes read for 0x00, and so on upwards. The ranges
    // must therefore be read in rising order, and one that failed leaves the next unrequested.
    if (CountEcus(out, supportId) == 0) continue;
    request[1] = supportId;
    BuildHexCommand(command, request, requestLength);
    if (SendRecvData(command, answer, &total) == nullptr) continue;
    // The k-th answer belongs to the k-th ECU that lists this support id.
    const int32_t answers = total / unit;
    int32_t taken = 0;
    // Example: if the first and third of three ECUs list 0x20, the second answer goes into the
    // third record. Taking answers by ECU number would put it into the second.
    for (int32_t i = 0; i < ecus && taken < answers; ++i) {
      if (IsSupported(records[i].ucBits, supportId) == 0) continue;
      std::memcpy(records[i].ucBits + 4 * k, bytes + taken * unit + unit - 4, 4);
      ++taken;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Services 03, 04 and 07
// ---------------------------------------------------------------------------

int32_t COBD2ModeAccess::SendServiceForReply(uint8_t service) {
  const uint8_t request[1] = {service};
  char command[OBD2_COMMAND_SIZE];
  BuildHexCommand(command, request, 1);
  char answer[OBD2_ANSWER_SIZE];
  int32_t total = 0;
  if (SendRecvData(command, answer, &total) == nullptr || total < 1) return -1;
  // A positive reply repeats the service number plus 0x40: 04 is answered by 44. Any other first
  // byte counts as failure.
  return (static_cast<uint8_t>(answer[0]) == static_cast<uint8_t>(service + 0x40)) ? 0 : -1;
}

int32_t COBD2ModeAccess::ReadServiceCodes(CodeDecoder decode, int32_t* count, uint16_t** codes) {
  if (count == nullptr || codes == nullptr) return -4;
  *count = 0;
  *codes = nullptr;
  const uint8_t request[1] = {m_ucServiceNo};
  char command[OBD2_COMMAND_SIZE];
  BuildHexCommand(command, request, 1);
  char answer[OBD2_ANSWER_SIZE];
  int32_t total = 0;
  // NO DATA or silence is not a car without codes: one without them still
  // answers its service byte and a zero count.
  if (SendRecvData(command, answer, &total) == nullptr) return -1;
  // The answer's layout is left to the decoder, whose return value is passed on. count and codes
  // are already cleared, so a decoder that finds nothing need not set them.
  return decode(reinterpret_cast<const uint8_t*>(answer), total, count, codes);
}

int32_t COBD2ModeAccess::HandOverCodes(const uint16_t* found, int32_t n, int32_t* count, uint16_t** codes) {
  // Success without touching count or codes; it relies on the caller having cleared both.
  if (n <= 0) return 0;
  *codes = new (std::nothrow) uint16_t[n];
  // count is still untouched here, so a failed allocation does not leave a count without an array.
  // Otherwise the caller receives the new[] array and has to release it.
  if (*codes == nullptr) return -1;
  std::memcpy(*codes, found, n * sizeof(uint16_t));
  *count = n;
  return 0;
}

}  // namespace obd2lib_qv305

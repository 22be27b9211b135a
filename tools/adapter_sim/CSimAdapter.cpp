/*
 * Simulates a serial OBD-II adapter with a car behind it, so that a host program can be driven
 * without hardware. Bytes passed to Write are gathered into lines; each carriage return hands a
 * line to OnLine, which sends it to the AT, maker or OBD handler. Answers become time-stamped
 * chunks in out_, and Read or ReadChunk hands them out once simulated time reaches their due time.
 * That time is elapsed_, moved by Tick from the caller's tick value, so nothing here sleeps or
 * reads a clock. busyUntil_ keeps answers in sequence, and the seeded generator decides jitter and
 * random faults.
 */
#include "tools/adapter_sim/CSimAdapter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace adapter_sim {

namespace {

constexpr size_t kMaxLine = 128;        // longer command lines are refused
constexpr size_t kMaxCommandLog = 4096;  // kept for assertions
// A host that writes without ever reading overflows the adapter's send
// buffer; beyond this many queued bytes further answers are lost.
constexpr int32_t kMaxQueuedBytes = 1 << 20;

std::string Upper(const std::string& s) {
  std::string o;
  for (char c : s) o.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return o;
}

std::string NoBlanks(const std::string& s) {
  std::string o;
  for (char c : s)
    if (c != ' ' && c != '\t') o.push_back(c);
  return o;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// An empty string counts as not hex, so callers need no separate check for it.
bool IsHex(const std::string& s) {
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return !s.empty();
}

bool IsDecimal(const std::string& s) {
  // Ten digits are enough for the largest 32-bit value, 4294967295; longer input is refused before
  // any conversion.
  if (s.empty() || s.size() > 10) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

int HexVal(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// CRC-8 as used on J1850 buses: start value 0xFF, polynomial 0x1D, result inverted. FormatOne runs
// it over header and data together.
uint8_t J1850Crc(const std::vector<uint8_t>& b) {
  uint8_t crc = 0xFF;
  for (uint8_t v : b) {
    crc ^= v;
    for (int i = 0; i < 8; ++i) crc = (crc & 0x80) ? static_cast<uint8_t>((crc << 1) ^ 0x1D) : static_cast<uint8_t>(crc << 1);
  }
  return static_cast<uint8_t>(~crc);
}

// "YARX/<vehicle id>/<file name>" into its two parts.
bool SplitFilePath(const std::string& args, std::string* id, std::string* name) {
  // The text before the first slash is not compared with anything, and further slashes stay in the
  // name: "YARX/ab/c/d" gives id "ab" and name "c/d". Both outputs are written even when the
  // result is false because one part is empty.
  size_t a = args.find('/');
  if (a == std::string::npos) return false;
  size_t b = args.find('/', a + 1);
  if (b == std::string::npos) return false;
  *id = args.substr(a + 1, b - a - 1);
  *name = args.substr(b + 1);
  return !id->empty() && !name->empty();
}

}  // namespace

// The seed feeds both the random generator and the car, so equal settings and equal calls at equal
// ticks lead to the same random draws.
CSimAdapter::CSimAdapter(const tagSimSettings_t& settings, uint32_t nowTick)
    : set_(settings), rng_(settings.seed), car_(settings.seed), lastTick_(nowTick) {
  // Both fields are fixed-size arrays later used as C strings, for example by strcmp in
  // IsMakerAdapter, so the last byte is forced to NUL before anything reads them.
  set_.name[sizeof(set_.name) - 1] = 0;
  set_.version[sizeof(set_.version) - 1] = 0;
  if (set_.protocol < 1 || set_.protocol > 9) set_.protocol = SIM_PROTO_CAN_11_500;
  ResetState();
  // The low 12 bits of the seed shift the starting clock: seed 5 gives 0x12005. The clock counts
  // seconds.
  clockBase_ = 0x00012000u + (settings.seed & 0xFFFu);
}

// Shared by construction, ATZ, ATWS and ATD. It restores the session settings and forgets the
// found protocol; queued output, the adapter clock and the stored vehicle id are left alone.
void CSimAdapter::ResetState() {
  echo_ = set_.echoAfterReset ? 1 : 0;
  lf_ = set_.linefeedsAfterReset ? 1 : 0;
  headers_ = 0;
  spaces_ = 1;
  responses_ = 1;
  autoProto_ = 1;
  wantedProto_ = 0;
  found_ = 0;
}

int32_t CSimAdapter::IsMakerAdapter() const { return std::strcmp(set_.name, "YARX") == 0; }

// Protocol numbers follow the ELM numbering, where 6 to 9 are the CAN variants. This choice
// decides both the payload layout in Service and the framing in FormatOne.
int32_t CSimAdapter::IsCan() const { return set_.protocol >= 6 && set_.protocol <= 9; }

uint32_t CSimAdapter::Clock() const {
  // Whole seconds since the clock was last set, added to the value it was set to. clockSetAt_ is
  // taken from elapsed_, so the difference cannot go negative.
  return clockBase_ + static_cast<uint32_t>((elapsed_ - clockSetAt_) / 1000u);
}

// Every timed entry point calls this first, so due times are compared with the current simulated
// time.
void CSimAdapter::Tick(uint32_t nowTick) {
  // The unsigned 32-bit difference stays right when the caller's tick counter wraps: from
  // 0xFFFFFFF0 to 0x10 adds 32 ms. elapsed_ itself is wider and keeps growing.
  elapsed_ += static_cast<uint32_t>(nowTick - lastTick_);
  lastTick_ = nowTick;
  const bool recording = IsMakerAdapter() && !files_.VehicleId().empty() && !files_.List().empty();
  if (recording) {
    // Catches up one sample per full second however rarely Tick is called. With recordedTo_ at
    // 2000 and elapsed_ at 4100, samples are taken at 3000 and 4000, and the car is moved to each
    // of those moments before it is sampled.
    while (recordedTo_ + 1000 <= elapsed_) {
      recordedTo_ += 1000;
      car_.AdvanceTo(recordedTo_);
      // The min turns a sample time before the last clock setting into a difference of zero
      // instead of an unsigned wraparound.
      uint32_t clk = clockBase_ + static_cast<uint32_t>((recordedTo_ - std::min(recordedTo_, clockSetAt_)) / 1000u);
      files_.Sample(car_, clk, IsCan());
    }
  } else {
    // While idle the mark follows the current full second, so when recording starts it does not
    // fill in the time before. An elapsed_ of 2500 gives 2000, and the first sample falls at 3000.
    recordedTo_ = elapsed_ - elapsed_ % 1000;
    files_.CloseTour();
  }
  car_.AdvanceTo(elapsed_);
}

void CSimAdapter::Advance(uint32_t nowTick) { Tick(nowTick); }

// Taking the link down discards undelivered output, a half-received line and a running transfer,
// so a later reconnect starts with none of them. Echo, header and protocol settings survive.
void CSimAdapter::SetLinkUp(int32_t up) {
  linkUp_ = up ? 1 : 0;
  if (!linkUp_) {
    out_.clear();
    line_.clear();
    xfer_ = 0;
    xferRest_.clear();
  }
}

void CSimAdapter::InjectFault(int32_t kind, int32_t count) {
  if (kind < 0 || kind >= SIM_FAULT_COUNT) return;
  // Each queued entry is used up by one faultable answer. A single call adds at most 1000, and a
  // zero or negative count adds none.
  for (int32_t i = 0; i < count && i < 1000; ++i) forced_.push_back(kind);
}

// Injected faults come first, in the order they were queued. Otherwise the kinds are rolled one
// after another and the first hit wins, so a lower-numbered kind takes precedence; a kind with
// rate zero uses no random number, and -1 means no fault.
int32_t CSimAdapter::TakeFault() {
  if (!forced_.empty()) {
    int32_t k = forced_.front();
    forced_.erase(forced_.begin());
    return k;
  }
  for (int32_t k = 0; k < SIM_FAULT_COUNT; ++k)
    if (set_.faultPermille[k] > 0 && rng_.Permille(set_.faultPermille[k])) return k;
  return -1;
}

int32_t CSimAdapter::Write(const uint8_t* data, int32_t n, uint32_t nowTick) {
  Tick(nowTick);
  if (!linkUp_ || !data || n <= 0) return 0;
  for (int32_t i = 0; i < n; ++i) {
    char c = static_cast<char>(data[i]);
    if (c == '\r') {
      // The line is copied and the buffer cleared before handling, because OnLine can take the
      // link down, which clears line_ as well.
      std::string l = line_;
      line_.clear();
      OnLine(l);
      // A link-loss fault raised by this line drops the rest of the buffer; the caller still gets
      // n back.
      if (!linkUp_) break;
    } else if (c == '\n' || c == 0) {
      // Line feeds and NUL bytes are ignored, as by an ELM adapter.
    } else if (line_.size() <= kMaxLine) {
      // The buffer may grow to kMaxLine + 1 characters, which is 129. That one extra character is
      // how OnLine recognises an overlong line; anything beyond it is dropped until the carriage
      // return.
      line_.push_back(c);
    }
  }
  return n;
}

// Fills the buffer from as many due chunks as fit, joining them as a serial driver would. A chunk
// marked alone is not appended to bytes already collected, so it starts a new read.
int32_t CSimAdapter::Read(uint8_t* buf, int32_t n, uint32_t nowTick) {
  Tick(nowTick);
  int32_t got = 0;
  while (got < n && !out_.empty() && out_.front().due <= elapsed_) {
    Chunk& c = out_.front();
    if (c.alone && got > 0) break;
    int32_t k = std::min<int32_t>(n - got, static_cast<int32_t>(c.bytes.size()));
    std::memcpy(buf + got, c.bytes.data(), static_cast<size_t>(k));
    got += k;
    c.bytes.erase(c.bytes.begin(), c.bytes.begin() + k);
    // Once part of the chunk has been delivered, the remainder may be joined with what follows.
    c.alone = 0;
    if (c.bytes.empty()) out_.pop_front();
  }
  return got;
}

// Unlike Read, this returns bytes from one chunk at a time, and at most chunkSize of them when
// that is set. It lets a host see an answer in small pieces.
int32_t CSimAdapter::ReadChunk(uint8_t* buf, int32_t n, uint32_t nowTick) {
  Tick(nowTick);
  if (out_.empty() || out_.front().due > elapsed_ || n <= 0) return 0;
  Chunk& c = out_.front();
  int32_t lim = n;
  if (set_.chunkSize > 0) lim = std::min(lim, set_.chunkSize);
  int32_t k = std::min<int32_t>(lim, static_cast<int32_t>(c.bytes.size()));
  std::memcpy(buf, c.bytes.data(), static_cast<size_t>(k));
  c.bytes.erase(c.bytes.begin(), c.bytes.begin() + k);
  c.alone = 0;
  if (c.bytes.empty()) out_.pop_front();
  return k;
}

// Returns -1 when nothing is queued and 0 when bytes can be read now. Otherwise it is the wait in
// milliseconds, capped to fit a signed 32-bit value.
int32_t CSimAdapter::MsUntilNext(uint32_t nowTick) {
  Tick(nowTick);
  if (out_.empty()) return -1;
  uint64_t due = out_.front().due;
  if (due <= elapsed_) return 0;
  return static_cast<int32_t>(std::min<uint64_t>(due - elapsed_, 0x7FFFFFFF));
}

int32_t CSimAdapter::QueuedBytes() const {
  size_t n = 0;
  for (const auto& c : out_) n += c.bytes.size();
  return static_cast<int32_t>(n);
}

void CSimAdapter::Queue(const std::string& s, uint64_t due, int32_t alone) {
  if (s.empty()) return;
  QueueBytes(std::vector<uint8_t>(s.begin(), s.end()), due, alone);
}

void CSimAdapter::QueueBytes(const std::vector<uint8_t>& b, uint64_t due, int32_t alone) {
  if (b.empty()) return;
  // queued_ counts what was added and is not reduced by reads, so it can only be too high. The
  // costly recount over the queue is therefore done just when the limit seems to be passed; if the
  // new bytes still do not fit, they are dropped whole.
  queued_ += static_cast<int32_t>(b.size());
  if (queued_ > kMaxQueuedBytes) {
    queued_ = QueuedBytes();
    if (queued_ + static_cast<int32_t>(b.size()) > kMaxQueuedBytes) return;
    queued_ += static_cast<int32_t>(b.size());
  }
  // Chunks stay in time order: a chunk is never due before the one ahead.
  if (!out_.empty() && out_.back().due > due) due = out_.back().due;
  out_.push_back(Chunk{b, due, alone});
  // The next answer is timed from here, so it cannot overtake this one.
  busyUntil_ = std::max(busyUntil_, due);
}

std::string CSimAdapter::Eol() const { return lf_ ? "\r\n" : "\r"; }

std::string CSimAdapter::Prompt() const { return (set_.blankLineBeforePrompt ? Eol() : std::string()) + ">"; }

// Latency counts from now or from the end of the previous output, whichever is later, so commands
// sent in a burst are answered one after another. With jitter set, each call uses one random
// number, so an extra call shifts the later random choices.
uint64_t CSimAdapter::AnswerTime() {
  uint64_t t = std::max(elapsed_, busyUntil_);
  t += static_cast<uint64_t>(std::max(0, set_.latencyMs));
  if (set_.jitterMs > 0) t += static_cast<uint64_t>(rng_.Below(set_.jitterMs + 1));
  return t;
}

// One answer: the echo (at once), an optional preamble line ("SEARCHING...")
// after the latency, then the content and the prompt, shaped by a fault.
void CSimAdapter::Answer(const std::string& echoLine, const std::string& content, int32_t faultable) {
  const uint64_t now = std::max(elapsed_, busyUntil_);
  Queue(echoLine, now);
  uint64_t t = AnswerTime();
  // The fault is drawn after the echo is queued. A dropped answer therefore still shows its echo,
  // while a link loss clears the echo along with everything else in the queue.
  int32_t fault = faultable ? TakeFault() : -1;
  std::string body = content;
  std::string prompt = Prompt();
  switch (fault) {
    case SIM_FAULT_DROP_ANSWER:
      // The lost answer still takes up its time, so the next command is not answered any sooner.
      busyUntil_ = std::max(busyUntil_, t);
      return;
    case SIM_FAULT_LINK_LOSS:
      SetLinkUp(0);
      return;
    case SIM_FAULT_GARBLE: {
      static const char kNoise[] = "#%&*@GZ~!?";
      if (!body.empty()) {
        int32_t k = 1 + rng_.Below(3);
        for (int32_t i = 0; i < k; ++i) {
          size_t p = static_cast<size_t>(rng_.Below(static_cast<int32_t>(body.size())));
          // Line ends are spared so that the line structure survives. Fewer than k characters may
          // change, because a draw can hit a line end or the same place twice. The prompt is not
          // part of body and stays intact.
          if (body[p] == '\r' || body[p] == '\n') continue;
          body[p] = kNoise[rng_.Below(static_cast<int32_t>(sizeof(kNoise) - 1))];
        }
      }
      break;
    }
    case SIM_FAULT_MISSING_PROMPT:
      prompt.clear();
      break;
    default: break;
  }
  std::string all = body + prompt;
  if (fault == SIM_FAULT_SPLIT && all.size() >= 2) {
    size_t p = 1 + static_cast<size_t>(rng_.Below(static_cast<int32_t>(all.size() - 1)));
    Queue(all.substr(0, p), t);
    // The second half is due splitGapMs later and marked alone, so Read cannot join the halves
    // even when both are already due.
    Queue(all.substr(p), t + static_cast<uint64_t>(std::max(0, set_.splitGapMs)), 1);
  } else {
    Queue(all, t);
  }
  // Queued at the time of the last chunk but marked alone, so it reaches a caller of Read
  // separately from the answer.
  if (eom_) Queue("EOM", busyUntil_, 1);
}

void CSimAdapter::AnswerText(const std::string& echoLine, const std::string& text) {
  Answer(echoLine, Line(text));
}

// A running transfer sees the line first, then come the length check, the empty line, the AT
// commands and finally OBD requests. norm has blanks removed and is in upper case, so "at sp 6"
// and "ATSP6" are the same command.
void CSimAdapter::OnLine(const std::string& raw) {
  // The log keeps the first kMaxCommandLog lines; later ones are handled but not recorded.
  if (commands_.size() < kMaxCommandLog) commands_.push_back(raw);
  const std::string norm = Upper(NoBlanks(raw));

  // Acknowledgements of a device-file transfer.
  if (xfer_ == 1 && norm == "OK") {
    // In state 1 blocks are still waiting, and each "OK" releases the next one without an echo or
    // a prompt.
    SendNextBlock(AnswerTime());
    return;
  }
  // State 2 means the last block is out, so its acknowledgement gets no answer.
  if (xfer_ == 2 && norm == "OK") return;
  if (xfer_) {
    // Any other line abandons the transfer and is then carried out as a normal command.
    xfer_ = 0;
    xferRest_.clear();
  }

  // Built before the command runs, so ATE0 is itself still echoed and ATE1 sent with echo off is
  // not.
  const std::string echoLine = echo_ ? raw + Eol() : std::string();
  if (raw.size() > kMaxLine) {
    AnswerText(echoLine, "?");
    return;
  }
  if (norm.empty()) {
    // A bare carriage return repeats the last request.
    if (!lastObd_.empty())
      DoObd(lastObd_, echoLine);
    else
      Answer(echoLine, "");
    return;
  }
  if (norm.rfind("AT", 0) == 0) {
    // The maker's commands get the raw line because their arguments are case-sensitive and norm
    // has lost the case.
    if (norm.rfind("ATX", 0) == 0)
      DoMaker(raw, echoLine);
    else
      DoAt(raw, norm.substr(2), echoLine);
    return;
  }
  DoObd(norm, echoLine);
}

std::string CSimAdapter::ProtocolName(int32_t p) const {
  static const char* kNames[] = {"AUTO",
                                 "SAE J1850 PWM",
                                 "SAE J1850 VPW",
                                 "ISO 9141-2",
                                 "ISO 14230-4 (KWP 5BAUD)",
                                 "ISO 14230-4 (KWP FAST)",
                                 "ISO 15765-4 (CAN 11/500)",
                                 "ISO 15765-4 (CAN 29/500)",
                                 "ISO 15765-4 (CAN 11/250)",
                                 "ISO 15765-4 (CAN 29/250)"};
  if (p < 0 || p > 9) return "?";
  return kNames[p];
}

// c is the command without "AT", blanks removed and in upper case. Exact names are tested first,
// then protocol selection, then on/off flags, and last the prefixes that are accepted without
// effect, so the order decides between overlapping names.
void CSimAdapter::DoAt(const std::string& raw, const std::string& c, const std::string& echoLine) {
  (void)raw;
  auto ok = [&]() { AnswerText(echoLine, "OK"); };
  auto flag = [&](const char* name, int32_t* field) -> bool {
    size_t n = std::strlen(name);
    // The name must be followed by exactly one 0 or 1: "E0" matches "E", while "E" and "E00" do
    // not.
    if (c.size() == n + 1 && c.compare(0, n, name) == 0 && (c[n] == '0' || c[n] == '1')) {
      *field = c[n] - '0';
      return true;
    }
    return false;
  };
  if (c == "Z" || c == "WS") {
    ResetState();
    // The reset banner: an empty line, the version, the prompt.
    Answer(echoLine, Eol() + Line(set_.version));
    return;
  }
  if (c == "D") {
    ResetState();
    ok();
    return;
  }
  if (c == "I") {
    AnswerText(echoLine, set_.version);
    return;
  }
  if (c == "@1") {
    AnswerText(echoLine, IsMakerAdapter() ? "YARX OBD-II ADAPTER" : "OBDII to RS232 Interpreter");
    return;
  }
  if (c == "RV") {
    char v[16];
    std::snprintf(v, sizeof(v), "%.1fV", car_.State().batteryV);
    AnswerText(echoLine, v);
    return;
  }
  if (c == "DP") {
    // In automatic mode the protocol stays 0 until a request has found the car; with a fixed
    // protocol the chosen number is shown.
    int32_t p = autoProto_ ? (found_ ? set_.protocol : 0) : wantedProto_;
    std::string t = ProtocolName(p);
    if (autoProto_ && found_) t = "AUTO, " + t;
    AnswerText(echoLine, t);
    return;
  }
  if (c == "DPN") {
    int32_t p = autoProto_ ? (found_ ? set_.protocol : 0) : wantedProto_;
    char t[8];
    // Automatic mode puts an A in front: "A0" before the search, "A6" once protocol 6 is found,
    // and plain "6" when 6 was chosen without automatic mode.
    std::snprintf(t, sizeof(t), "%s%X", autoProto_ ? "A" : "", p);
    AnswerText(echoLine, t);
    return;
  }
  if (c.rfind("SP", 0) == 0 || c.rfind("TP", 0) == 0) {
    std::string a = c.substr(2);
    int32_t isAuto = 0;
    // "SPA6" means automatic with 6 as the preferred protocol, and "SP0" is automatic as well.
    // "SPA" alone leaves no digit and is refused.
    if (!a.empty() && a[0] == 'A') {
      isAuto = 1;
      a = a.substr(1);
    }
    if (a.size() != 1 || !std::isdigit(static_cast<unsigned char>(a[0]))) {
      AnswerText(echoLine, "?");
      return;
    }
    int32_t p = a[0] - '0';
    autoProto_ = (p == 0 || isAuto) ? 1 : 0;
    wantedProto_ = p;
    // The next OBD request has to connect again, and so shows the search or bus init text again if
    // that is enabled.
    found_ = 0;
    ok();
    return;
  }
  int32_t dummy = 0;
  if (flag("E", &echo_) || flag("L", &lf_) || flag("H", &headers_) || flag("S", &spaces_) ||
      flag("R", &responses_) || flag("M", &dummy) || flag("CAF", &dummy) || flag("CFC", &dummy) ||
      flag("V", &dummy) || flag("D", &dummy) || flag("JHF", &dummy) || flag("KW", &dummy)) {
    ok();
    return;
  }
  // These settings are acknowledged whatever their arguments, and the answers do not change. "PC"
  // alone has an effect: it closes the protocol, so the next request connects anew.
  static const char* kOkPrefixes[] = {"ST", "AT", "SH", "CRA", "CF", "CM", "CEA", "IIA", "SW", "WM",
                                      "AL", "NL", "AR", "PC", "LP", "FE", "IB", "SI", "FI", "BI",
                                      "CSM", "JE", "JS", "PP", "SS", "TA", "MA0"};
  for (const char* p : kOkPrefixes) {
    if (c.rfind(p, 0) == 0) {
      if (std::strcmp(p, "PC") == 0) found_ = 0;
      ok();
      return;
    }
  }
  AnswerText(echoLine, "?");
}

// Takes a two-digit command number and its arguments out of the raw line. "AT X 04 010C0005" gives
// number 4 and arguments "010C0005"; a single digit such as "ATX4" is refused.
void CSimAdapter::DoMaker(const std::string& raw, const std::string& echoLine) {
  if (!IsMakerAdapter()) {
    AnswerText(echoLine, "?");
    return;
  }
  // "AT X nn args": the arguments keep their case (vehicle ids are base 62).
  std::string s = Trim(raw);
  size_t i = 0;
  auto skipBlanks = [&]() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  };
  i = 2;  // "AT"
  skipBlanks();
  ++i;    // "X"
  skipBlanks();
  std::string num;
  while (i < s.size() && num.size() < 2 && std::isdigit(static_cast<unsigned char>(s[i]))) num.push_back(s[i++]);
  const std::string args = Trim(s.substr(std::min(i, s.size())));
  auto ok = [&]() { AnswerText(echoLine, "OK"); };
  auto refuse = [&]() { AnswerText(echoLine, "?"); };
  if (num.size() != 2) {
    refuse();
    return;
  }
  const int n = std::atoi(num.c_str());
  switch (n) {
    case 1:
      if (!IsDecimal(args)) return refuse();
      clockBase_ = static_cast<uint32_t>(std::strtoul(args.c_str(), nullptr, 10));
      clockSetAt_ = elapsed_;
      return ok();
    case 3: {
      char id[32];
      // Derived from the seed, so a simulator with the same seed keeps the same id.
      std::snprintf(id, sizeof(id), "YX%08X", static_cast<unsigned>(CSimRandom::Mix(set_.seed) & 0xFFFFFFFFu));
      return AnswerText(echoLine, id);
    }
    case 4:
    case 7: {
      std::vector<tagSimRecordItem_t> items;
      std::string cur;
      // The added comma lets the loop finish the last item like the others. An empty argument then
      // yields an empty item, which is refused.
      std::string text = NoBlanks(args) + ",";
      for (char ch : text) {
        if (ch != ',') {
          cur.push_back(ch);
          continue;
        }
        // Each item is four hex digits for service and PID, then four decimal digits: "010C0005"
        // becomes service 1, PID 12, value 5. One bad item refuses the whole command before the
        // stored list is touched.
        if (cur.size() != 8 || !IsHex(cur.substr(0, 4)) || !IsDecimal(cur.substr(4))) return refuse();
        tagSimRecordItem_t it;
        it.service = HexVal(cur[0]) * 16 + HexVal(cur[1]);
        it.pid = HexVal(cur[2]) * 16 + HexVal(cur[3]);
        it.value = std::atoi(cur.substr(4).c_str());
        items.push_back(it);
        cur.clear();
      }
      if (items.empty() || items.size() > 10) return refuse();
      if (n == 4)
        files_.SetList(items);
      else
        files_.AppendList(items);
      return ok();
    }
    case 5:
      if (args.size() != 3 || !std::isdigit(static_cast<unsigned char>(args[0])) ||
          (args[1] != '0' && args[1] != '1') || (args[2] != '0' && args[2] != '1'))
        return refuse();
      return ok();
    case 8:
    case 9:
      return args.empty() ? ok() : refuse();
    case 11:
      return IsDecimal(args) ? ok() : refuse();
    case 12:
      // Slashes are barred because SplitFilePath uses them to separate the id from the file name.
      if (args.empty() || args.size() > 32 || args.find('/') != std::string::npos) return refuse();
      files_.SetVehicleId(args);
      return ok();
    case 25: {
      std::string text;
      // One "name,size" line per file with a bare carriage return whatever the line feed setting,
      // then the prompt. The list goes out in blocks like a file, so a long one also needs
      // acknowledgements when waitForAck is set.
      for (const SimTourFile* f : files_.Files(args)) {
        text += f->name + "," + std::to_string(f->bytes.size()) + "\r";
      }
      text += Prompt();
      StartTransfer(echoLine, std::vector<uint8_t>(text.begin(), text.end()));
      return;
    }
    case 26: {
      std::string id, name;
      const SimTourFile* f = SplitFilePath(args, &id, &name) ? files_.Find(id, name) : nullptr;
      if (!f) return AnswerText(echoLine, "ERROR");
      std::vector<uint8_t> stream = f->bytes;
      stream.insert(stream.end(), CSimDeviceFiles::kEndMarker, CSimDeviceFiles::kEndMarker + 4);
      // The stream follows the command's echo, whatever the echo setting:
      // the receiver skips exactly that many characters.
      StartTransfer(raw + "\r", stream);
      return;
    }
    case 28:
      return ok();
    case 29: {
      std::string id, name;
      if (!SplitFilePath(args, &id, &name) || files_.Delete(id, name) != 0)
        return AnswerText(echoLine, "ERROR");
      return ok();
    }
    case 31: {
      if (!IsDecimal(args)) return refuse();
      long v = std::atol(args.c_str());
      // The lower bound also protects the block loops: with a block size of zero, StartTransfer
      // would take nothing from the stream and never finish.
      if (v < 16 || v > 65536) return refuse();
      blockSize_ = static_cast<int32_t>(v);
      return ok();
    }
    default:
      return refuse();
  }
}

// Sends the echo and the first block; the rest follows one block per "OK", or at once when
// waitForAck is off. With 1000 bytes and a block size of 512, the first block has 512 bytes, the
// next "OK" brings 488, and the one after that is swallowed. Transfers bypass Answer, so no faults
// are applied to them.
void CSimAdapter::StartTransfer(const std::string& echoLine, const std::vector<uint8_t>& stream) {
  const uint64_t now = std::max(elapsed_, busyUntil_);
  Queue(echoLine, now);
  xferRest_ = stream;
  xfer_ = 1;
  // The first block arrives on its own, behind the echo.
  uint64_t t = AnswerTime();
  bool first = true;
  do {
    size_t k = std::min(xferRest_.size(), static_cast<size_t>(blockSize_));
    std::vector<uint8_t> block(xferRest_.begin(), xferRest_.begin() + static_cast<long>(k));
    xferRest_.erase(xferRest_.begin(), xferRest_.begin() + static_cast<long>(k));
    // Marking the first block alone keeps Read from returning it glued to the echo.
    QueueBytes(block, t, first ? 1 : 0);
    first = false;
  } while (!set_.waitForAck && !xferRest_.empty());
  // 1 means more blocks wait for an "OK", 2 means everything has been queued.
  xfer_ = xferRest_.empty() ? 2 : 1;
}

void CSimAdapter::SendNextBlock(uint64_t due) {
  size_t k = std::min(xferRest_.size(), static_cast<size_t>(blockSize_));
  std::vector<uint8_t> block(xferRest_.begin(), xferRest_.begin() + static_cast<long>(k));
  xferRest_.erase(xferRest_.begin(), xferRest_.begin() + static_cast<long>(k));
  QueueBytes(block, due, 0);
  xfer_ = xferRest_.empty() ? 2 : 1;
}

std::string CSimAdapter::AddRecordedTour(const std::string& vehicleId, int32_t durationSec) {
  uint32_t end = Clock();
  // The tour is placed so that it ends 600 seconds before the present clock. A clock of 73728 and
  // a duration of 1800 give a start of 71328; a clock too small for that gives 0 rather than
  // wrapping below zero.
  uint32_t start = end > static_cast<uint32_t>(durationSec) + 600u ? end - static_cast<uint32_t>(durationSec) - 600u : 0u;
  return files_.RecordWholeTour(car_, vehicleId, start, durationSec, IsCan());
}

// ---------------------------------------------------------------------------
// OBD requests
// ---------------------------------------------------------------------------

void CSimAdapter::DoObd(const std::string& cmdIn, const std::string& echoLine) {
  // Checks the request, then the connection, and only then asks Service for data. The connection
  // texts depend on three things: a fixed protocol that differs from the car's, whether the car is
  // awake, and whether the protocol was already found.
  std::string cmd = cmdIn;
  if (!IsHex(cmd) || cmd.size() < 2) {
    AnswerText(echoLine, "?");
    return;
  }
  // An odd digit at the end is the expected number of answers; ignored.
  if (cmd.size() % 2 == 1) cmd.pop_back();
  // Fourteen digits are seven bytes, the most that one CAN frame can carry beside its length byte.
  if (cmd.size() > 14) {
    AnswerText(echoLine, "?");
    return;
  }
  // Stored before the connection checks, so a bare carriage return also repeats a request that
  // failed to connect.
  lastObd_ = cmd;
  std::vector<uint8_t> req;
  for (size_t i = 0; i + 1 < cmd.size(); i += 2)
    req.push_back(static_cast<uint8_t>(HexVal(cmd[i]) * 16 + HexVal(cmd[i + 1])));

  std::string pre;
  const bool legacyIso = set_.protocol >= 3 && set_.protocol <= 5;
  if (!autoProto_ && wantedProto_ != set_.protocol) {
    if (wantedProto_ >= 3 && wantedProto_ <= 5 && set_.busInitText) pre = Line("BUS INIT: ...ERROR");
    Answer(echoLine, pre + Line("UNABLE TO CONNECT"));
    return;
  }
  // A sleeping car gives "UNABLE TO CONNECT" until a protocol has been found and "NO DATA"
  // afterwards, since the adapter then believes it is connected.
  if (!car_.IsAwake()) {
    if (!found_) {
      if (autoProto_) pre = Line("SEARCHING...");
      Answer(echoLine, pre + Line("UNABLE TO CONNECT"));
    } else {
      AnswerText(echoLine, "NO DATA");
    }
    return;
  }
  int32_t delay = 0;
  if (!found_) {
    found_ = 1;
    if (autoProto_ && set_.searchingOnFirst) {
      pre = Line("SEARCHING...");
      delay = set_.searchDelayMs;
    } else if (!autoProto_ && legacyIso && set_.busInitText) {
      pre = Line("BUS INIT: ...OK");
      delay = set_.searchDelayMs;
    }
  }
  // The service runs even when responses are switched off, so a request to clear codes still takes
  // effect and just the prompt comes back.
  std::vector<Msg> msgs = Service(req);
  std::string content;
  if (!responses_)
    content = "";
  else if (msgs.empty())
    content = Line("NO DATA");
  else
    content = FormatMessages(msgs);
  if (!pre.empty() && delay > 0) {
    // "SEARCHING..." shows at once; the answer follows when the search ends.
    const uint64_t now = std::max(elapsed_, busyUntil_);
    Queue(echoLine, now);
    Queue(pre, AnswerTime());
    // Holds back the answer for the search time. Idle at time 0 with 50 ms latency, no jitter and
    // a delay of 2000, the search text is due at 50 and the answer at 2100, because Answer adds
    // the latency once more.
    busyUntil_ += static_cast<uint64_t>(delay);
    Answer("", content);
    return;
  }
  Answer(echoLine, pre + content);
}

// Builds the payloads without header, checksum or framing, which FormatOne adds later. An empty
// result stands for silence on the bus, and DoObd turns it into "NO DATA". req must hold at least
// the service byte.
std::vector<CSimAdapter::Msg> CSimAdapter::Service(const std::vector<uint8_t>& req) {
  std::vector<Msg> out;
  const bool can = IsCan();
  const int ecus = set_.secondEcu ? 2 : 1;
  const uint8_t svc = req[0];
  if (unansweredService_ != 0 && svc == unansweredService_) return out;
  auto add = [&](int ecu, std::vector<uint8_t> b) { out.push_back(Msg{ecu, std::move(b)}); };

  auto codes = [&](uint8_t kind) {
    for (int e = 0; e < ecus; ++e) {
      std::vector<uint16_t> list = car_.Codes(e, kind);
      const uint8_t rs = static_cast<uint8_t>(0x40 + kind);
      if (can) {
        // On CAN each unit sends one message with a count byte, so a unit without codes still
        // answers, for example with 43 00.
        std::vector<uint8_t> b{rs, static_cast<uint8_t>(std::min<size_t>(list.size(), 255))};
        for (uint16_t c : list) {
          b.push_back(static_cast<uint8_t>(c >> 8));
          b.push_back(static_cast<uint8_t>(c));
        }
        add(e, b);
      } else {
        size_t i = 0;
        // Without CAN each message holds exactly three codes, padded with zeros. Four codes make
        // two messages, the second with one code and two empty places; the do-while sends one
        // all-zero message when there are none.
        do {
          std::vector<uint8_t> b{rs};
          for (int k = 0; k < 3; ++k, ++i) {
            uint16_t c = i < list.size() ? list[i] : 0;
            b.push_back(static_cast<uint8_t>(c >> 8));
            b.push_back(static_cast<uint8_t>(c));
          }
          add(e, b);
        } while (i < list.size());
      }
    }
  };

  switch (svc) {
    case 0x01: {
      if (req.size() < 2) return out;
      // CAN takes up to six PIDs in one request; legacy buses one.
      size_t np = can ? std::min<size_t>(req.size() - 1, 6) : 1;
      for (int e = 0; e < ecus; ++e) {
        std::vector<uint8_t> b{0x41};
        for (size_t k = 0; k < np; ++k) {
          // Unsupported or silenced PIDs are left out of the reply. A unit with nothing to report
          // sends no message at all, rather than a bare 41.
          if (set_.unansweredPid != 0 && req[1 + k] == set_.unansweredPid) continue;
          uint8_t d[8];
          int32_t n = car_.PidData(e, req[1 + k], d);
          if (n < 0) continue;
          b.push_back(req[1 + k]);
          b.insert(b.end(), d, d + n);
        }
        if (b.size() > 1) add(e, b);
      }
      return out;
    }
    case 0x02: {
      if (req.size() < 2) return out;
      // A missing frame number counts as frame 0, the one frame served here, and just the first
      // unit answers.
      uint8_t frame = req.size() >= 3 ? req[2] : 0;
      if (frame != 0) return out;
      uint8_t d[8];
      int32_t n = car_.FreezeData(0, req[1], d);
      if (n < 0) return out;
      std::vector<uint8_t> b{0x42, req[1], frame};
      b.insert(b.end(), d, d + n);
      add(0, b);
      return out;
    }
    case 0x03: codes(3); return out;
    case 0x07: codes(7); return out;
    case 0x0A: codes(0x0A); return out;
    case 0x04: {
      if (set_.clearRefusedWhileRunning && car_.State().engineOn && car_.State().rpm > 0) {
        // Negative response: 7F, the refused service, and 22 for conditions not correct. The codes
        // stay stored.
        add(0, {0x7F, 0x04, 0x22});
        return out;
      }
      car_.ClearCodes();
      for (int e = 0; e < ecus; ++e) add(e, {0x44});
      return out;
    }
    case 0x05: {
      // This service does not exist on CAN, where such test results are reported through service
      // 06.
      if (can || req.size() < 3) return out;
      const uint8_t tid = req[1], sensor = req[2];
      if (tid == 0) {
        uint8_t bm[4];
        if (car_.Mode5Support(sensor, 0, bm) < 0) return out;
        add(0, {0x45, 0x00, sensor, bm[0], bm[1], bm[2], bm[3]});
        return out;
      }
      uint8_t v[3];
      if (car_.Mode5Test(tid, sensor, v) < 0) return out;
      // Tests 1 to 4 are reported as a single byte, higher ones as three.
      if (tid <= 4)
        add(0, {0x45, tid, sensor, v[0]});
      else
        add(0, {0x45, tid, sensor, v[0], v[1], v[2]});
      return out;
    }
    case 0x06: {
      if (req.size() < 2) return out;
      const uint8_t id = req[1];
      uint8_t bm[4];
      // Ids 00, 20, 40 and so on ask which ids are supported in the following range; the others
      // ask for results.
      if (id % 0x20 == 0) {
        if (can) {
          if (car_.Mode6CanSupport(id, bm) < 0) return out;
          add(0, {0x46, id, bm[0], bm[1], bm[2], bm[3]});
        } else {
          if (car_.Mode6LegacySupport(id, bm) < 0) return out;
          add(0, {0x46, id, 0x00, bm[0], bm[1], bm[2], bm[3]});
        }
        return out;
      }
      std::vector<uint8_t> t;
      if (can) {
        if (car_.Mode6CanMonitor(id, &t) < 0) return out;
        std::vector<uint8_t> b{0x46};
        // Each result is 8 bytes and gets its id in front, all within one long message that
        // FormatOne splits into frames. An incomplete record at the end is left out.
        for (size_t k = 0; k + 8 <= t.size(); k += 8) {
          b.push_back(id);
          b.insert(b.end(), t.begin() + static_cast<long>(k), t.begin() + static_cast<long>(k + 8));
        }
        add(0, b);
      } else {
        if (car_.Mode6LegacyTest(id, &t) < 0) return out;
        // Here each 5-byte result is a message of its own, 7 bytes with service and id.
        for (size_t k = 0; k + 5 <= t.size(); k += 5) {
          std::vector<uint8_t> b{0x46, id};
          b.insert(b.end(), t.begin() + static_cast<long>(k), t.begin() + static_cast<long>(k + 5));
          add(0, b);
        }
      }
      return out;
    }
    case 0x09: {
      if (req.size() < 2) return out;
      const uint8_t type = req[1];
      const std::string& vin = car_.Vin();
      const auto& cal = car_.CalIds();
      const auto& cvn = car_.Cvns();
      const auto& ipt = car_.Ipt();
      if (type == 0) {
        uint8_t bm[4];
        car_.Mode9Support(0, can ? 0 : 1, bm);
        if (can)
          add(0, {0x49, 0x00, bm[0], bm[1], bm[2], bm[3]});
        else
          add(0, {0x49, 0x00, 0x01, bm[0], bm[1], bm[2], bm[3]});
        return out;
      }
      if (can) {
        // On CAN the whole item is one message with a count after the type. A 17-character VIN
        // makes 20 bytes, which is sent as three frames.
        std::vector<uint8_t> b{0x49, type};
        if (type == 0x02) {
          b.push_back(0x01);
          b.insert(b.end(), vin.begin(), vin.end());
        } else if (type == 0x04) {
          b.push_back(static_cast<uint8_t>(cal.size()));
          for (const auto& c : cal) {
            std::string p = c;
            // Brings each id to exactly 16 bytes, padding with NUL or cutting, since the receiver
            // finds the next one by position.
            p.resize(16, '\0');
            b.insert(b.end(), p.begin(), p.end());
          }
        } else if (type == 0x06) {
          b.push_back(static_cast<uint8_t>(cvn.size()));
          for (uint32_t v : cvn)
            b.insert(b.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                               static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
        } else if (type == 0x08) {
          b.push_back(static_cast<uint8_t>(ipt.size()));
          for (uint16_t v : ipt) b.insert(b.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
        } else {
          return out;
        }
        add(0, b);
        return out;
      }
      // Legacy buses: one 7-byte message per four data bytes.
      std::vector<uint8_t> data;
      int count = 0;
      switch (type) {
        // The odd types tell how many messages the next even type will send, so they must agree
        // with the splitting below: 5 for a padded VIN, 4 for each 16-byte calibration id, 1 for
        // each CVN, and 8 for 16 two-byte counters.
        case 0x01: add(0, {0x49, 0x01, 0x05}); return out;
        case 0x03: add(0, {0x49, 0x03, static_cast<uint8_t>(cal.size() * 4)}); return out;
        case 0x05: add(0, {0x49, 0x05, static_cast<uint8_t>(cvn.size())}); return out;
        case 0x07: add(0, {0x49, 0x07, 0x08}); return out;
        case 0x02:
          // Three leading zeros bring the 17 characters of a VIN to 20 bytes, five full messages;
          // without them the last character would fall out of the loop below.
          data.assign(3, 0);
          data.insert(data.end(), vin.begin(), vin.end());
          break;
        case 0x04:
          for (const auto& c : cal) {
            std::string p = c;
            p.resize(16, '\0');
            data.insert(data.end(), p.begin(), p.end());
          }
          break;
        case 0x06:
          for (uint32_t v : cvn)
            data.insert(data.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                                     static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
          break;
        case 0x08:
          for (uint16_t v : ipt) data.insert(data.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
          break;
        default: return out;
      }
      for (size_t k = 0; k + 4 <= data.size(); k += 4) {
        ++count;
        // Messages are numbered from 1 so the receiver can put them in order.
        add(0, {0x49, type, static_cast<uint8_t>(count), data[k], data[k + 1], data[k + 2], data[k + 3]});
      }
      return out;
    }
    default: return out;
  }
}

std::string CSimAdapter::Hex(const uint8_t* b, size_t n) const {
  std::string s;
  char t[4];
  for (size_t i = 0; i < n; ++i) {
    if (i && spaces_) s.push_back(' ');
    std::snprintf(t, sizeof(t), "%02X", b[i]);
    s += t;
  }
  return s;
}

std::string CSimAdapter::HeaderText(int32_t ecu, size_t dataLen) const {
  std::vector<uint8_t> h;
  switch (set_.protocol) {
    case 6:
    case 8: return ecu ? "7E9" : "7E8";
    case 7:
    case 9: h = {0x18, 0xDA, 0xF1, static_cast<uint8_t>(ecu ? 0x18 : 0x10)}; break;
    case 1: h = {0x41, 0x6B, static_cast<uint8_t>(ecu ? 0x18 : 0x10)}; break;
    case 4:
    // These two protocols carry the data length in the low six bits of the first byte: six data
    // bytes give 0x86.
    case 5: h = {static_cast<uint8_t>(0x80 | (dataLen & 0x3F)), 0xF1, static_cast<uint8_t>(ecu ? 0x18 : 0x10)}; break;
    default: h = {0x48, 0x6B, static_cast<uint8_t>(ecu ? 0x18 : 0x10)}; break;
  }
  return Hex(h.data(), h.size());
}

std::string CSimAdapter::FormatOne(const Msg& m) const {
  const std::string sep = spaces_ ? " " : "";
  const std::string tail = (spaces_ && set_.trailingBlankOnData) ? " " : "";
  const std::vector<uint8_t>& b = m.bytes;
  std::string out;
  if (!IsCan()) {
    std::string line;
    if (headers_) {
      std::string h = HeaderText(m.ecu, b.size());
      std::vector<uint8_t> all;
      // The checksum covers the header too, so the header text is read back into bytes; each takes
      // three characters with spaces on and two without.
      for (size_t i = 0; i + 1 < h.size(); i += spaces_ ? 3 : 2)
        all.push_back(static_cast<uint8_t>(HexVal(h[i]) * 16 + HexVal(h[i + 1])));
      all.insert(all.end(), b.begin(), b.end());
      uint8_t cs = 0;
      if (set_.protocol <= 2) {
        cs = J1850Crc(all);
      } else {
        // ISO buses use the plain sum modulo 256: 48 6B 10 41 0C 1A F8 adds up to 0x222, so the
        // checksum is 22.
        for (uint8_t v : all) cs = static_cast<uint8_t>(cs + v);
      }
      line = h + sep + Hex(b.data(), b.size()) + sep + Hex(&cs, 1);
    } else {
      line = Hex(b.data(), b.size());
    }
    return Line(line + tail);
  }
  // Up to seven bytes fit in a single frame, whose length byte is shown just when headers are on.
  if (b.size() <= 7) {
    std::string line;
    if (headers_) {
      uint8_t pci = static_cast<uint8_t>(b.size());
      line = HeaderText(m.ecu, b.size()) + sep + Hex(&pci, 1) + sep;
    }
    return Line(line + Hex(b.data(), b.size()) + tail);
  }
  // ISO 15765 multi-frame: first frame with 6 bytes, then 7 per frame.
  if (headers_) {
    const std::string h = HeaderText(m.ecu, b.size()) + sep;
    // The length takes 12 bits, four of them in the first byte: 20 bytes give 10 14. The following
    // frames start with 21, 22 and so on, and after 2F the counter goes on with 20.
    uint8_t ff[2] = {static_cast<uint8_t>(0x10 | ((b.size() >> 8) & 0x0F)), static_cast<uint8_t>(b.size() & 0xFF)};
    out += Line(h + Hex(ff, 2) + sep + Hex(b.data(), 6) + tail);
    size_t pos = 6;
    for (int sn = 1; pos < b.size(); ++sn) {
      size_t k = std::min<size_t>(7, b.size() - pos);
      uint8_t pci = static_cast<uint8_t>(0x20 | (sn & 0x0F));
      out += Line(h + Hex(&pci, 1) + sep + Hex(b.data() + pos, k) + tail);
      pos += k;
    }
    return out;
  }
  char cnt[8];
  // Without headers the total length comes first, then numbered lines. For 20 bytes that is "014",
  // then "0:" with 6 bytes and "1:" and "2:" with 7 each. The last line is not padded; the
  // receiver cuts by the length.
  std::snprintf(cnt, sizeof(cnt), "%03X", static_cast<unsigned>(b.size()));
  out += Line(std::string(cnt) + (set_.countLineTrailingBlank ? " " : ""));
  size_t pos = 0;
  for (int sn = 0; pos < b.size(); ++sn) {
    size_t k = std::min<size_t>(sn == 0 ? 6 : 7, b.size() - pos);
    char num[4];
    std::snprintf(num, sizeof(num), "%X:", sn & 0x0F);
    out += Line(std::string(num) + sep + Hex(b.data() + pos, k) + tail);
    pos += k;
  }
  return out;
}

// Groups the messages by unit, with secondEcuFirst choosing which comes first; within a unit they
// keep the order in which Service made them. Just units 0 and 1 are printed, the two that Service
// uses.
std::string CSimAdapter::FormatMessages(const std::vector<Msg>& msgs) const {
  std::string out;
  const int32_t first = set_.secondEcuFirst ? 1 : 0;
  for (int pass = 0; pass < 2; ++pass) {
    const int32_t ecu = pass == 0 ? first : 1 - first;
    for (const Msg& m : msgs)
      if (m.ecu == ecu) out += FormatOne(m);
  }
  return out;
}

}  // namespace adapter_sim

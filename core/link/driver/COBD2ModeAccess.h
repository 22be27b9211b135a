// COBD2ModeAccess.h - the command engine of the adapter driver and the base
// of the adapter controller and of every service reader.
//
// One exchange writes one command (ASCII, closed by a carriage return), reads
// the adapter's answer up to its prompt '>' into the caller's 512-byte buffer,
// recognises the status texts ("NO DATA", "?", "UNABLE TO CONNECT", "ERROR"),
// removes the echoed command, bus messages, frame numbers and leading header
// or byte-count tokens, and hands back the answer as text or as bytes. All work
// happens in place in the caller's buffer; the engine allocates nothing and
// keeps no state between exchanges. An exchange is made once; every failure
// returns null, and how it failed goes to the failure record when one is set
// (OBD2_EXCHANGE_ANSWERED, _NO_DATA or _NO_ANSWER).
//
// The engine relies on the adapter's echo being on and its line feeds off
// (the controller's initialisation sets both).
#pragma once

#include <cstdint>

#include "core/link/driver/IOBD2DataChunnel.h"
#include "core/link/driver/Obd2ResultDefine.h"

namespace obd2lib_qv305 {

constexpr int32_t OBD2_ANSWER_SIZE = 512;   // caller's answer buffer
constexpr int32_t OBD2_COMMAND_SIZE = 128;  // command buffer the driver builds in
// Lines with bytes an answer buffer can hold (two hex digits and a line end each).
constexpr int32_t OBD2_MAX_ANSWER_LINES = OBD2_ANSWER_SIZE / 3;

class COBD2ModeAccess {
 public:
  COBD2ModeAccess();
  virtual ~COBD2ModeAccess();

  COBD2ModeAccess(const COBD2ModeAccess&) = delete;
  COBD2ModeAccess& operator=(const COBD2ModeAccess&) = delete;

  // ---- the four exchanges ----
  // Bytes of all answer lines one after another, their number in *byteCount;
  // returns answer, or null on failure.
  virtual char* SendRecvData(const char* command, char* answer, int32_t* byteCount);
  // As SendRecvData, and where each answer line's bytes end: lineEnds[i] is
  // the byte count up to the end of line i (lines without bytes are not
  // counted), *lineCount their number (at most maxLines; bytes of further
  // lines belong to none). Each ECU answers on a line of its own, so the
  // lines tell answers of different lengths apart.
  char* SendRecvDataLines(const char* command, char* answer, int32_t* byteCount, int32_t* lineEnds,
                          int32_t maxLines, int32_t* lineCount);
  // The cleaned answer text; returns answer or null.
  virtual char* SendRecvText(const char* command, char* answer);
  // The AT answer text without the echoed command; returns answer or null.
  virtual char* SendRecvAT(const char* command, char* answer);
  // As SendRecvText, and also accepts an answer whose prompt never came but
  // that carries its echo (forced completion).
  virtual char* SendRecvNoData(const char* command, char* answer);

  // ---- support records (tagObd2SupportRecord_t lists) ----
  // PIDs 1..254 without the support PIDs 20, 40 ... E0 that at least one
  // record has; at most 247.
  virtual int32_t CountSupported(const tagObd2PidResult_t* list);
  // 1 when the record has the bit of pid (1..264), else 0.
  virtual int32_t IsSupported(const uint8_t* record, int32_t pid);
  // Number of records that have the bit of pid.
  virtual int32_t CountEcus(const tagObd2PidResult_t* list, int32_t pid);
  // The n-th PID (from 0) counted by CountSupported; 0 when there is none.
  virtual int32_t GetSupported(const tagObd2PidResult_t* list, int32_t n);

  // Converts a cleaned answer of length L (at most 511) into out: as bytes
  // (asBytes != 0, line after line) or as text. Returns out.
  virtual char* ParseAnswer(char* text, int32_t length, char* out, int32_t* outCount, int32_t asBytes);

  // ---- splitters for the service 06 and 09 readers ----
  // Groups an answer read with headers on by the first header byte of its
  // lines. out (512 bytes): number of groups, then per group its key, its data
  // length and its data (each line without its three header bytes and its
  // checksum byte). Always 0.
  int32_t ParseHeaderAnswer(const char* text, uint8_t* out, int32_t* outLength);
  // Converts a multi-frame text answer segment by segment into bytes (frame
  // numbers "N: " skipped); at most outSize bytes are written. Always 0.
  int32_t ParseSegmentAnswer(const char* text, uint8_t* out, int32_t* outCount,
                             int32_t outSize = OBD2_ANSWER_SIZE);

  // ---- AT commands ----
  int32_t AtZ();    // 0 when any answer came
  int32_t AtSp0();  // 0 when the answer holds "OK"
  int32_t AtH1();
  int32_t AtH0();
  int32_t AtL0();
  int32_t AtE1();
  int32_t AtE0();
  int32_t AtDpn();  // the protocol number, -1 when none can be read
  float AtRv();     // the battery voltage, 0.0 without an answer

  // ---- fields ----
  void SetChunnelPtr(IOBD2DataChunnel* chunnel) { m_pChunnel = chunnel; }
  void SetAbortFlagPtr(int32_t* flag) { m_pAbortFlag = flag; }
  // Where each exchange records how it ended; null records nothing.
  void SetFailureRecordPtr(int32_t* record) { m_pFailureRecord = record; }
  void SetProtocolNo(int32_t protocol) { m_nProtocol = protocol; }
  IOBD2DataChunnel* GetChunnel() const { return m_pChunnel; }
  int32_t* GetAbortFlag() const { return m_pAbortFlag; }
  // The flag is raised from another thread (pause, stop) while a request runs here.
  int32_t IsAborted() const {
    return (m_pAbortFlag != nullptr && __atomic_load_n(m_pAbortFlag, __ATOMIC_RELAXED) != 0) ? 1 : 0;
  }
  int32_t GetProtocolNo() const { return m_nProtocol; }
  uint8_t GetServiceNo() const { return m_ucServiceNo; }

  // Outcome of classifying the answer buffer.
  enum EAnswerState { kComplete = 0, kIncomplete = 1, kSearching = 2, kNoData = 3, kRefused = 4 };

  // Where the caller wants the line ends of a data answer kept.
  struct AnswerLines {
    int32_t* ends;   // room for `room` byte counts
    int32_t room;
    int32_t count;   // lines recorded
  };

  // ---- steps of an exchange, public for their tests ----
  // Classifies buffer for the data (asBytes 1) and text exchanges; on
  // kComplete the parsed answer stands at the start of buffer and, for bytes,
  // its count in *count.
  int32_t CheckAnswer(const char* command, char* buffer, int32_t asBytes, int32_t* count,
                      AnswerLines* lines = nullptr);
  int32_t CheckATAnswer(const char* command, char* buffer, int32_t* count);
  static int32_t IsAnswerComplete(const char* command, const char* buffer);
  // Start of the last answer's text inside buffer (behind its echo line), its
  // length in *length; null when there is none.
  static char* TakeLastAnswer(char* buffer, int32_t* length);
  static void CleanAnswer(char* text);
  static char* TrimATAnswer(char* buffer);
  // One line of hex tokens at *textPos into *outPos; 0 when a CR ended the
  // line (the position moves behind it), -17 on the last line.
  static int32_t HexLineToBytes(char** textPos, uint8_t** outPos, int32_t* count);

 protected:
  // Builds "%02X%02X..." style requests: the service and up to three more
  // bytes as hex digits, then the carriage return, into a 128-byte buffer.
  static void BuildHexCommand(char* command128, const uint8_t* bytes, int32_t n);
  // Sends an AT command text (without CR) through SendRecvAT; answer is 512 bytes.
  char* SendAT(const char* text, char* answer);
  int32_t AtExpectOk(const char* text);

  // Support read of services 05, 06 and 09: support ids 00, 20 ... E0 (each
  // requested only when a record so far has its bit), units of unit bytes
  // whose last four are the bitmap. sensorNo >= 0 is appended to each request
  // (service 05). layoutCheck 1 / 2 refuses a first answer that is not a
  // whole sequence of legacy / CAN service 06 units. 0; -1 when the first
  // request gets no answer; -2 for a refused layout. out gets a new array of
  // tagObd2SupportRecord_t (none when nothing answered).
  enum ELayoutCheck { kNoLayoutCheck = 0, kLegacyMode6Layout = 1, kCanMode6Layout = 2 };
  int32_t ReadSupportList(int32_t sensorNo, int32_t unit, int32_t layoutCheck, tagObd2PidResult_t* out);

  // Services 03, 04 and 07 are requested by their number alone. 0 when the
  // first answer byte is the service's positive reply (service + 0x40), else
  // -1 (also without an answer).
  int32_t SendServiceForReply(uint8_t service);
  // Trouble-code read of services 03 and 07 (the legacy or CAN decoder of
  // the answer bytes): count 0 and no array first; NO DATA or no answer
  // leaves them so and gives -1 (a failed read, not "no codes"); else the
  // decoder's result.
  using CodeDecoder = int32_t (*)(const uint8_t* answer, int32_t length, int32_t* count, uint16_t** codes);
  int32_t ReadServiceCodes(CodeDecoder decode, int32_t* count, uint16_t** codes);
  // Gives the n found codes to the caller as a new array (none when n is 0);
  // 0, -1 out of memory.
  static int32_t HandOverCodes(const uint16_t* found, int32_t n, int32_t* count, uint16_t** codes);

  IOBD2DataChunnel* m_pChunnel;
  int32_t* m_pAbortFlag;
  int32_t* m_pFailureRecord = nullptr;
  int32_t m_nProtocol;
  uint8_t m_ucServiceNo;

 private:
  enum EExchangeKind { kData = 0, kText = 1, kAT = 2, kNoDataEx = 3 };
  char* Exchange(const char* command, char* answer, int32_t* byteCount, EExchangeKind kind,
                 AnswerLines* lines = nullptr);
  char* RunExchange(const char* command, char* answer, int32_t* byteCount, EExchangeKind kind, AnswerLines* lines,
                    int32_t* failure);
  // The bytes branch of ParseAnswer: the hex lines behind the status
  // markers into out, line after line, their ends into lines when given.
  static void ParseAnswerBytes(char* text, char* out, int32_t* outCount, AnswerLines* lines);
};

}  // namespace obd2lib_qv305

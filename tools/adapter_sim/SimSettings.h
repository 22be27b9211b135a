// SimSettings.h - the knobs of the simulated adapter and car.
//
// One plain record configures a whole simulator: which adapter it pretends to
// be, which bus protocol the car speaks, the small ways in which real adapters
// differ from each other, answer timing and injected faults. Start from
// SimSettingsDefault (a realistic ELM-style adapter of the maker's family on a
// CAN car) or SimSettingsTextbook (the plainest answer layouts) and change
// single fields.
#pragma once

#include <cstdint>

namespace adapter_sim {

// Fault kinds for the settings' per-mille rates and for InjectFault.
enum SimFault : int32_t {
  SIM_FAULT_DROP_ANSWER = 0,     // the answer (and its prompt) never comes
  SIM_FAULT_GARBLE = 1,          // some answer bytes are replaced by noise
  SIM_FAULT_MISSING_PROMPT = 2,  // the answer comes without its '>'
  SIM_FAULT_SPLIT = 3,           // the answer arrives in two parts, the second later
  SIM_FAULT_LINK_LOSS = 4,       // the link goes down before the answer
  SIM_FAULT_COUNT = 5
};

// Bus protocol numbers as the adapter reports them with "ATDPN".
enum SimProtocol : int32_t {
  SIM_PROTO_J1850_PWM = 1,
  SIM_PROTO_J1850_VPW = 2,
  SIM_PROTO_ISO9141 = 3,
  SIM_PROTO_KWP_5BAUD = 4,
  SIM_PROTO_KWP_FAST = 5,
  SIM_PROTO_CAN_11_500 = 6,
  SIM_PROTO_CAN_29_500 = 7,
  SIM_PROTO_CAN_11_250 = 8,
  SIM_PROTO_CAN_29_250 = 9
};

struct tagSimSettings_t {
  uint32_t seed;          // every random choice derives from it
  int32_t protocol;       // SimProtocol of the car's bus
  char name[32];          // the adapter's Bluetooth name: "YARX", "9H-03", "Q-02", "OBDII" ...
  char version[32];       // the "ATI" answer, e.g. "ELM327 v1.5"

  // Answer layout quirks of real adapters (1 = on).
  int32_t blankLineBeforePrompt;  // "41 0C 1A F8 \r\r>" rather than "...\r>"
  int32_t countLineTrailingBlank; // multi-frame byte-count line "014 " (textbook) or "014" (real)
  int32_t trailingBlankOnData;    // data lines end with a blank before the CR
  int32_t secondEcu;              // a transmission ECU answers some requests too
  int32_t secondEcuFirst;         // the transmission's answer comes before the engine's
  int32_t searchingOnFirst;       // "SEARCHING..." before the first answer of an automatic search
  int32_t echoAfterReset;         // echo state after power-on and "ATZ"
  int32_t linefeedsAfterReset;    // line-feed state after power-on and "ATZ"
  int32_t busInitText;            // legacy protocol set by hand: "BUS INIT: ...OK" line first
  int32_t clearRefusedWhileRunning; // service 04 with the engine running answers 7F 04 22
  int32_t unansweredPid;          // a service-01 PID (01-FF) every ECU lists but leaves unanswered
                                  // (the PID alone answers NO DATA); 0 none

  // Timing, in milliseconds of the platform tick.
  int32_t latencyMs;      // from the command's carriage return to its answer
  int32_t jitterMs;       // random extra latency 0..jitterMs
  int32_t searchDelayMs;  // from "SEARCHING..." to the answer
  int32_t splitGapMs;     // delay of the second part of a split answer
  int32_t chunkSize;      // bytes per notification of the byte stream (0: whole answers)

  // Device-file flow control: the adapter waits for "OK" after every block of
  // the size set by "ATX31 n" (1) or streams without waiting (0).
  int32_t waitForAck;

  // Random faults per thousand answers, indexed by SimFault.
  int32_t faultPermille[SIM_FAULT_COUNT];
};

// A realistic adapter of the maker's family ("YARX") on a CAN car: blank line
// before the prompt, count line without trailing blank, two ECUs, SEARCHING...
// on the first request, echo and line feeds on after reset, no latency.
void SimSettingsDefault(tagSimSettings_t* s);
// The plainest layouts: one ECU, no SEARCHING..., "014 " count lines; the
// rest as SimSettingsDefault.
void SimSettingsTextbook(tagSimSettings_t* s);

}  // namespace adapter_sim

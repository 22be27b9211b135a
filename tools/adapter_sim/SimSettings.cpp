/*
 * Fills a settings record with one of two presets; the second starts from the first and changes
 * four fields, so an edit to the default reaches both.
 */
#include "tools/adapter_sim/SimSettings.h"

#include <cstdio>
#include <cstring>

namespace adapter_sim {

void SimSettingsDefault(tagSimSettings_t* s) {
  // Also zeroes faultPermille, which is not set below: random faults stay off until a caller
  // raises a rate.
  std::memset(s, 0, sizeof(*s));
  s->seed = 1;
  s->protocol = SIM_PROTO_CAN_11_500;
  std::snprintf(s->name, sizeof(s->name), "%s", "YARX");
  std::snprintf(s->version, sizeof(s->version), "%s", "ELM327 v1.5");
  s->blankLineBeforePrompt = 1;
  s->countLineTrailingBlank = 0;
  s->trailingBlankOnData = 1;
  s->secondEcu = 1;
  s->secondEcuFirst = 0;
  s->searchingOnFirst = 1;
  s->echoAfterReset = 1;
  s->linefeedsAfterReset = 1;
  s->busInitText = 1;
  s->clearRefusedWhileRunning = 0;
  s->unansweredPid = 0;
  s->latencyMs = 0;
  s->jitterMs = 0;
  s->searchDelayMs = 0;
  s->splitGapMs = 300;
  s->chunkSize = 0;
  s->waitForAck = 1;
}

void SimSettingsTextbook(tagSimSettings_t* s) {
  SimSettingsDefault(s);
  s->countLineTrailingBlank = 1;
  s->secondEcu = 0;
  s->searchingOnFirst = 0;
  s->linefeedsAfterReset = 0;
}

}  // namespace adapter_sim

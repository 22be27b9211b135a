/*
 * Records each text and, when audible, hands it to espeak-ng for playback. The engine is started
 * by the first audible speak and tried only once; if that fails, later texts are still recorded.
 * m_queued holds the latest texts up to kQueueKept, heard or not, until stop clears it.
 */
#include "platform/ui/Speech.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>

#include "platform/ui/Application.h"
#include "systemlib/system/systemapi.h"

namespace ui {

Speech& Speech::shared() {
    static Speech s;
    return s;
}

void Speech::setAudible(bool on) { m_audible = on; }

void Speech::speak(const std::string& text, const std::string& language, int wordsPerMinute) {
    if (Application* app = Application::current()) app->recorder().spoken.push_back(text);
    m_queued.push_back(text);
    while (m_queued.size() > kQueueKept) m_queued.pop_front();
    if (!m_audible) return;
    if (!m_started) {
        m_started = true;
        // The call answers the sample rate, or a negative value on failure.
        m_available = espeak_Initialize(AUDIO_OUTPUT_PLAYBACK, 0, nullptr, 0) > 0;
        if (!m_available) SysLog("speech: espeak-ng did not start; texts are only recorded\n");
    }
    if (!m_available) return;
    // espeak-ng lists Mandarin as cmn.
    espeak_SetVoiceByName(language == "zh" ? "cmn" : language.c_str());
    // espeak-ng takes 80 to 450 words per minute.
    if (wordsPerMinute > 0) espeak_SetParameter(espeakRATE, std::clamp(wordsPerMinute, 80, 450), 0);
    // The size counts the terminating zero.
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
}

void Speech::stop() {
    m_queued.clear();
    if (m_available) espeak_Cancel();
}

bool Speech::speaking() const { return m_available && espeak_IsPlaying() == 1; }

}  // namespace ui

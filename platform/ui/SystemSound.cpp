/*
 * Finds a wav resource by name, records the name with the running application, and plays the file
 * through SDL when audible. The answer of play tells only whether the sound exists: trouble with
 * the audio still gives true.
 */
#include "platform/ui/SystemSound.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>

#include "platform/ui/Application.h"
#include "platform/ui/Resources.h"
#include "systemlib/system/systemapi.h"

namespace ui {

namespace {
// A slash could lead out of the sounds folder, so such a name gives an empty path, which exists
// takes as no sound.
std::string soundPath(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name == "..") return {};
    return Resources::path("sounds/" + name + ".wav");
}
}  // namespace

SystemSound& SystemSound::shared() {
    static SystemSound s;
    return s;
}

bool SystemSound::exists(const std::string& name) {
    const std::string p = soundPath(name);
    struct stat st;
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SystemSound::play(const std::string& name) {
    if (!exists(name)) {
        SysLog("sound: no sound named \"%s\"\n", name.c_str());
        return false;
    }
    if (Application* app = Application::current()) app->recorder().sounds.push_back(name);
    if (!m_audible) return true;
    if (!(SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return true;
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(soundPath(name).c_str(), &spec, &data, &len)) return true;
    // Closing the previous device cuts off a sound still playing; the new one is opened in this
    // file's own format.
    if (m_device) SDL_CloseAudioDevice(m_device);
    m_device = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
    if (m_device) {
        SDL_QueueAudio(m_device, data, len);
        // SDL opens a device paused, so nothing is heard before this call.
        SDL_PauseAudioDevice(m_device, 0);
    }
    // SDL_QueueAudio has copied the samples, so they can be freed while the sound plays.
    SDL_FreeWAV(data);
    return true;
}

}  // namespace ui

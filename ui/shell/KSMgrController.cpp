/*
 * Turns global events into speech, sounds and notices. viewDidLoad registers the controller as a
 * listener; each event handler then picks its text, may speak it or play a sound, and hands the
 * notice to KSMsg for the screen on top at that moment. Sounds are loaded at their first use and
 * forgotten on a memory warning, after which the next use loads them again.
 */
#include "ui/shell/KSMgrController.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "client/facade/DEZUVConnectStatusContent.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserEncourageStatusInfo.h"
#include "client/facade/DEZUVWarningContent.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Speech.h"
#include "platform/ui/SystemSound.h"
#include "ui/shell/KSMsg.h"
#include "ui/shell/StaticTools.h"

namespace {

std::mutex g_instanceLock;
// Guarded by g_instanceLock. Weak, so getInstance gives null once the controller's owners have let
// it go; a later create replaces the record, and a controller constructed without create is never
// in it.
std::weak_ptr<KSMgrController> g_instance;

}  // namespace

std::shared_ptr<KSMgrController> KSMgrController::create() {
    auto controller = std::make_shared<KSMgrController>();
    std::lock_guard<std::mutex> lock(g_instanceLock);
    g_instance = controller;
    return controller;
}

std::shared_ptr<KSMgrController> KSMgrController::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceLock);
    return g_instance.lock();
}

KSMgrController::KSMgrController() = default;

KSMgrController::~KSMgrController() { disposeVoiceAllId(); }

void KSMgrController::viewDidLoad() {
    ui::TabController::viewDidLoad();
    // Pop-up menus take the accent colour by default; nothing to set here.
    auto self = std::static_pointer_cast<KSMgrController>(shared_from_this());
    // shared_from_this needs a shared_ptr owner, so the registration can't move into the
    // constructor.
    DEZUVGlobalMgr::getInstance()->addListener(std::static_pointer_cast<IOLIOSGobalDelegate>(self));
}

void KSMgrController::didReceiveMemoryWarning() { disposeVoiceAllId(); }

// The comparison is strict: 8.0 itself still gets 0.3.
double KSMgrController::speechRate() { return StaticTools::doubleValue(StaticTools::systemVersion()) > 8.0 ? 0.2 : 0.3; }

int KSMgrController::wordsPerMinute(double rate) {
    // The system's rate 0.5 is the engine's usual 175 words a minute; the
    // scale runs from 80 (rate 0) upward.
    if (!std::isfinite(rate)) rate = 0.5;
    // A rate that isn't finite was replaced above, as lround has no defined result for NaN. The
    // clamp keeps the outcome between 80 and 270: 0.2 gives 118, 0.3 gives 137.
    rate = std::clamp(rate, 0.0, 1.0);
    return static_cast<int>(std::lround(80 + rate * 190));
}

void KSMgrController::speak(const std::string& text) {
    ui::Speech::shared().speak(text, "zh", wordsPerMinute(speechRate()));
}

// Fills in the caller's id field. An id other than 0 means the sound is already registered; a
// sound that doesn't exist leaves 0, so the next warning looks for it again. Ids count up from 1,
// which keeps 0 free as the mark for "not loaded".
void KSMgrController::loadVoice(uint32_t& id, const char* sound) {
    if (id != 0) return;
    if (!ui::SystemSound::exists(sound)) return;
    id = m_nextSoundId++;
    m_sounds[id] = sound;
}

void KSMgrController::loadVoiceWarn0() { loadVoice(m_voiceIdWarn0, "warn1"); }
void KSMgrController::loadVoiceWarn1() { loadVoice(m_voiceIdWarn1, "warn1"); }
void KSMgrController::loadVoiceWarnTishi0() { loadVoice(m_voiceIdWarnTishi0, "remind1"); }
void KSMgrController::loadVoiceWarnTishi1() { loadVoice(m_voiceIdWarnTishi1, "remind2"); }

// Both steps belong together: an id left standing after its entry is erased would stop loadVoice
// from loading again, and playVoice would then find nothing to play.
void KSMgrController::disposeVoiceAllId() {
    for (uint32_t* id : {&m_voiceIdWarn0, &m_voiceIdWarn1, &m_voiceIdWarnTishi0, &m_voiceIdWarnTishi1,
                         &m_voiceIdDeviceConnectedSuc}) {
        if (*id != 0) m_sounds.erase(*id);
        *id = 0;
    }
}

void KSMgrController::playVoice(uint32_t id) {
    // Id 0 (a sound that did not load) sounds nothing.
    const auto it = m_sounds.find(id);
    if (it != m_sounds.end()) ui::SystemSound::shared().play(it->second);
}

// Looked up anew for each notice, since the pages above this controller come and go.
std::shared_ptr<ui::ViewController> KSMgrController::topScreen() {
    if (auto nav = navigationController())
        if (auto top = nav->topViewController()) return top;
    return shared_from_this();
}

void KSMgrController::showMsg(const std::string& text) {
    if (auto top = topScreen()) KSMsg::showMsg(*top, text);
}

void KSMgrController::showUESI(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) {
    if (!status) return;
    if (auto top = topScreen()) KSMsg::showUESI(*top, *status);
}

// Speech goes before sounds: with both settings on, only the text is spoken. The notice shows
// whatever the settings are, also for a kind that has no sound here.
void KSMgrController::onVehicleWarnUnitHappened(const _DEZUVUuid_t&, const _DEZUVUuid_t&,
                                                const std::shared_ptr<DEZUVWarningContent>& warning) {
    if (!warning) return;
    const std::string text = warning->warnContent.value_or(std::string());
    std::shared_ptr<DEZUVGlobalMgr> g = DEZUVGlobalMgr::getInstance();
    if (g->isWarnTishiContentSpeak()) {
        speak(text);
    } else if (g->isWarnVoiceTishi()) {
        switch (warning->warnKind) {
            case 1: loadVoiceWarn0(); playVoice(m_voiceIdWarn0); break;
            case 2: loadVoiceWarn1(); playVoice(m_voiceIdWarn1); break;
            case 16: loadVoiceWarnTishi0(); playVoice(m_voiceIdWarnTishi0); break;
            case 17: loadVoiceWarnTishi1(); playVoice(m_voiceIdWarnTishi1); break;
            default: break;
        }
    }
    showMsg(text);
}

void KSMgrController::onVehicleStatusUpdated(const _DEZUVUuid_t&,
                                             const std::shared_ptr<DEZUVConnectStatusContent>& status) {
    if (!status) return;
    const std::string text = status->statusContent.value_or(std::string());
    // Leaving the connection cuts whatever is still being said about it.
    if (m_preStatus == 3 && status->status != 3) ui::Speech::shared().stop();
    // Comes after the stop above, which would otherwise cut this new text as well.
    if (DEZUVGlobalMgr::getInstance()->isDeviceConnectedSucTishiSpeak()) speak(text);
    showMsg(text);
    // Stored last, because the check above needs the status before this one: 3 followed by 1 stops
    // the speech, while 3 followed by 3 or 1 followed by 2 doesn't.
    m_preStatus = status->status;
}

void KSMgrController::onUserEncourageStatusUpdate(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) {
    showUESI(status);
}

void KSMgrController::onUserLoginedOnline(bool online, const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) {
    // An offline login shows its message alone and leaves the status unread.
    if (!online) {
        showMsg(StaticTools::getUILocalString("KSUserOfflineLogin"));
        return;
    }
    showUESI(status);
}

void KSMgrController::onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) {
    showMsg(StaticTools::getUILocalString("KSUserOfflineToOnLine"));
    // Adds the panel to the message; with a null status, or one without records, the message
    // stands alone.
    showUESI(status);
}

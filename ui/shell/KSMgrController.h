#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "client/facade/IOLIOSGobalDelegate.h"
#include "platform/ui/TabController.h"

// The tab controller of the feature pages and the process's one listener
// that turns the core's warnings, connection changes and score news into
// speech, sounds and notices on the top screen.
class KSMgrController : public ui::TabController, public IOLIOSGobalDelegate {
public:
    // Makes the controller and records it as the process's instance (the
    // record does not keep it).
    static std::shared_ptr<KSMgrController> create();
    static std::shared_ptr<KSMgrController> getInstance();

    KSMgrController();
    ~KSMgrController() override;

    void viewDidLoad() override;
    void didReceiveMemoryWarning();

    // Speaks after what is still being spoken, at 0.2 on systems after 8.0
    // and 0.3 before.
    void speak(const std::string& text);
    static double speechRate();
    // The speech engine's words per minute for a rate of 0 to 1.
    static int wordsPerMinute(double rate);

    void loadVoiceWarn0();
    void loadVoiceWarn1();
    void loadVoiceWarnTishi0();
    void loadVoiceWarnTishi1();
    void disposeVoiceAllId();

    uint32_t voiceIdWarn0() const { return m_voiceIdWarn0; }
    uint32_t voiceIdWarn1() const { return m_voiceIdWarn1; }
    uint32_t voiceIdWarnTishi0() const { return m_voiceIdWarnTishi0; }
    uint32_t voiceIdWarnTishi1() const { return m_voiceIdWarnTishi1; }
    int preStatus() const { return m_preStatus; }

    // The top view controller of the navigation controller holding this one
    // (this one when there is none).
    std::shared_ptr<ui::ViewController> topScreen();

    // Global events.
    void onVehicleWarnUnitHappened(const _DEZUVUuid_t& vehicle, const _DEZUVUuid_t& unit,
                                   const std::shared_ptr<DEZUVWarningContent>& warning) override;
    void onVehicleStatusUpdated(const _DEZUVUuid_t& vehicle,
                                const std::shared_ptr<DEZUVConnectStatusContent>& status) override;
    void onUserEncourageStatusUpdate(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;
    void onUserLoginedOnline(bool online, const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;
    void onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status) override;

private:
    void loadVoice(uint32_t& id, const char* sound);
    void playVoice(uint32_t id);
    void showMsg(const std::string& text);
    void showUESI(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& status);

    uint32_t m_voiceIdWarn0 = 0;
    uint32_t m_voiceIdWarn1 = 0;
    uint32_t m_voiceIdWarnTishi0 = 0;
    uint32_t m_voiceIdWarnTishi1 = 0;
    uint32_t m_voiceIdDeviceConnectedSuc = 0;
    int m_preStatus = 0;
    uint32_t m_nextSoundId = 1;
    std::map<uint32_t, std::string> m_sounds;
};

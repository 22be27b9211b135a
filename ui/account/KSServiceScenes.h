#pragma once

// Registers the service-provider screens of storyboard "mgr_service_center"
// (centre, hotlines, staff, session lists, request forms, info pages,
// bulletins) and the messages of storyboard "mgr_message".
class KSServiceScenes {
public:
    static void registerAll();
};

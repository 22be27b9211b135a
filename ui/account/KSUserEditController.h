#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "platform/ui/Image.h"
#include "ui/account/KSFormController.h"
#include "ui/account/KSUserEditTableController.h"

// The profile: portrait, nick name, e-mail and telephone, the way to the
// password change and the logout. A global listener for its whole life; it
// leaves on any logout.
class KSUserEditController : public KSFormController, public IOLIOSGobalDelegate {
public:
    // The cropper's frame may zoom the picture this far.
    static constexpr double kCropScaleLimit = 3;
    // Pictures are brought to this shorter side before cropping.
    static constexpr double kMaxPictureSide = 320;

    std::shared_ptr<DEZUVUserSecondaryInfo> userInfo;

    ~KSUserEditController() override;
    // Registers the screen as a listener; call once it lives in a shared_ptr.
    static std::shared_ptr<KSUserEditController> create();

    std::shared_ptr<KSUserEditTableController> tableContainer() const;

    void viewDidLoad() override;
    void goSave();
    void editPortrait();
    void actionSheetClickedButtonAtIndex(int index);
    void imagePickerDidFinishPicking(const ui::Image& original);
    void imagePickerDidCancel();
    void cropperDidFinish(const ui::Image& cropped);
    void cropperDidCancel();
    void onLogout();
    void onUserLogout() override;

    static bool isCameraAvailable();
    static bool isFrontCameraAvailable();
    static bool doesCameraSupportTakingPhotos();
    static bool isPhotoLibraryAvailable();
    // Pictures narrower than the limit stay; else the shorter side becomes it.
    static ui::Image imageByScalingToMaxSize(const ui::Image& source);

protected:
    std::shared_ptr<KSFormTableController> makeFormTable() override;

private:
    void presentPicker(bool camera);
    void dismissPresented();
    bool m_listening = false;
};

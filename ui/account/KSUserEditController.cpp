/*
 * Runs the profile page: it loads the profile once, lends it to the form table and hands it to the
 * account services when the user saves. A new portrait goes from the action sheet to the picker,
 * then to the cropper, then into a file whose path is set in userInfo; after the picker and again
 * after the cropper the page is first brought back to the top of the navigation stack. A logout
 * asked for here ends in onUserLogout, which reaches the page as a listener, so the page has to be
 * made with create.
 */
#include "ui/account/KSUserEditController.h"

#include <algorithm>

#include "platform/picker/ImageCropperController.h"
#include "platform/picker/ImagePickerController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/NavigationController.h"
#include "ui/account/KSAccountServices.h"
#include "ui/shell/StaticTools.h"

using Picker = ui::ImagePickerController;

std::shared_ptr<KSUserEditController> KSUserEditController::create() {
    auto screen = std::make_shared<KSUserEditController>();
    KSAccountServices::shared().addListener(screen);
    screen->m_listening = true;
    return screen;
}

// m_listening is set only by create, so a page made another way removes nothing. The bare this is
// passed because a shared_ptr to the page can no longer be had in its destructor.
KSUserEditController::~KSUserEditController() {
    if (m_listening) KSAccountServices::shared().removeListener(this);
}

std::shared_ptr<KSFormTableController> KSUserEditController::makeFormTable() {
    return std::make_shared<KSUserEditTableController>();
}

std::shared_ptr<KSUserEditTableController> KSUserEditController::tableContainer() const {
    return std::dynamic_pointer_cast<KSUserEditTableController>(formTable());
}

void KSUserEditController::viewDidLoad() {
    auto me = self<KSUserEditController>();
    std::weak_ptr<KSUserEditController> weak = me;
    setUpForm(KSNaviBarView::createWithTitle(StaticTools::getUILocalString("KSUserEditController_title"),
                                             {"btn_return_common", "btn_return_pressed", me,
                                              [weak] {
                                                  if (auto s = weak.lock()) s->goBack();
                                              }},
                                             {"btn_finish_normal", "btn_finish_pressed", me, [weak] {
                                                  if (auto s = weak.lock()) s->goSave();
                                              }}));
    // This pointer owns the profile while the table's is weak, so the page has to keep it for as
    // long as the table works on it. The fields are filled here because updateDataToUI returns
    // early while the table has no profile.
    userInfo = KSAccountServices::shared().getSecondaryInfo();
    if (auto table = tableContainer()) {
        table->parentController = me;
        table->userInfo = userInfo;
        table->updateDataToUI();
    }
}

void KSUserEditController::goSave() {
    // The check comes first because the table writes the typed texts into userInfo when it passes;
    // saving before it would send the old texts.
    if (!checkForm()) return;
    // Without the stored profile there is nothing to edit: sending an empty
    // record would wipe the stored one.
    if (!userInfo || !KSAccountServices::shared().setSecondaryInfo(userInfo.get())) {
        alertKey("DEZUV_Ret_failed");
        return;
    }
    popSelf(true);
}

void KSUserEditController::editPortrait() {
    auto sheet = std::make_shared<ui::ActionSheet>(
        std::string(), std::vector<std::string>{StaticTools::getUILocalString("btn_camera"),
                                                StaticTools::getUILocalString("btn_photo"),
                                                StaticTools::getUILocalString("btn_cancel")});
    std::weak_ptr<KSUserEditController> weak = self<KSUserEditController>();
    sheet->setHandler(
        [weak](int index) {
            if (auto s = weak.lock()) s->actionSheetClickedButtonAtIndex(index);
        },
        weak.lock());
    sheet->show();
}

// The index is the place of the title in editPortrait: 0 is the camera, 1 the photo library; 2,
// cancel, matches neither branch. A source the device lacks opens nothing.
void KSUserEditController::actionSheetClickedButtonAtIndex(int index) {
    if (index == 0 && isCameraAvailable() && doesCameraSupportTakingPhotos()) presentPicker(true);
    else if (index == 1 && isPhotoLibraryAvailable()) presentPicker(false);
}

void KSUserEditController::presentPicker(bool camera) {
    auto nav = navigationController();
    if (!nav) return;
    auto picker = std::make_shared<Picker>();
    picker->sourceType = camera ? Picker::SourceType::Camera : Picker::SourceType::PhotoLibrary;
    if (camera && isFrontCameraAvailable()) picker->cameraDevice = Picker::CameraDevice::Front;
    picker->mediaTypes = {Picker::kMediaTypeImage};
    std::weak_ptr<KSUserEditController> weak = self<KSUserEditController>();
    picker->onPicked = [weak](const ui::Image& original) {
        if (auto s = weak.lock()) s->imagePickerDidFinishPicking(original);
    };
    picker->onCancel = [weak] {
        if (auto s = weak.lock()) s->imagePickerDidCancel();
    };
    nav->pushViewController(picker, true);
}

// Pops whatever lies above this page, however deep, and does nothing when the page is already on
// top.
void KSUserEditController::dismissPresented() {
    auto nav = navigationController();
    if (nav && nav->topViewController().get() != this) nav->popToViewController(shared_from_this(), false);
}

void KSUserEditController::imagePickerDidFinishPicking(const ui::Image& original) {
    dismissPresented();
    auto nav = navigationController();
    if (!nav) return;
    const double w = view()->bounds().size.width;
    // The crop frame is a square as wide as the page, 100 below its top: on a page 320 wide it is
    // 320 by 320.
    auto cropper = std::make_shared<ui::ImageCropperController>(imageByScalingToMaxSize(original),
                                                                ui::Rect(0, 100, w, w), kCropScaleLimit);
    std::weak_ptr<KSUserEditController> weak = self<KSUserEditController>();
    cropper->onFinished = [weak](const ui::Image& cropped) {
        if (auto s = weak.lock()) s->cropperDidFinish(cropped);
    };
    cropper->onCancel = [weak] {
        if (auto s = weak.lock()) s->cropperDidCancel();
    };
    nav->pushViewController(cropper, true);
}

void KSUserEditController::imagePickerDidCancel() { dismissPresented(); }

void KSUserEditController::cropperDidFinish(const ui::Image& cropped) {
    dismissPresented();
    const std::string path = StaticTools::saveImage(cropped);
    // A picture that could not be written keeps the old portrait.
    if (path.empty() || !userInfo) return;
    // Only userInfo changes here; goSave passes the new path to the account services.
    userInfo->portraitFilePath = path;
    if (auto table = tableContainer()) table->updateDataToUI();
}

void KSUserEditController::cropperDidCancel() { dismissPresented(); }

// The wait view put up here is taken down by onUserLogout; a logout that did not start shows none.
void KSUserEditController::onLogout() {
    // Only the dimming shows while the logout runs.
    if (KSAccountServices::shared().logoutAccount()) showWait(false);
}

void KSUserEditController::onUserLogout() {
    hideWait();
    popSelf(false);
}

bool KSUserEditController::isCameraAvailable() { return Picker::isSourceTypeAvailable(Picker::SourceType::Camera); }

bool KSUserEditController::isFrontCameraAvailable() {
    return Picker::isCameraDeviceAvailable(Picker::CameraDevice::Front);
}

// A camera may offer media other than still pictures, so its presence alone is not enough for
// presentPicker, which asks for kMediaTypeImage.
bool KSUserEditController::doesCameraSupportTakingPhotos() {
    const auto types = Picker::availableMediaTypes(Picker::SourceType::Camera);
    return std::find(types.begin(), types.end(), Picker::kMediaTypeImage) != types.end();
}

bool KSUserEditController::isPhotoLibraryAvailable() {
    return Picker::isSourceTypeAvailable(Picker::SourceType::PhotoLibrary);
}

ui::Image KSUserEditController::imageByScalingToMaxSize(const ui::Image& source) {
    const ui::Size s = source.size();
    // The test on the height keeps the division below from dividing by zero. A picture of 300 by
    // 900 also stays as it is.
    if (source.isNull() || s.width < kMaxPictureSide || !(s.height > 0)) return source;
    // The ratio is kept: 800 by 400 becomes 640 by 320, and 600 by 900 becomes 320 by 480. A
    // square takes the second case and becomes 320 by 320.
    const ui::Size target = s.width > s.height ? ui::Size{s.width * kMaxPictureSide / s.height, kMaxPictureSide}
                                               : ui::Size{kMaxPictureSide, s.height * kMaxPictureSide / s.width};
    return StaticTools::imageByScalingAndCroppingForSourceImage(source, target);
}

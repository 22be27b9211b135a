/*
 * Lists the PNG files of the album folder in a table and hands the chosen one, decoded, to
 * onPicked. loadView reads the folder once into m_files, and table rows are indexes into that
 * list, so files added later do not show until loadView runs again. A touched row goes through
 * didSelectRow to pick, which reads the file only then.
 */
#include "platform/picker/ImagePickerController.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {
// One folder shared by all pickers, created on first use.
std::string& albumFolderRef() {
    static std::string folder;
    return folder;
}
// Folders are listed only this far, so a huge folder cannot stall the screen.
constexpr size_t kMaxFiles = 1000;
}  // namespace

bool ImagePickerController::isSourceTypeAvailable(SourceType type) { return type == SourceType::PhotoLibrary; }

bool ImagePickerController::isCameraDeviceAvailable(CameraDevice) { return false; }

std::vector<std::string> ImagePickerController::availableMediaTypes(SourceType type) {
    if (!isSourceTypeAvailable(type)) return {};
    return {kMediaTypeImage};
}

void ImagePickerController::setAlbumFolder(const std::string& folder) { albumFolderRef() = folder; }

std::string ImagePickerController::albumFolder() {
    // Setting an empty folder brings back the default: with HOME=/home/user that is
    // /home/user/Pictures, without HOME it is ./Pictures.
    if (!albumFolderRef().empty()) return albumFolderRef();
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/Pictures";
}

// The controller must already be held by a shared_ptr here, as shared_from_this needs one.
void ImagePickerController::loadView() {
    m_files.clear();
    std::error_code ec;
    // With the error_code forms a missing or unreadable folder does not throw; the list stays
    // empty and the label shows.
    for (std::filesystem::directory_iterator it(albumFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        if (m_files.size() >= kMaxFiles) break;
        const auto& p = it->path();
        std::string ext = p.extension().string();
        // The unsigned char parameter matters: tolower is undefined for negative values, which
        // bytes of non-ASCII names can be. Lowering also lets ".PNG" match.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        // An error from is_regular_file skips just this entry, because increment resets ec before
        // the loop tests it.
        if (ext == ".png" && it->is_regular_file(ec)) m_files.push_back(p.string());
    }
    // Directory order is unspecified. The sort compares bytes, so "B.png" comes before "a.png".
    std::sort(m_files.begin(), m_files.end());
    auto root = std::make_shared<View>(Rect(0, 0, Screen::kWidth, Screen::kHeight));
    root->setBackgroundColor(Color::white());
    setView(root);
    auto self = std::dynamic_pointer_cast<ImagePickerController>(shared_from_this());
    std::weak_ptr<ImagePickerController> weak = self;
    m_table = std::make_shared<TableView>(
        Rect(0, PickerBar::kHeight, Screen::kWidth, Screen::kHeight - PickerBar::kHeight));
    m_table->setBackgroundColor(Color::white());
    root->addSubview(m_table);
    // An empty album says so, and where pictures are looked for.
    m_emptyLabel = std::make_shared<Label>(Rect(20, PickerBar::kHeight + 120, Screen::kWidth - 40, 120));
    m_emptyLabel->setNumberOfLines(0);
    m_emptyLabel->setAlignment(TextAlignment::Center);
    m_emptyLabel->setTextColor(Color::gray(0.45));
    m_emptyLabel->setText("No pictures\n\nPNG pictures in " + albumFolder() + " show here.");
    m_emptyLabel->setHidden(!m_files.empty());
    root->addSubview(m_emptyLabel);
    // The way out without a picture.
    m_bar = std::make_shared<PickerBar>(Screen::kWidth);
    m_bar->titleLabel()->setText("Photos");
    m_bar->setRightButton("Cancel", weak, [weak] {
        if (auto s = weak.lock()) s->cancel();
    });
    root->addSubview(m_bar);
    m_table->setDataSource(self);
    m_table->setDelegate(self);
    // Comes after m_files is filled and the data source is set, since the rows are drawn from
    // both.
    m_table->reloadData();
}

std::shared_ptr<TableViewCell> ImagePickerController::cellForRow(TableView& table, IndexPath ip) {
    auto cell = table.dequeueReusableCell("picture");
    if (!cell) cell = std::make_shared<TableViewCell>("picture");
    // A reused cell still carries its former row's name, so the text is set each time.
    if (ip.row >= 0 && ip.row < static_cast<int>(m_files.size()))
        cell->textLabel()->setText(std::filesystem::path(m_files[ip.row]).filename().string());
    return cell;
}

bool ImagePickerController::pick(int index) {
    if (index < 0 || index >= static_cast<int>(m_files.size())) return false;
    Image image = Image::fromPNG(m_files[index]);
    // The file may have gone or be unreadable since the listing; then onPicked is not called and
    // the list stays usable.
    if (image.isNull()) return false;
    if (onPicked) onPicked(image);
    return true;
}

void ImagePickerController::cancel() {
    if (onCancel) onCancel();
}

}  // namespace ui

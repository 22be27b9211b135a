#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/picker/PickerBar.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace ui {

// The picture chooser: the PNG files of one folder as a list under a bar with
// a cancel button; a touch picks the picture; an empty folder says so. There
// is no camera on this machine: the camera source and its devices report
// themselves absent.
class ImagePickerController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    enum class SourceType { PhotoLibrary, Camera };
    enum class CameraDevice { Rear, Front };
    static constexpr const char* kMediaTypeImage = "public.image";

    static bool isSourceTypeAvailable(SourceType type);
    static bool isCameraDeviceAvailable(CameraDevice device);
    static std::vector<std::string> availableMediaTypes(SourceType type);
    // The folder the album shows (a test sets its own); default: the user's
    // pictures folder.
    static void setAlbumFolder(const std::string& folder);
    static std::string albumFolder();

    SourceType sourceType = SourceType::PhotoLibrary;
    CameraDevice cameraDevice = CameraDevice::Rear;
    std::vector<std::string> mediaTypes{kMediaTypeImage};
    // The answers; skipped when their owner is gone.
    std::function<void(const Image& original)> onPicked;
    std::function<void()> onCancel;

    // The picture files listed, sorted by name.
    const std::vector<std::string>& files() const { return m_files; }
    // Picks the file at the index (as a touch does); false when it cannot be read.
    bool pick(int index);
    void cancel();

    void loadView() override;
    const std::shared_ptr<PickerBar>& bar() const { return m_bar; }
    // Shown, with the folder's name, when the album holds no picture.
    const std::shared_ptr<Label>& emptyLabel() const { return m_emptyLabel; }
    int numberOfRows(TableView&, int) override { return static_cast<int>(m_files.size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath ip) override;
    void didSelectRow(TableView&, IndexPath ip) override { pick(ip.row); }

private:
    std::vector<std::string> m_files;
    std::shared_ptr<TableView> m_table;
    std::shared_ptr<PickerBar> m_bar;
    std::shared_ptr<Label> m_emptyLabel;
};

}  // namespace ui

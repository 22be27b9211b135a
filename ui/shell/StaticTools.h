#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/facade/DEZUVTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Size.h"
#include "ui/shell/KSAttributedText.h"

namespace ui {
class View;
class ViewController;
}  // namespace ui

// The screens' toolbox: texts by key, folders, input checks, enumeration
// texts, alerts, dates, pictures, coordinates and share. Class-level only.
class StaticTools {
public:
    StaticTools() = delete;

    // --- Texts and folders ---
    // The string table's text of the key; a missing key answers the key.
    static std::string getUILocalString(const std::string& key);
    // The documents folder: KV_DOCUMENTS when set, else the user's data folder
    // ($XDG_DATA_HOME or ~/.local/share) + "/kestrovane". Tests set their own.
    static std::string appDocDir();
    static void setAppDocDir(const std::string& path);
    static std::string appResourceDir();

    // The app's own version, as the About page and the usage reports give it.
    static std::string appVersion();

    // --- Device ---
    // The system version text the device reports; ours is a recent one.
    static std::string systemVersion();
    // Tests only: another version text (the cached major number is read again).
    static void setSystemVersionForTesting(const std::string& version);
    static bool isIOS7OrLater();
    static bool isiPhone5();
    // A stable identifier of this machine's user: the file "device-id" (mode
    // 0600) in the user's configuration folder. A missing file gets a new
    // identifier; any other failure answers "".
    static std::string deviceID();
    // The configuration folder: KV_CONFIG_DIR, else $XDG_CONFIG_HOME or
    // ~/.config, + "/kestrovane"; tests set their own.
    static std::string configDir();
    static void setConfigDir(const std::string& path);

    // --- Input checks (nullopt stands for no text) ---
    static bool isEmptyString(const std::optional<std::string>& text);
    static bool allCharLegal(const std::optional<std::string>& text);
    static bool isEmailString(const std::optional<std::string>& text);
    static bool isPhoneString(const std::optional<std::string>& text);
    static bool isCarNo(const std::optional<std::string>& text);
    static bool isEngineNo(const std::optional<std::string>& text);
    static bool isMiles(const std::optional<std::string>& text);
    static bool isUserName(const std::optional<std::string>& text);
    static bool isPassword(const std::optional<std::string>& text);
    static bool isNickName(const std::optional<std::string>& text);
    static bool isNumber(const std::optional<std::string>& text);

    // The integer value of a text: optional white space, an optional sign and
    // the leading digits; anything else ends the number (none gives 0) and a
    // number beyond the int range answers the nearest end of it.
    static int intValue(const std::string& text);
    // The same over a floating-point number ("8.1" -> 8.1); 0 for no number.
    static double doubleValue(const std::string& text);

    // --- Dates, as wall seconds since 1970 read in the local time zone ---
    static std::optional<long long> dateFromStringMin(const std::string& text);
    static std::optional<long long> dateFromStringMon(const std::string& text);
    static long getDateYear(long long date);
    static long getDateMonth(long long date);
    static long getDateDay(long long date);
    static long getDateHour(long long date);
    static long getDateMinute(long long date);

    // --- Alerts ---
    static void showAlertWithTitle(const std::string& title, const std::string& info, const std::string& button);
    // Two buttons, "btn_cancel" (0) and "btn_sure" (1); the answer goes to the
    // target's callbacks while the target lives.
    static void showAlertWithContent(const std::string& content, const std::shared_ptr<void>& target,
                                     std::function<void()> okSel, std::function<void()> cancelSel = {});

    // --- Enumeration texts (nullopt outside the tables) ---
    static std::optional<std::string> getGearBoxContent(int kind);
    static std::optional<std::string> getSuccorKind(int kind);
    static std::optional<std::string> diagLeafCondByRelKind(int rel);
    static std::optional<std::string> getVIMeterGraphicTypeString(int type);
    static std::string getVehicleTypeDesc(uint32_t typeId);
    // A catalogue entry's name under its parent's ("K3" and "K3 1.6 manual",
    // "Vane" and "Vane City"): the entry's own name when it begins with the
    // parent's as a whole word, so the parent is never read twice; else the
    // two joined by "-".
    static std::string joinVehicleTypeNames(const std::string& parent, const std::string& entry);
    static bool isNullUuid(const _DEZUVUuid_t& id);

    // --- Text tools ---
    static void sendStrToPasteboard(const std::string& text);
    static std::string pasteboardString();
    static std::string urlDecode(const std::string& text);
    static std::string urlEncode(const std::string& text);
    static KSAttributedText locationStr(const std::string& word, const std::string& content, int fontSize);

    // --- Pictures ---
    // The picture as PNG under <documents>/Kestrovane//headImg/; the path, or
    // "" when the file could not be written.
    static std::string saveImage(const ui::Image& image);
    static bool saveView(ui::View& view, const std::string& path);
    static bool saveView(ui::View& view, const std::string& path, ui::Size size);
    static ui::Image imageByScalingAndCroppingForSourceImage(const ui::Image& source, ui::Size target);
    static ui::Image imageByScaleingFromFile(const std::string& path, double w, double h);
    // The snapshot of a view at the screen's scale.
    static ui::Image snapshot(ui::View& view);

    // --- Coordinates (degrees) ---
    static void bd_encrypt(double lat, double lon, double* bdLat, double* bdLon);
    static void bd_decrypt(double bdLat, double bdLon, double* ggLat, double* ggLon);

    // --- Share ---
    static void toShareWithView(ui::View& view, ui::ViewController& from);
    // The same with the text the message carries (what is shared, by name).
    static void toShareWithView(ui::View& view, ui::ViewController& from, const std::string& text);
};

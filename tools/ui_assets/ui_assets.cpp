// Makes the resources folder of the UI layer: fonts, pictures, sounds, pages
// and the string table.
//   ui_assets <resources folder> <names file> <string table source>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "IconPainter.h"
#include "WavWriter.h"
#include "platform/ui/CairoCanvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Strings.h"

namespace {

// The source is opened first, so a missing one returns false before the target is created or
// emptied. An empty source also gives false, because inserting a stream buffer that yields no
// characters sets the fail bit of the output stream.
bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return static_cast<bool>(out);
}

// Replaces a file that is already there. Binary mode keeps the line ends as they are in the text.
// If the file cannot be opened, the insertion leaves the stream failed, so the one test at the end
// covers opening and writing.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// Returns the whole HTML text of a page. The name carries its extension, as in "help.htm", since
// main uses the same string as the file name. An unknown name gives an empty string, which main
// counts as a failure, so a page added to the names file needs a branch here too.
std::string page(const std::string& name) {
    // Shared by the pages. It leaves the body open, so each page's text has to end with the
    // closing body and html tags. The charset it declares is utf-8, and the tick in the help text
    // must reach the file in that encoding.
    const std::string head =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
        "content=\"width=device-width\"><style>body{font-family:sans-serif;margin:16px;color:#333}"
        "h1{font-size:20px}p{font-size:14px;line-height:1.5}</style></head><body>\n";
    // The limits, delays, key names and messages quoted in this text are plain literals. Nothing
    // ties them to the code that enforces or shows them, so a change to one of those has to be
    // repeated here by hand.
    if (name == "help.htm")
        return head +
               "<p>Kestrovane shows what the car's adapter reads: live gauges, trouble codes, the warnings you "
               "set, and the trips you drive with their fuel and cost.</p>\n"
               "<h2>Connecting the car</h2>\n"
               "<p>Open the side menu (the three lines at the top left) and tap \"Sign in or register\". Sign in "
               "to an account you made before, or tap \"Create an account\": on the \"Register\" page the name "
               "takes 3 to 16 letters, digits or _, and the password 6 to 20 letters, digits or _, typed twice; "
               "the page says so under its fields.</p>\n"
               "<p>The accounts live in the app's own demo service, which needs no network. It also plays a "
               "service out of reach, as when the phone is offline: in one second of ten (while the clock's "
               "seconds end in 8) it does not answer a sign-in. Signing in then with the account's password "
               "opens the copy of the account kept on this phone, as usual and without a message, and the app "
               "goes online by itself once the service answers again (it tries two seconds later, then every ten "
               "seconds); until then, changing the password says \"You are offline; sign in online first\". "
               "Signing in then with a wrong password says \"No network connection\", for nothing can check it: "
               "tap \"Sign in\" again a moment later, and it says \"Wrong user name or password\". Registering "
               "a new account is never turned away so.</p>\n"
               "<p>A new account then asks for its car's facts on the \"My vehicle\" page: the car model, gearbox, "
               "engine size, fuel type, fuel price and odometer reading. The app works out the fuel a trip takes "
               "and what it costs from them. The \u2713 at the top right stores them with the car, or names what is "
               "still missing; the arrow at the top left goes on to the app without them: the car's facts stay "
               "unset, and the Drive and Fuel tabs say \"No fuel price given\" where a cost would show, until the "
               "car is described in \"My vehicles\".</p>\n"
               "<p>Once you are signed in, the app pairs your car with the simulated adapter by itself and "
               "connects it: the side menu shows \"Connected\" under the car and the gauges start to move. While "
               "nobody is signed in, no car is connected.</p>\n"
               "<p>A car's own page (side menu, \"My vehicles\", then the car) turns its connection off and on, "
               "binds another adapter and checks it.</p>\n"
               "<h2>The tabs</h2>\n<ul>\n"
               "<li>Gauges: live values on meter boards. Swipe sideways for the next board; the button at the top "
               "right makes, edits, resets and deletes boards and changes the skin.</li>\n"
               "<li>Diagnosis: run a check or a recording, read the reports and clear trouble codes.</li>\n"
               "<li>Warnings: rules that sound or speak when a value passes its limit; + adds one.</li>\n"
               "<li>Drive: this trip, the totals, the list of trips with their maps, and reports.</li>\n"
               "<li>Fuel: fuel used and what it cost, now and in total, with a report.</li>\n"
               "</ul>\n"
               "<p>A warning as it fires, and a change of the connection, show for a few seconds in an orange "
               "strip at the very top of the page, above its title.</p>\n"
               "<h2>The side menu</h2>\n"
               "<p>It shows your profile and your current car (\"Change\" picks another), and opens \"My "
               "vehicles\", \"Service provider\" (for a car that has one: news, messages, service bookings and help "
               "on the road), \"Map\", "
               "\"Settings\" (the screen, warning sounds, your boards, units and skins, offline maps), "
               "\"Feedback\", this help and \"About\".</p>\n"
               "<h2>On a computer</h2>\n<ul>\n"
               "<li>Click where you would tap; a double click is a double tap.</li>\n"
               "<li>The mouse wheel scrolls the list or page under the pointer.</li>\n"
               "<li>Ctrl with the wheel, or a drag with Ctrl held, pinches as two fingers would, where a page "
               "zooms.</li>\n"
               "<li>Tab and Shift+Tab move through everything on a page you can tap, in reading order (rows out "
               "of sight scroll into sight), with a blue ring round it; Return or Space presses it. Each wheel of "
               "a date (year, month, day) is a stop of its own; Left and Right also move between them, and Up and "
               "Down turn the wheel. Left and Right move along the tabs at the bottom and turn pages and dots. "
               "Ctrl+Tab and Ctrl+Shift+Tab go to the next and the previous tab. Up, Down, Page Up and Page Down "
               "scroll a long page.</li>\n"
               "<li>In a field, Return goes on to the next field, and in the last one presses the page's main "
               "button (Sign in, Register, the tick, Send); in a box of several lines it starts a new line. The "
               "arrows, Home, End and Delete edit where the caret is; Ctrl+A selects all, Ctrl+C, Ctrl+X and "
               "Ctrl+V copy, cut and paste.</li>\n"
               "<li>In a menu or the side menu, Up and Down choose an item and Return takes it; opened by a key, "
               "its first item has the ring, as a date picker's first wheel has. Escape closes a menu or the side "
               "menu, cancels a date picker, or answers a message with its cancel button. Once a message, menu, "
               "sheet or date wheel closes, the ring is back on what opened it, and a field whose Return brought "
               "up a message takes your typing again, also when the message is the service's answer that comes "
               "a moment later (a wrong password, a name already taken).</li>\n"
               "<li>F1 shakes the phone. On the \"Gauges\" tab, with \"Shake to change the skin\" on in "
               "\"Settings\", a shake moves the boards to your next skin; the demo has one skin, Classic (its "
               "store shares none), so there a shake changes nothing you can see. F5 and F6 send the app to the "
               "background and back.</li>\n"
               "</ul>\n</body></html>\n";
    if (name == "policy.htm")
        return head +
               "<h1>Privacy policy</h1>\n<p>The application keeps your vehicle data on this phone and sends it "
               "to the service only when you sign in and ask it to synchronise. You can delete your account and "
               "its data at any time.</p>\n</body></html>\n";
    return {};
}

}  // namespace

// Builds the folder in a fixed order: directories, fonts, the entries of the names file, then the
// string table. Most problems are printed and counted while the work goes on, so one run reports
// as many as it can. The exit status is 2 for a wrong argument count, 1 for any counted failure or
// an unreadable names file, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: ui_assets <resources folder> <names file> <string table source>\n";
        return 2;
    }
    const std::string out = argv[1];
    // mkdir makes one level at a time, so the parent comes first in the list. Its result is not
    // looked at, because a folder left from an earlier run makes it fail harmlessly; a folder that
    // is really missing shows up when the files in it cannot be written.
    for (const std::string& dir : std::initializer_list<std::string>{out, out + "/fonts", out + "/images", out + "/sounds", out + "/pages"})
        ::mkdir(dir.c_str(), 0755);

    int failures = 0;
    // The fonts come from the machine that runs the tool, not from the source tree, which is why
    // the message names the package to install.
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        if (!copyFile(std::string("/usr/share/fonts/truetype/dejavu/") + face, out + "/fonts/" + face)) {
            std::cerr << "ui_assets: cannot copy " << face << " (package fonts-dejavu-core)\n";
            ++failures;
        }
    }
    // Points the resource lookup at the folder being made, after the fonts have been copied into
    // it and before the first picture is painted.
    ui::Resources::setFolder(out);

    // Each entry is a kind and a name: "sound warn1" makes sounds/warn1.wav, and "page help.htm"
    // makes pages/help.htm. Without this list there is nothing to make, so an unreadable one ends
    // the run at once.
    std::ifstream names(argv[2]);
    if (!names) {
        std::cerr << "ui_assets: cannot read " << argv[2] << "\n";
        return 1;
    }
    std::string line;
    while (std::getline(names, line)) {
        // Only a # in the first column marks a comment. A line of blanks is not empty, so it
        // passes this test, leaves kind empty and is reported as an unknown kind.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string kind, name;
        // Splits at white space and ignores whatever follows the second field. With the name
        // missing, name stays empty, and tonesOf and page both refuse that.
        fields >> kind >> name;
        if (kind == "image") {
            ui::Size size;
            // The size is needed before the image can be created, so this is also where an unknown
            // picture is caught. The entry is counted and the loop goes on with the next line.
            if (!IconPainter::sizeOf(name, size)) {
                std::cerr << "ui_assets: no painter for picture " << name << "\n";
                ++failures;
                continue;
            }
            // The scale 2.0 belongs with the @2x in the file name below; change the two together.
            ui::Image img = ui::Image::create(size, 2.0);
            {
                // The inner block ends the canvas before the image is written, so its destructor
                // has run by the time writePNG is called.
                ui::CairoCanvas canvas(img);
                IconPainter::paint(name, canvas);
            }
            if (!img.writePNG(out + "/images/" + name + "@2x.png")) ++failures;
        } else if (kind == "sound") {
            const auto tones = WavWriter::tonesOf(name);
            // The order matters: for an unknown name the tones are empty and no file is written.
            // The same message also covers a file that could not be written. For "warn1" the seven
            // tones make 4 * 3307 + 3 * 1102 = 16534 samples, about 0.75 s.
            if (tones.empty() || !WavWriter::write(out + "/sounds/" + name + ".wav", WavWriter::synthesize(tones))) {
                std::cerr << "ui_assets: no sound " << name << "\n";
                ++failures;
            }
        } else if (kind == "page") {
            const std::string text = page(name);
            // As with sounds, an unknown name stops before the write, so no empty page is left in
            // the folder.
            if (text.empty() || !writeText(out + "/pages/" + name, text)) {
                std::cerr << "ui_assets: no page " << name << "\n";
                ++failures;
            }
        } else {
            std::cerr << "ui_assets: unknown kind in line: " << line << "\n";
            ++failures;
        }
    }
    // The string table: its source is checked here, so a broken line stops the
    // build instead of leaving the screens with raw keys.
    {
        // A failed open leaves data empty, and the test of src below reports it. Reading through
        // rdbuf does not change the state of src, so that test speaks of the open alone.
        std::ifstream src(argv[3], std::ios::binary);
        std::ostringstream data;
        data << src.rdbuf();
        // strings.txt is written from the parsed table, not copied from the source, so only
        // entries the parser accepted reach the app.
        ui::Strings table;
        // Printed as the line number in the message below. It stays 0 when the source is larger
        // than kMaxFileBytes, because the size is tested first and parse is then not called.
        int bad = 0;
        if (!src) {
            std::cerr << "ui_assets: cannot read " << argv[3] << "\n";
            ++failures;
        } else if (data.str().size() > ui::Strings::kMaxFileBytes || !table.parse(data.str(), &bad)) {
            std::cerr << argv[3] << ":" << bad << ": not a string-table entry (key=text)\n";
            ++failures;
        } else if (!writeText(out + "/strings.txt", ui::Strings::serialize(table.table()))) {
            ++failures;
        }
    }
    // A single counted failure is enough for status 1, even though the other resources have been
    // written by then.
    return failures == 0 ? 0 : 1;
}

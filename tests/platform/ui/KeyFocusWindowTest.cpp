// The desktop window's keys take the window's own way for keys: Tab and
// Shift+Tab, Return, Escape, and the space bar, which SDL sends both as a key
// and as text and which presses a focused button once; the caret keys and
// the clipboard's chords through SDL's clipboard; Ctrl+Tab and its kin.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TabController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowHost.h"

using namespace ui;

namespace {

SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event text(const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", t);
    return e;
}

// A key as SDL sends it: the key, then its text when it has one.
void press(WindowHost& host, SDL_Keycode sym, const char* asText = nullptr, Uint16 mod = KMOD_NONE) {
    host.handleEvent(keyDown(sym, mod));
    if (asText) host.handleEvent(text(asText));
    host.runFrame();
}

}  // namespace

TEST(WindowHostKeys, TabShiftTabSpaceReturnAndEscapeWorkThePageAndItsAlert) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto page = std::make_shared<ViewController>();
    auto name = std::make_shared<TextField>(Rect(20, 100, 280, 30));
    auto go = std::make_shared<Button>(Rect(20, 150, 280, 44));
    go->setTitle("Go");
    int goes = 0;
    go->addAction(ControlEvent::TouchUpInside, Action([&] { ++goes; }));
    page->view()->addSubview(go);
    page->view()->addSubview(name);
    WindowHost host("keys", Screen::size(), Screen::kScale);
    ASSERT_TRUE(host.ok()) << host.error();
    host.setRoot(page);
    ASSERT_TRUE(host.runFrame());
    ASSERT_TRUE(name->isFirstResponder()) << "the page's empty field did not take the keyboard";

    press(host, SDLK_a, "a");
    press(host, SDLK_SPACE, " ");
    press(host, SDLK_b, "b");
    EXPECT_EQ(name->textOrEmpty(), "a b");
    press(host, SDLK_TAB);
    EXPECT_EQ(host.window().keyFocus(), go);
    press(host, SDLK_SPACE, " ");
    EXPECT_EQ(goes, 1) << "the space bar, sent as a key and as text, pressed the button " << goes << " times";
    EXPECT_EQ(name->textOrEmpty(), "a b");
    press(host, SDLK_RETURN);
    EXPECT_EQ(goes, 2);
    press(host, SDLK_TAB, nullptr, KMOD_LSHIFT);
    EXPECT_TRUE(name->isFirstResponder()) << "Shift+Tab did not go back to the field";

    int answer = -1;
    auto alert = std::make_shared<AlertView>("Leave?", "", std::vector<std::string>{"Stay", "Leave"});
    alert->setHandler([&](int i) { answer = i; });
    alert->show();
    host.runFrame();
    press(host, SDLK_ESCAPE);
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(host.app().topAlert());
    alert = std::make_shared<AlertView>("Leave?", "", std::vector<std::string>{"Stay", "Leave"});
    alert->setHandler([&](int i) { answer = i; });
    alert->show();
    host.runFrame();
    press(host, SDLK_KP_ENTER);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(name->textOrEmpty(), "a b");
    host.setRoot(nullptr);
}

// The caret keys and the chords as SDL sends them (a letter with Ctrl comes
// as a key only), with SDL's clipboard: what Ctrl+C copies another program
// reads there, and what another program put there Ctrl+V pastes. Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp change tabs.
TEST(WindowHostKeys, TheCaretKeysTheClipboardChordsAndCtrlTabWorkAsSDLSendsThem) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto tabs = std::make_shared<TabController>();
    std::vector<std::shared_ptr<ViewController>> pages;
    std::vector<TabController::Tab> items;
    for (int i = 0; i < 3; ++i) {
        pages.push_back(std::make_shared<ViewController>());
        items.push_back({"Tab " + std::to_string(i), {}, {}});
    }
    auto name = std::make_shared<TextField>(Rect(20, 100, 280, 30));
    pages[0]->view()->addSubview(name);
    tabs->setPages(pages, items);
    WindowHost host("keys", Screen::size(), Screen::kScale);
    ASSERT_TRUE(host.ok()) << host.error();
    host.setRoot(tabs);
    ASSERT_TRUE(host.runFrame());
    ASSERT_TRUE(name->isFirstResponder());

    press(host, SDLK_a, "a");
    press(host, SDLK_b, "b");
    press(host, SDLK_c, "c");
    press(host, SDLK_HOME);
    for (const char* letter : {"X", "Y", "Z", "W"}) press(host, SDLK_x, letter, KMOD_LSHIFT);
    EXPECT_EQ(name->textOrEmpty(), "XYZWabc") << "Home did not put the caret before the text";
    press(host, SDLK_a, nullptr, KMOD_LCTRL);
    press(host, SDLK_c, nullptr, KMOD_LCTRL);
    char* copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "XYZWabc") << "Ctrl+A, Ctrl+C did not reach SDL's clipboard";
    SDL_free(copied);
    press(host, SDLK_END);
    press(host, SDLK_v, nullptr, KMOD_RCTRL);
    EXPECT_EQ(name->textOrEmpty(), "XYZWabcXYZWabc");
    ASSERT_EQ(SDL_SetClipboardText("pasted!"), 0) << SDL_GetError();
    press(host, SDLK_a, nullptr, KMOD_LCTRL);
    press(host, SDLK_v, nullptr, KMOD_LCTRL);
    EXPECT_EQ(name->textOrEmpty(), "pasted!");
    press(host, SDLK_LEFT);
    press(host, SDLK_BACKSPACE);
    press(host, SDLK_RIGHT);
    press(host, SDLK_LEFT, nullptr, KMOD_LSHIFT);
    press(host, SDLK_DELETE);
    EXPECT_EQ(name->textOrEmpty(), "paste");
    press(host, SDLK_a, nullptr, KMOD_LCTRL);
    press(host, SDLK_x, nullptr, KMOD_LCTRL);
    EXPECT_EQ(name->textOrEmpty(), "");
    copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "paste");
    SDL_free(copied);

    const std::pair<std::pair<SDL_Keycode, Uint16>, int> steps[] = {
        {{SDLK_TAB, KMOD_LCTRL}, 1},   {{SDLK_TAB, KMOD_LCTRL}, 2},      {{SDLK_TAB, KMOD_LCTRL}, 0},
        {{SDLK_TAB, KMOD_LCTRL | KMOD_LSHIFT}, 2}, {{SDLK_PAGEUP, KMOD_RCTRL}, 1}, {{SDLK_PAGEDOWN, KMOD_LCTRL}, 2},
    };
    for (const auto& [key, tab] : steps) {
        press(host, key.first, nullptr, key.second);
        EXPECT_EQ(tabs->selectedIndex(), tab);
    }
    host.setRoot(nullptr);
}

#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Key.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace ui {

class ScrollView;
class TableView;
class ViewController;

// One screen: a root view of the screen's size, the picture it is drawn into
// at the screen's scale, the fingers down and the first responder. Hosts
// (headless or SDL) feed it touches and show its picture.
class Window {
public:
    Window(Size size, double scale);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Size size() const { return m_size; }
    double scale() const { return m_scale; }
    // Draws the same points at another number of pixels each (a desktop
    // window resized): a new picture, drawn whole at the next render.
    void setScale(double scale);
    const std::shared_ptr<View>& root() const { return m_root; }

    // The controller's view fills the root, under any overlays.
    void setRootViewController(const std::shared_ptr<ViewController>& vc);
    std::shared_ptr<ViewController> rootViewController() const { return m_rootController; }
    // Alerts and menus: added over everything else. A menu or an action
    // sheet added while a key is worked has its first item focused.
    void addOverlay(const std::shared_ptr<View>& v);

    // The whole window needs drawing...
    void setNeedsRender() {
        m_needsRender = true;
        m_renderAll = true;
    }
    // ...or only this area of it (window points).
    void setNeedsRender(const Rect& area);
    bool needsRender() const { return m_needsRender; }
    // A view asked for layout: the next layout() walks the tree.
    void setNeedsLayout() {
        m_needsLayout = true;
        setNeedsRender();
    }
    // Lays out the views that asked for it (no walk when none did).
    void layout();
    // Lays out and draws what changed (only the changed area when views
    // asked for their content alone); true when it drew.
    bool renderIfNeeded();
    // The area the last drawing changed, in pixels of the picture.
    const Rect& renderedArea() const { return m_renderedArea; }
    // Draws the whole window.
    void render();
    const Image& image() const { return m_image; }

    // Fingers: each Began touch goes to the view hit at its location, and the
    // touch's later phases to the same view. A tap outside the fields (on
    // neither a view that takes typing nor a control) ends the editing.
    void sendTouches(const std::vector<Touch>& changed, double timestamp);
    size_t touchesDown() const { return m_active.size(); }

    std::shared_ptr<View> firstResponder() const { return m_firstResponder.lock(); }
    void setFirstResponder(const std::shared_ptr<View>& v);
    // Typed text reaches the first responder; "\b" deletes backward, "\t"
    // is the Tab key and "\n" the return key (pressKey); a space while no
    // field is being edited, or over an alert or a menu, is the space bar,
    // which presses the focused control. Over an alert or a menu no text
    // reaches the field behind it.
    void typeText(const std::string& text);

    // The desktop's keyboard, the same on every page:
    // - Tab and Shift+Tab move the focus through the page's stops (below),
    //   after the last to the first and back, through a date picker column
    //   by column (as Left and Right do within it); a field that takes the focus
    //   is edited, its text selected (a field a key gives the keyboard to,
    //   by Tab, Return or the form's own return, alike), another view shows
    //   a ring round it (round the part of it that has the focus: a tab, a
    //   date picker's column, a menu's item).
    //   The scroll views round what takes the focus scroll it into sight,
    //   ring and all.
    // - Return in a field is the field's own (the form's next field, the end
    //   of the edit, or what else the form does keeping the field); when the
    //   field has none, or its own ended the edit, the next field in Tab's
    //   order takes the keyboard, and after the page's last field its main
    //   button (Button::setReturnDefault) is pressed. In a text box Return
    //   is a new line.
    // - Return or Space presses the focused control as a tap would.
    // - Other keys go to the view with the focus, then to the views round it
    //   (View::keyDown): the caret keys and Ctrl+A/C/X/V in a field, Left and
    //   Right along a tab bar, a pager, page dots or segments, Up and Down in
    //   a date picker's column. A key none of them takes is offered to every
    //   view shown (View::pageKeyDown): Ctrl+Tab and its kin change tabs,
    //   Escape closes a side menu.
    // - Over an alert: Tab, Shift+Tab and the arrows move through its
    //   buttons, Return presses the focused one or else the default, Escape
    //   the cancel one. Over a menu: Up, Down, Tab and Shift+Tab move through
    //   its items, Return or Space choose, Escape closes. A menu or an action
    //   sheet opened by a key has its first item focused, and so has a sheet
    //   a key shows over the focused control on its page (a date panel): its
    //   first stop. Once an alert a key raised closes, the focus is back on
    //   what had it as the key was pressed (a field being edited edits again).
    // - While a page slides in or out (holdKeys) keys and typed text are
    //   kept, and worked in order once it stands.
    // True when the key did something (or was kept).
    bool pressKey(Key key, unsigned mods = ModNone);
    // What the keyboard works: the field being edited, else the view Tab
    // moved to (a finger going down takes that focus away), while a finger
    // reaches it, or would once it is scrolled into sight; else nothing.
    std::shared_ptr<View> keyFocus() const;
    // The views the focus goes through that are laid out now, in reading
    // order: top to bottom by lines (views whose middles lie within each
    // other's height read as one line), left to right along a line; what a
    // scroll view holds reads as a block where the scroll view stands, in
    // the order of its content. The stops are the fields that take typing,
    // enabled buttons that show something, switches, segmented controls,
    // date pickers, page dots, pagers, tab bars and the rows a table lets
    // one choose (and any view that says it takes the focus), each where a
    // finger reaches it at its middle or would once its scroll view shows
    // it: over an alert only the alert's buttons, and the rows of a pager's
    // other pages not at all. A table's rows that are not laid out are stops
    // too (Tab scrolls them into sight), though not listed here.
    std::vector<std::shared_ptr<View>> focusOrder() const;
    // The focus goes to the next (or previous) stop; false when there is no other.
    // A date picker's columns are stops of their own, one after the other.
    bool moveFocus(bool backward = false);
    // Whether a key is being worked now: what it opens is opened by a key.
    bool keyWorking() const { return m_keyDepth > 0; }
    // The focus goes to the first stop inside `v` (a side menu a key
    // opened); false when it holds none.
    bool focusFirstStopIn(const View& v);
    // Whether a finger reaches the view at its middle, now or once the
    // scroll views round it show it.
    bool reaches(const View& v) const;
    // The scroll views round the view scroll it into sight (with room for the ring).
    void scrollIntoSight(const View& v);
    // Called as a page appears: once the window stands still (no animation
    // running), a page whose first field or value control in reading order
    // (buttons and rows are not counted) is a field with no text gives that
    // field the keyboard, unless a field already has it or a finger went
    // down after the page appeared. A key pressed before then has the page
    // decide at once, so that the key works on the page as it will stand.
    void pageAppeared();
    // While the token lives (a page sliding in), keys and typed text wait.
    std::shared_ptr<void> holdKeys();
    bool keysHeld() const;

    // Called as a view leaves the tree: its fingers are cancelled, and it
    // stops being first responder. The keyboard's focus in it is kept in
    // mind: when the row it was on is laid out again (a list reloaded after
    // a choice) or its page comes back (Back from the page it opened), and
    // nothing else has the focus, the focus goes back there.
    void viewWillLeave(View& v);

private:
    // A stop of Tab: a view, or a table's row not laid out (Tab scrolls it
    // into sight and goes on to what it holds).
    struct Stop {
        std::shared_ptr<View> view;
        std::shared_ptr<TableView> table;
        IndexPath row;
    };
    // The stops in Tab's order; `marker`, a view Tab passed that holds no
    // stop, is listed among them where it stands.
    std::vector<Stop> focusStops(const std::shared_ptr<View>& marker = nullptr) const;
    // The stop after (or before) `from` (a stop or a marker) that `want`
    // accepts, rows not laid out scrolled into sight on the way; going round
    // at the ends when `wrap`.
    std::shared_ptr<View> nextStop(const std::shared_ptr<View>& from, bool backward, bool wrap,
                                   bool (*want)(const View&),
                                   std::vector<std::pair<std::weak_ptr<ScrollView>, Point>>* scrolled);
    void focusOn(const std::shared_ptr<View>& v);
    bool dispatchKey(Key key, unsigned mods);
    bool overlayKey(const std::shared_ptr<View>& overlay, Key key, unsigned mods);
    // Return in a field: its own, then the next field or the main button.
    void fieldReturn(const std::shared_ptr<View>& field);
    bool offerPageKey(const std::shared_ptr<View>& v, Key key, unsigned mods);
    void deliverKeptKeys();
    void draw(const Rect& pixels);
    // The ring round the control that has the key focus, in window points
    // (empty when none shows), and its drawing.
    Rect focusRingRect() const;
    void drawFocusRing(Canvas& c) const;
    void setKeyFocus(const std::shared_ptr<View>& v);
    // Presses a focused control or row as a tap on it would.
    static void press(View& v);
    void focusFirstEmptyField();
    // The focus back where it left from; true when it went back.
    bool restoreLostFocus();
    // What a sheet shown over the focused control by its key (a panel kept
    // on the page, not an alert) is: the view in front of the control's
    // middle, as a child of the nearest view holding both; none when the
    // control is not covered (hidden, gone, scrolled off).
    std::shared_ptr<View> coverOver(const View& v) const;

    Size m_size;
    double m_scale;
    std::shared_ptr<View> m_root;
    std::shared_ptr<ViewController> m_rootController;
    std::shared_ptr<View> m_rootControllerView;
    Image m_image;
    bool m_needsRender = true;
    bool m_renderAll = true;
    bool m_needsLayout = true;
    Rect m_dirty;
    Rect m_renderedArea;
    std::map<int, Touch> m_active;
    // Fingers that went down outside the fields while one was being edited:
    // where they went down and the field, which loses the keyboard when the
    // finger comes up near there.
    struct TapOutside {
        Point start;
        std::weak_ptr<View> field;
    };
    std::map<int, TapOutside> m_tapsOutside;
    std::weak_ptr<View> m_firstResponder;
    // The control Tab moved to; none while a field is edited.
    std::weak_ptr<View> m_keyFocus;
    // A page appeared and its first field may take the keyboard.
    bool m_pageAppeared = false;
    // Keys being worked (what they open is opened by a key).
    int m_keyDepth = 0;
    // What had the focus as the outermost key began, and whether it was a
    // field being edited: an alert the key raises hands the focus back to it.
    std::weak_ptr<View> m_keyStartFocus;
    bool m_keyStartEditing = false;
    void keyBegins();
    // What a key left with nothing focused (a form's last field whose Return
    // sent a request, a button whose press did): an alert that arrives later,
    // the answer to what the key sent, hands the focus back to it as it
    // closes. A finger, or the focus taken elsewhere, forgets it.
    std::weak_ptr<View> m_keyLeftFocus;
    bool m_keyLeftEditing = false;
    // Where the latest key of the outermost one (a Return within a typed
    // text) began: what keyEnds() keeps.
    std::weak_ptr<View> m_lastKeyFocus;
    bool m_lastKeyEditing = false;
    void keyEnds();
    // Keys and text kept while a page slides, and the slides holding them.
    struct Kept {
        bool isText = false;
        std::string text;
        Key key = Key::Tab;
        unsigned mods = ModNone;
    };
    std::deque<Kept> m_kept;
    std::vector<std::weak_ptr<void>> m_holds;
    bool m_delivering = false;
    // Where the focus was when its view left: the view, or the row of a
    // table it was on (and which of the row's stops), for a row's cell is
    // made anew or given to another row.
    struct LostFocus {
        std::weak_ptr<View> view;
        bool inRow = false;
        std::weak_ptr<TableView> table;
        IndexPath row;
        int stopInRow = -1;  // -1: the row itself
        // A field that was being edited gets the keyboard back, not a ring.
        bool editing = false;
        // Kept for when this alert or menu closes, and for then alone.
        bool underOverlay = false;
        std::weak_ptr<View> overlay;
    };
    std::vector<LostFocus> m_lost;
    // Keeps where the focus is, to go back to once it reaches it again.
    void rememberFocus(const std::shared_ptr<View>& f, bool editing = false,
                       const std::shared_ptr<View>& overlay = nullptr);
};

}  // namespace ui

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace ui {

class ViewController;

// The keys a window answers itself, whatever page shows.
enum class Key { Tab, Return, Space, Escape };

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
    // Alerts and menus: added over everything else.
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
    // field is being edited is the space bar, which presses the focused control.
    void typeText(const std::string& text);

    // The desktop's keyboard, the same on every page:
    // - Tab and Shift+Tab move the focus through focusOrder(), after the
    //   last to the first and back; a field that takes the focus is edited,
    //   and a control that takes it shows a ring round it;
    // - Return goes to the field being edited (its own return: the next
    //   field, or the end of the edit); else it presses the focused control,
    //   else the default button of an alert;
    // - Space presses the focused control;
    // - Escape presses an alert's cancel button, or closes a menu.
    // True when the key did something.
    bool pressKey(Key key, bool shift = false);
    // What the keyboard works: the field being edited, else the control Tab
    // moved to (a finger going down takes that focus away), while a finger
    // could reach it; else nothing.
    std::shared_ptr<View> keyFocus() const;
    // The views the focus goes through, in reading order (top to bottom,
    // then left to right): fields that take typing, enabled buttons that show
    // something, switches, segmented controls and the rows a table lets one
    // choose, each of them where a finger reaches it at its middle, so that
    // over an alert only the alert's buttons take part.
    std::vector<std::shared_ptr<View>> focusOrder() const;
    // The focus goes to the next (or previous) view of focusOrder(); false
    // when there is no other.
    bool moveFocus(bool backward = false);
    // Called as a page appears: once the window stands still (no animation
    // running), a page whose first field or value control in reading order
    // (buttons and rows are not counted) is a field with no text gives that
    // field the keyboard, unless a field already has it or a finger went
    // down after the page appeared. A key pressed before then has the page
    // decide at once, so that the key works on the page as it will stand.
    void pageAppeared();

    // Called as a view leaves the tree: its fingers are cancelled, and it
    // stops being first responder.
    void viewWillLeave(View& v);

private:
    void draw(const Rect& pixels);
    // The ring round the control that has the key focus, in window points
    // (empty when none shows), and its drawing.
    Rect focusRingRect() const;
    void drawFocusRing(Canvas& c) const;
    void setKeyFocus(const std::shared_ptr<View>& v);
    // Presses a focused control or row as a tap on it would.
    static void press(View& v);
    void focusFirstEmptyField();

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
};

}  // namespace ui

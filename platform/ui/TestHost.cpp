/*
 * Drives a window, its loop and an application with simulated input, on a clock that moves when
 * advance is called, and compares the rendered picture with a stored PNG. Input methods hand their
 * event to the window, a view, an alert or a menu and then pump, so the loop has run and the
 * layout is fresh when they return. The host's loop is the current one for as long as the host
 * lives.
 */
#include "platform/ui/TestHost.h"

#include <cairo.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/ui/AlertView.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace ui {

// The previous loop is read in the initializer list, before the body replaces it, so that the
// destructor can put it back. The application is made only once the new loop is current.
TestHost::TestHost(Size size, double scale)
    : m_clock(), m_loop(m_clock), m_window(size, scale), m_previousLoop(MainLoop::current()) {
    MainLoop::setCurrent(&m_loop);
    m_app = std::make_unique<Application>(m_loop, m_window);
}

TestHost::~TestHost() {
    // Teardown runs backwards: the controllers go while application and loop still exist, then the
    // application, which was given references to loop and window, and last the earlier loop
    // becomes current again.
    m_window.setRootViewController(nullptr);
    m_app.reset();
    MainLoop::setCurrent(m_previousLoop);
}

void TestHost::setRoot(const std::shared_ptr<ViewController>& vc) {
    m_window.setRootViewController(vc);
    pump();
}

const Image& TestHost::render() {
    pump();
    m_window.render();
    return m_window.image();
}

std::string TestHost::referencePath(const std::string& name) {
#ifdef KV_UI_REFERENCE_DIR
    return std::string(KV_UI_REFERENCE_DIR) + "/" + name + ".png";
#else
    return "tests/ui/reference/" + name + ".png";
#endif
}

// Counts pixels whose worst channel is off by more than kChannelTolerance. Answers -1 when a
// picture is null or the pixel sizes differ; diff is then left untouched, which matchesReference
// relies on.
long long TestHost::differingPixels(const Image& a, const Image& b, Image* diff) {
    if (a.isNull() || b.isNull() || a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return -1;
    // Cairo may hold pending drawing, so both surfaces are flushed before their bytes are read
    // directly.
    cairo_surface_flush(a.surface());
    cairo_surface_flush(b.surface());
    const int w = a.pixelWidth(), h = a.pixelHeight();
    const unsigned char* pa = cairo_image_surface_get_data(a.surface());
    const unsigned char* pb = cairo_image_surface_get_data(b.surface());
    const int sa = cairo_image_surface_get_stride(a.surface()), sb = cairo_image_surface_get_stride(b.surface());
    const bool opaqueA = cairo_image_surface_get_format(a.surface()) == CAIRO_FORMAT_RGB24;
    const bool opaqueB = cairo_image_surface_get_format(b.surface()) == CAIRO_FORMAT_RGB24;
    unsigned char* pd = nullptr;
    int sd = 0;
    if (diff) {
        *diff = Image::create({double(w), double(h)}, 1.0);
        pd = cairo_image_surface_get_data(diff->surface());
        sd = cairo_image_surface_get_stride(diff->surface());
    }
    long long count = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* ra = reinterpret_cast<const uint32_t*>(pa + y * sa);
        const uint32_t* rb = reinterpret_cast<const uint32_t*>(pb + y * sb);
        for (int x = 0; x < w; ++x) {
            // In RGB24 the top byte is undefined, so it is forced to 255; otherwise equal colours
            // could count as different.
            const uint32_t va = ra[x] | (opaqueA ? 0xff000000u : 0), vb = rb[x] | (opaqueB ? 0xff000000u : 0);
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = std::abs(int((va >> shift) & 0xff) - int((vb >> shift) & 0xff));
                if (d > worst) worst = d;
            }
            const bool differs = worst > kChannelTolerance;
            if (differs) ++count;
            if (pd) {
                uint32_t* rd = reinterpret_cast<uint32_t*>(pd + y * sd);
                // Matching pixels become a dim grey between 40 (black) and 103 (white: 765 / 12 +
                // 40), so the red of differing ones stands out.
                const uint32_t grey = ((va >> 16 & 0xff) + (va >> 8 & 0xff) + (va & 0xff)) / 12 + 40;
                rd[x] = differs ? 0xffff0000u : (0xff000000u | grey << 16 | grey << 8 | grey);
            }
        }
    }
    // The pixels were written behind cairo's back; it must be told before the surface is used
    // again.
    if (diff) cairo_surface_mark_dirty(diff->surface());
    return count;
}

bool TestHost::matchesReference(const std::string& name, std::string* why) {
    const Image& actual = render();
    const std::string ref = referencePath(name);
    const char* update = std::getenv("KV_UI_UPDATE_REFERENCES");
    // In update mode nothing is compared: the current picture replaces the reference, and the
    // result only tells whether writing worked.
    if (update && std::strcmp(update, "1") == 0) {
        const bool ok = actual.writePNG(ref);
        if (why) *why = ok ? "reference written to " + ref + "; look at it before committing" : "cannot write " + ref;
        return ok;
    }
    Image expected = Image::fromPNG(ref);
    Image diff;
    const long long count = expected.isNull() ? -1 : differingPixels(actual, expected, &diff);
    const long long total = static_cast<long long>(actual.pixelWidth()) * actual.pixelHeight();
    // Up to kPixelShare of all pixels may differ. A count of -1 must be ruled out first, or it
    // would pass as below the limit.
    if (count >= 0 && static_cast<double>(count) <= kPixelShare * static_cast<double>(total)) return true;
    const char* env = std::getenv("KV_UI_TEST_OUTPUT");
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = env && *env ? env : std::string(tmp && *tmp ? tmp : "/tmp") + "/kv_ui_test_output";
    ::mkdir(dir.c_str(), 0755);
    actual.writePNG(dir + "/" + name + ".actual.png");
    // The diff is null when the reference is missing or has another size, so only the actual
    // picture is written then.
    if (!diff.isNull()) diff.writePNG(dir + "/" + name + ".diff.png");
    if (why) {
        if (expected.isNull())
            *why = "no reference picture " + ref;
        else if (count < 0)
            *why = "sizes differ from " + ref;
        else
            *why = std::to_string(count) + " of " + std::to_string(total) + " pixels differ from " + ref;
        *why += "; actual picture in " + dir;
    }
    return false;
}

void TestHost::touch(TouchPhase phase, const std::vector<Point>& points, int taps) {
    std::vector<Touch> touches;
    for (size_t i = 0; i < points.size(); ++i) {
        Touch t;
        // The id is the position in the list, so a finger keeps its identity across phases only if
        // callers pass the points in the same order.
        t.id = static_cast<int>(i);
        t.phase = phase;
        t.location = points[i];
        t.tapCount = taps;
        touches.push_back(t);
    }
    // Layout comes first so that the touch is matched against up-to-date frames.
    m_window.layout();
    m_window.sendTouches(touches, m_clock.monotonicSeconds());
    pump();
}

void TestHost::tap(Point p, int taps) {
    touch(TouchPhase::Began, {p}, taps);
    touch(TouchPhase::Ended, {p}, taps);
}

void TestHost::drag(Point from, Point to, int steps) {
    // At least one move is sent. With 4 steps from x 0 to x 100 the moves land at 25, 50, 75 and
    // 100, and the touch ends at 100.
    if (steps < 1) steps = 1;
    touch(TouchPhase::Began, {from});
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        touch(TouchPhase::Moved, {{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
    }
    touch(TouchPhase::Ended, {to});
}

void TestHost::pinch(Point c, double d0, double d1, int steps) {
    if (steps < 1) steps = 1;
    // Two fingers on a horizontal line, d apart around c: for c.x 100 and d 40 they sit at 80 and
    // 120.
    auto fingers = [&](double d) { return std::vector<Point>{{c.x - d / 2, c.y}, {c.x + d / 2, c.y}}; };
    touch(TouchPhase::Began, fingers(d0));
    for (int i = 1; i <= steps; ++i) touch(TouchPhase::Moved, fingers(d0 + (d1 - d0) * double(i) / steps));
    touch(TouchPhase::Ended, fingers(d1));
}

void TestHost::wheel(Point p, double notches) {
    m_window.layout();
    const auto& root = m_window.root();
    // The hit test wants the point in the root view's coordinates, while scrollByWheel is handed p
    // as given, in window coordinates.
    ScrollView::scrollByWheel(root->hitTest(root->convertFromWindow(p)), notches, p);
    pump();
}

void TestHost::type(const std::string& text) {
    m_window.typeText(text);
    pump();
}

void TestHost::key(Key k, unsigned mods) {
    m_window.layout();
    m_window.pressKey(k, mods);
    pump();
}

bool TestHost::answerAlert(int buttonIndex) {
    auto alert = m_app->topAlert();
    // False means that no alert was up, so a test can tell this from an answered one; the button
    // index is passed on unchecked.
    if (!alert) return false;
    alert->dismiss(buttonIndex);
    pump();
    return true;
}

bool TestHost::chooseMenuItem(int index) {
    auto menu = m_app->topMenu();
    if (!menu) return false;
    menu->choose(index);
    pump();
    return true;
}

void TestHost::advance(double seconds) {
    // The loop is given the clock and moves it itself, rather than the clock being set beforehand.
    m_loop.advance(m_clock, seconds);
    m_window.layout();
}

void TestHost::pump() {
    // The loop runs before the layout, so that changes made by its tasks are already laid out on
    // return.
    m_loop.pump();
    m_window.layout();
}

}  // namespace ui

// Pages shown by the web view: any bytes give text no longer than the page,
// in time linear in its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ui/WebView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string page(reinterpret_cast<const char*>(data), size);
    const std::string text = ui::WebView::textOfPage(page);
    if (text.size() > page.size()) std::abort();
    return 0;
}

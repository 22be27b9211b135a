// The string table reader: any bytes give a table or a refusal that leaves the
// loaded table as it was; what serialize writes, parse reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ui/StringFormat.h"
#include "platform/ui/Strings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > ui::Strings::kMaxFileBytes) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ui::Strings table;
    table.set("kept", "yes");
    if (!table.parse(bytes)) {
        if (table.text("kept") != "yes" || table.size() != 1) std::abort();
        return 0;
    }
    ui::Strings again;
    if (!again.parse(ui::Strings::serialize(table.table())) || again.table() != table.table()) std::abort();
    // Texts of the table serve as formats: they must render or give the key.
    for (const auto& [key, text] : table.table()) {
        bool ok = false;
        const std::string out = ui::StringFormat::render(text, {1, 2.5, "x"}, key, &ok);
        if (!ok && out != key) std::abort();
    }
    return 0;
}

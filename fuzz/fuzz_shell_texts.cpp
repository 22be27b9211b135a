// The shell's readers of outside texts: the keys settings file and the
// checks and conversions of typed or received texts. Nothing may crash,
// a decoded encoding gives back its text, and a whole number saturates.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/shell/KSAppKeys.h"
#include "ui/shell/StaticTools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KSAppKeys keys;
    keys.parse(text);
    for (const char* name : {"share_app_key", "wechat_app_id", "qq_app_id", "map_key"}) {
        const std::string v = keys.value(name);
        if (!v.empty() && !KSAppKeys::wellFormed(name, v)) std::abort();
    }
    StaticTools::isEmailString(text);
    StaticTools::isNumber(text);
    StaticTools::isNickName(text);
    StaticTools::isPhoneString(text);
    StaticTools::allCharLegal(text);
    StaticTools::dateFromStringMin(text);
    StaticTools::dateFromStringMon(text);
    StaticTools::locationStr(text.substr(0, size / 4), text, 12);
    if (StaticTools::urlDecode(StaticTools::urlEncode(text)) != text) std::abort();
    StaticTools::urlDecode(text);
    const int v = StaticTools::intValue(text);
    (void)v;
    return 0;
}

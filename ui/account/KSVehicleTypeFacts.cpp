/*
 * Reads the engine size and the gearbox kind out of the free text of a model's name. The name is
 * cut into lower-case words, and each word is tried as an engine size and looked up in a gearbox
 * table. The first word that fits fills its field and later ones do not replace it. The lookup by
 * id fetches the catalogue's name and sends it through the same parsing.
 */
#include "ui/account/KSVehicleTypeFacts.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "client/facade/DEZUVVehicleType.h"
#include "ui/account/KSAccountServices.h"

namespace {

std::string lower(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for a negative char, which bytes
    // outside ASCII can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The name's words, lower case, split at blanks and at the marks that part
// words in a model's name ("1.6/manual", "(CVT)", "2.0T,").
std::vector<std::string> words(const std::string& name) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : name) {
        // A hyphen does not split, so "semi-automatic" and "e-cvt" reach the gearbox table whole;
        // a run of separators yields no empty words.
        if (std::isspace(static_cast<unsigned char>(c)) || c == '/' || c == ',' || c == '(' || c == ')' || c == ';') {
            if (!cur.empty()) out.push_back(lower(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(lower(cur));
    return out;
}

// "1.6", "2.0t", "1.4tsi", "1.5l": one or two digits, a point, one or two
// digits, then letters only (turbo, injection, litre marks). A year ("2014")
// or a series number ("K3") is no engine size.
std::optional<float> engineOf(const std::string& w) {
    size_t i = 0;
    while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) ++i;
    // "2014" stops here with i = 4, "k3" with i = 0, and "2" because no point follows.
    if (i < 1 || i > 2 || i >= w.size() || w[i] != '.') return std::nullopt;
    size_t j = i + 1;
    while (j < w.size() && std::isdigit(static_cast<unsigned char>(w[j]))) ++j;
    if (j == i + 1 || j > i + 3) return std::nullopt;
    for (size_t k = j; k < w.size(); ++k)
        if (!std::isalpha(static_cast<unsigned char>(w[k]))) return std::nullopt;
    const double litres = std::strtod(w.substr(0, j).c_str(), nullptr);
    // Two digits before the point let "35.5" come this far, and "0.0" too; both are refused here.
    if (!(litres > 0) || litres > 20) return std::nullopt;
    return static_cast<float>(litres);
}

// Whole words are compared, already in lower case, so "6mt" matches nothing although "mt" does.
std::optional<int> gearBoxOf(const std::string& w) {
    static const struct {
        const char* word;
        int kind;
    } table[] = {{"manual", 1},      {"mt", 1},        {"automatic", 2}, {"auto", 2},       {"at", 2},
                 {"semi-automatic", 3}, {"amt", 4},    {"cvt", 5},       {"e-cvt", 7},      {"ecvt", 7},
                 {"tiptronic", 8},   {"dct", 9},       {"dsg", 9},       {"dual-clutch", 9}};
    for (const auto& e : table)
        if (w == e.word) return e.kind;
    return std::nullopt;
}

}  // namespace

KSVehicleTypeFacts KSVehicleTypeFacts::fromName(const std::string& name) {
    KSVehicleTypeFacts facts;
    const auto ws = words(name);
    for (size_t i = 0; i < ws.size(); ++i) {
        if (!facts.engineLitres) facts.engineLitres = engineOf(ws[i]);
        if (facts.gearBoxKind) continue;
        // The hyphenated spelling is in the table; written as two words it needs this look at the
        // next word. "dual" without "clutch" after it falls through to the table and finds
        // nothing.
        if (ws[i] == "dual" && i + 1 < ws.size() && ws[i + 1] == "clutch") facts.gearBoxKind = 9;
        else facts.gearBoxKind = gearBoxOf(ws[i]);
    }
    return facts;
}

KSVehicleTypeFacts KSVehicleTypeFacts::ofType(uint32_t typeId) {
    auto& services = KSAccountServices::shared();
    DEZUVVehicleType entry;
    // Id 0, an unset lookup and a failed lookup all end in empty facts.
    if (typeId == 0 || !services.getVehicleTypeById || !services.getVehicleTypeById(entry, typeId)) return {};
    return fromName(entry.name.value_or(""));
}

#pragma once

#include <initializer_list>
#include <string>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVWarnLeafCond.h"

// The texts the warning screens show for kinds, relations and leaf values.
class KSWarnTexts {
public:
    // Reminder kinds 1, 2, 16 and 17 in the kind menu's order.
    static constexpr int kKinds[4] = {1, 2, 16, 17};
    // The key of a reminder kind, of a condition relation (1 and, 2 or) and of
    // a leaf relation (1-5 and 17-20); nullptr for another value.
    static const char* kindKey(int kind);
    static const char* condRelKey(int rel);
    static const char* leafRelKey(int rel);
    // The localised text of such a key, "" for no key.
    static std::string text(const char* key);
    // A leaf relation that compares a position with an area: 17 and 18 a
    // rectangle, 19 and 20 a circle. Its value is the area, not a number.
    static bool isPositionRel(int rel) { return rel >= 17 && rel <= 20; }

    // The item of a leaf as the warning catalogue knows it (an empty item
    // when unknown).
    static DEZUVMonitorItem itemOf(uint32_t itemId);
    // The caption of a value: the item's unit in "ItemValueHasUnit_TitleFormat",
    // or "ItemValueNoUnit_Title".
    static std::string valueCaption(const DEZUVMonitorItem& item);
    // The facade's text of a number value of the item: the double for kind 3,
    // else the int.
    static std::string numberText(const DEZUVMonitorItem& item, const _DEZUVWarnSatisfyValue_t& value);
    // A position value in "PosRectValueFormat" (17, 18) or "PosCirValueFormat"
    // (19, 20) with the union's four ints; "" for another relation.
    static std::string positionText(int rel, const _DEZUVWarnSatisfyValue_t& value);
    // The value as the read-only pages show it: positions by their format,
    // kinds 0 to 3 through the facade, nothing for another kind.
    static std::string shownValue(const DEZUVMonitorItem& item, const DEZUVWarnLeafCond& leaf);
    // A real value to the nearest thousandth, "%d.%03d" with a leading minus
    // for a negative value (also one whose whole part is 0).
    static std::string thousandths(double value);
    // The words of a condition joined as a sentence reads ("Coolant temp",
    // "Greater than", "100", "C" -> "Coolant temp Greater than 100 C"); empty
    // words are left out.
    static std::string words(std::initializer_list<std::string> parts);
};

#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What a catalogue model's name tells of the car: its engine size ("1.6",
// "2.0T") and its gearbox ("manual", "automatic", "CVT", "DSG"). The forms
// fill these fields from a chosen model, so "K3 1.6 manual" is not asked for
// again; a name that tells nothing leaves the fields to the person.
class KSVehicleTypeFacts {
public:
    // Litres, above 0 and up to 20 (what the forms take).
    std::optional<float> engineLitres;
    // A kind of the gearbox menu (1 manual, 2 automatic, ... 9 dual clutch).
    std::optional<int> gearBoxKind;

    static KSVehicleTypeFacts fromName(const std::string& name);
    // What the catalogue entry of the id tells (its own name, looked up
    // through the account services); nothing for an id it does not know.
    static KSVehicleTypeFacts ofType(uint32_t typeId);
};

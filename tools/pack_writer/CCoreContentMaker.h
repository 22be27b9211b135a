#pragma once
// Builds the pack's core content with the vehicle core itself, so that it is
// always in the formats the core reads: the default account's core folder
// with its vehicles, and ready-made meter boards and skins as unit packs.
// Every operation works in a scratch folder of its own below the given one.
#include <string>
#include <vector>

namespace kv_pack {

struct tagVehicleSpec {
    int fuelGrade = 93;
    float displacement = 1.4f;
    float fuelPrice = 8.0f;
};

struct tagBoardSpec {
    std::u16string title;
    int dialWidth = 0;
    int dialHeight = 0;
    std::vector<int> meters;   // data-item ids, in board order
};

struct tagSkinSpec {
    std::u16string title;
    std::string background;    // path of the background picture, or empty
};

class CCoreContentMaker {
public:
    // configPath: the core configuration (core.ini with its language file);
    // scratch: a folder (ending in '/') the maker may fill and empty.
    CCoreContentMaker(std::string configPath, std::string scratch);

    // A core folder holding one vehicle per spec, closed again; its files
    // (without safe-file companions) packed as a default-user pack.
    int MakeDefUserPack(const std::vector<tagVehicleSpec>& vehicles, std::vector<uint8_t>& pack);
    // One unit as the file data pack the unit controllers read.
    int MakeBoardPack(const tagBoardSpec& spec, std::vector<uint8_t>& pack);
    int MakeSkinPack(const tagSkinSpec& spec, std::vector<uint8_t>& pack);

private:
    std::string m_config;
    std::string m_scratch;
};

} // namespace kv_pack

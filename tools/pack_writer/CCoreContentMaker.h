#pragma once
// Builds the pack's core content with the vehicle core itself, so that it is
// always in the formats the core reads: the default account's core folder
// with its vehicles, and ready-made meter boards and skins as unit packs.
// Every operation works in a scratch folder of its own below the given one.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/pack_writer/CSkinFields.h"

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
    // Each meter's edges as fractions of the dial, in board order; a meter
    // without them (past the end, or all zero) keeps the core's place.
    std::vector<std::array<float, 4>> places;   // left, top, right, bottom
};

struct tagSkinSpec {
    std::u16string title;
    std::string background;    // path of the background picture, or empty
    // Part-record fields, in the order written; the others keep the values
    // of a new skin.
    std::vector<tagSkinSetting> settings;
};

// One leaf test of a condition tree: a data item compared with a value. The
// value is stored as the item's value kind asks (whole or real number).
struct tagLeafSpec {
    int item = 0;
    int relation = 0;   // 1 >, 2 <, 3 >=, 4 <=, 5 = (the same in both engines)
    double value = 0.0;
};

// A condition node: all or any of its leaves hold.
struct tagCondSpec {
    int node = 1;       // 1 all, 2 any
    std::vector<tagLeafSpec> leaves;
};

struct tagWarnRuleSpec {
    int remindKind = 1;
    std::u16string text;
    tagCondSpec cond;
};

struct tagWarnSpec {
    std::u16string title;
    int checkSecond = 1;
    int warnSecondSpan = 60;
    std::vector<tagWarnRuleSpec> rules;
};

struct tagDiagModeItemSpec {
    int item = 0;                 // check item 1-7
    std::vector<int> subItems;    // data items of check item 1
};

struct tagDiagModeSpec {
    std::u16string title;
    int startCond = 5;            // DiagnoseModeStartCondEnum
    uint32_t startParam = 0;
    std::vector<tagDiagModeItemSpec> items;
};

struct tagDiagTraceSpec {
    std::u16string title;
    tagCondSpec begin;
    tagCondSpec end;
    std::vector<std::pair<int, bool>> items;   // recorded item, shown
};

class CCoreContentMaker {
public:
    // configPath: the core configuration (core.ini with its language file);
    // scratch: a folder (ending in '/') the maker may fill and empty.
    CCoreContentMaker(std::string configPath, std::string scratch);

    // A core folder holding one vehicle per vehicle description, closed again; its files
    // (without safe-file companions) packed as a default-user pack.
    int MakeDefUserPack(const std::vector<tagVehicleSpec>& vehicles, std::vector<uint8_t>& pack);
    // One unit as the file data pack the unit controllers read.
    int MakeBoardPack(const tagBoardSpec& spec, std::vector<uint8_t>& pack);
    int MakeSkinPack(const tagSkinSpec& spec, std::vector<uint8_t>& pack);
    // A leaf whose item the unit's controller does not know, or whose value
    // kind takes no single number (a position), fails the unit.
    int MakeWarnPack(const tagWarnSpec& spec, std::vector<uint8_t>& pack);
    int MakeDiagModePack(const tagDiagModeSpec& spec, std::vector<uint8_t>& pack);
    int MakeDiagTracePack(const tagDiagTraceSpec& spec, std::vector<uint8_t>& pack);

private:
    std::string m_config;
    std::string m_scratch;
};

} // namespace kv_pack

// VIEditorClient.h - what the board editor's tests share: an opener that
// notes the boards reported added and updated, and a file read whole.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ui/instruments/KSVIMeterBoardEditViewControllerDelegate.h"

namespace vitest {

struct EditorClient : KSVIMeterBoardEditViewControllerDelegate {
    std::vector<_DEZUVUuid_t> added, updated;
    void viMeterBoardEditViewControllerAddedUnit(KSVIMeterBoardEditViewController&, const _DEZUVUuid_t& id) override {
        added.push_back(id);
    }
    void viMeterBoardEditViewControllerUpdatedUnit(KSVIMeterBoardEditViewController&,
                                                   const _DEZUVUuid_t& id) override {
        updated.push_back(id);
    }
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace vitest

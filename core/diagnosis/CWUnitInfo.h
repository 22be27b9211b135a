#pragma once
// The information of a warning unit: the common unit part (kind 1) and the
// rule list, which the info owns.
#include "core/diagnosis/WarningAction.h"
#include "core/foundation/CUnitComInfo.h"

namespace Obd2Core {

class CWUnitInfo : public CUnitComInfo {
public:
    CWUnitInfo();
    ~CWUnitInfo() override;

    // Frees the rules and their trees, then Reset.
    void Clear() override;
    // The common part, an empty rule list (a list still held is freed, so no
    // reset can leak it).
    void Reset() override;
    // Common part and a deep copy of the rule list; the target's earlier rules
    // are freed.
    void CopyInfoTo(CWUnitInfo& other) const;

    const tagWarningCondList_t& GetList() const { return m_list; }
    // Takes over list (which becomes zero); the rules held so far are freed.
    void TakeList(tagWarningCondList_t* list);
    // In-place access for the unit's own edits, under the unit's lock.
    tagWarningCondList_t& List() { return m_list; }

private:
    tagWarningCondList_t m_list;
};

} // namespace Obd2Core

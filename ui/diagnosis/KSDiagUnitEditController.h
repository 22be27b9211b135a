#pragma once

#include <memory>
#include <string>

#include "ui/account/KSFormController.h"
#include "ui/diagnosis/KSDiagUnitEditTableController.h"
#include "ui/diagnosis/KSDiagUnitKind.h"
#include "ui/diagnosis/KSWarnUnitKind.h"

// What the unit editors of diagnosis and warning units share: the working
// copies of the unit's index entry and content, and the finish that checks
// the login and the form and writes a new or an edited unit through the
// facade. Nothing is written before it; back drops the copies. A new unit of
// a vehicle joins the end of that vehicle's list. A save is several writes
// (content, description, title, vehicle type, then the share; a new unit is
// made whole, then shared and joined to the vehicle): a refused one names the
// part refused, shows the unit as stored behind the editor and keeps the
// editor open with the user's copy. `Kind` is KSDiagUnitKind or
// KSWarnUnitKind.
template <class Kind>
class KSDiagUnitEditController : public KSFormController {
public:
    using IdxInfo = typename Kind::IdxInfo;
    using DashBoard = typename Kind::DashBoard;

    _DEZUVUuid_t vehicleUuid{};
    // The edited unit (both nil when creating); refreshed in place on save.
    std::shared_ptr<IdxInfo> idxInfo;
    std::shared_ptr<DashBoard> dashBoard;
    std::shared_ptr<IdxInfo> tmpIdxInfo;
    std::shared_ptr<DashBoard> tmpDashBoard;

    void viewDidLoad() override;
    // Nobody signed in may not save a unit: the editor says so as it opens,
    // not after the whole edit at finish.
    void viewDidAppear(bool animated) override;
    void goFinish();

    // Unit attributes that may be shared: own units only.
    static bool isShareableAttr(int attr) { return attr == 1 || attr == 2; }
    static bool isSharedAttr(int attr) { return attr == 2 || attr == 5; }

protected:
    virtual std::string titleKey() const = 0;
    // The working content: a copy of the unit's, or a new one of the kind.
    virtual std::shared_ptr<DashBoard> makeTmpDashBoard() const = 0;
    // A fault of the working content that finish alerts after the form's
    // checks; nothing when there is none.
    virtual const char* contentFaultKey() const { return nullptr; }
    // The share refusals speak of the unit's own kind.
    virtual const char* noSelfNoShareKey() const { return Kind::kNoSelfNoShareKey; }
    virtual const char* shareNoTitleNoDescKey() const { return Kind::kShareNoTitleNoDescKey; }
    // A copy of the opener's content, or a new one. When an edited unit's
    // copy lacks what this editor edits (the opener's read failed), the
    // stored content is read afresh: writing a fresh part over it would lose
    // what it holds. Read neither way, finish refuses to write
    // ("DEZUV_Ret_failed", before any other check).
    std::shared_ptr<DashBoard> copyOfContent(bool (*holdsPart)(const DashBoard&)) const;
    std::shared_ptr<KSDiagUnitEditTableController> editTable() const;
    // The opener is told of a new unit (the entry as read back and the
    // working content) or of an edited one (its own objects, read back).
    virtual void notifyAdded() = 0;
    virtual void notifyUpdated() = 0;

private:
    // A write of the save was refused; the alert names the part. When
    // writes before it were taken, the opener's objects of an edited unit
    // are read back and the opener told, so that the screens behind show the
    // unit as stored.
    void refused(const char* part, bool someTaken);

    mutable bool m_contentUnread = false;
    bool m_toldNoSave = false;
    // The unit this editor made on an earlier finish whose later step (share
    // or insert) was refused; all zero until then.
    _DEZUVUuid_t m_createdUuid{};
};

extern template class KSDiagUnitEditController<KSDiagUnitKind>;
extern template class KSDiagUnitEditController<KSWarnUnitKind>;

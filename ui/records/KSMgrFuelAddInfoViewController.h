#pragma once

#include "ui/records/KSMgrFuelInfoViewController.h"

// Page 1 of the fuel tab: the accumulated fuel record.
class KSMgrFuelAddInfoViewController : public KSMgrFuelInfoViewController {
protected:
    bool readFigures(DEZUVFuelCurInfo* info, const _DEZUVUuid_t& vehicle) override;
    void clearFigures() override;
};

#pragma once

#include "ui/records/KSMgrFuelInfoViewController.h"

// Page 0 of the fuel tab: the running fuel record.
class KSMgrFuelCurInfoViewController : public KSMgrFuelInfoViewController {
protected:
    bool readFigures(DEZUVFuelCurInfo* info, const _DEZUVUuid_t& vehicle) override;
    void clearFigures() override;
};

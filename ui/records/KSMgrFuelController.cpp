/*
 * Lists the fuel tab's pages and their segment titles; both lists must keep the same order and
 * length.
 */
#include "ui/records/KSMgrFuelController.h"

std::vector<std::string> KSMgrFuelController::pageIdentifiers() const {
    return {"KSMgrFuelCurInfoViewController", "KSMgrFuelAddInfoViewController", "KSMgrFuelStateParamViewController"};
}

std::vector<std::string> KSMgrFuelController::segmentKeys() const {
    return {"KSMgrFuelSegCur", "KSMgrFuelSegAdd", "KSMgrFuelSegReport"};
}

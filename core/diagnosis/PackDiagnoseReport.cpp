/*
 * Turns a report of either kind into a data pack: the report writes its buffer form into a
 * temporary buffer, which PackDataPack then wraps.
 */
#include <vector>

#include "core/diagnosis/IVehicleDiagnoseMgr.h"
#include "core/diagnosis/IVehicleDiagnoseReport.h"

namespace Obd2Core {

int PackDiagnoseReport(IVehicleDiagnoseReport* report, tagDataPack_t* pack)
{
    if (report == nullptr) {
        return -4;
    }
    int kind = 0;
    report->GetKind(&kind);
    if (kind != 1 && kind != 2) {
        return -1;
    }
    int size = report->CalcPackSize();
    if (size <= 0) {
        return -1;   // a report that is not valid has nothing to upload
    }
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    // Pack reads size as the room on offer and rewrites it.
    int result = report->Pack(buf.data(), &size);
    if (result != 0) {
        return result;
    }
    return PackDataPack(buf.data(), size, pack);
}

} // namespace Obd2Core

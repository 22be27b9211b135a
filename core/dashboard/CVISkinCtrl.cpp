/*
 * Creates the skin controller and shuts it down through Uninit on destruction.
 */
#include "core/dashboard/CVISkinCtrl.h"

namespace Obd2Core {

CVISkinCtrl::CVISkinCtrl() = default;

CVISkinCtrl::~CVISkinCtrl() { Uninit(); }

} // namespace Obd2Core

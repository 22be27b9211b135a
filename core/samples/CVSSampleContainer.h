#pragma once
// The vehicle-state container of a tour: 62-byte head and the rows,
// little-endian in the buffer form, host order in the file form.
#include "core/foundation/TBDSComDataTool.h"
#include "core/samples/CVSSampleInfo.h"
#include "core/samples/IVSSampleContainer.h"
#include "core/samples/TVSMSampleContainer.h"
#include "core/samples/TVSSampleInfoBDBaseInfo.h"
#include "core/samples/TVSSampleInfoBDHead.h"

namespace Obd2Core {

template <uint32_t Order, int Safe>
using TVSSampleInfoDataTool =
    TBDSComDataTool<TVSSampleInfoBDHead<Order>, TVSSampleInfoBDBaseInfo<Order>, CVSSampleInfo, Safe>;

using CVSSampleContainer = TVSMSampleContainer<IVSSampleContainer, tagVSSample_t, CVSSampleInfo, int,
                                               TVSSampleInfoDataTool<1, 0>, TVSSampleInfoDataTool<0, 1>>;

} // namespace Obd2Core

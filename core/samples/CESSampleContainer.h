#pragma once
// The phone-sensor container of a tour: 8-byte head (body size, body offset)
// and the sectioned body, little-endian in the buffer form, host order in the
// file form.
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHeadSimple.h"
#include "core/samples/CESSampleInfo.h"
#include "core/samples/IESSampleContainer.h"
#include "core/samples/TESSampleInfoBDBaseInfo.h"
#include "core/samples/TVSMSampleContainer.h"

namespace Obd2Core {

template <uint32_t Order, int Safe>
using TESSampleInfoDataTool =
    TBDSComDataTool<TBDSComHeadSimple<CESSampleInfo, Order>, TESSampleInfoBDBaseInfo<Order>, CESSampleInfo, Safe>;

using CESSampleContainer = TVSMSampleContainer<IESSampleContainer, tagESSample_t, CESSampleInfo, ESTypeEnum,
                                               TESSampleInfoDataTool<1, 0>, TESSampleInfoDataTool<0, 1>>;

} // namespace Obd2Core

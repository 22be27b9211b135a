#pragma once
// The position container of a tour: 8-byte head (body size, body offset) and
// the sectioned body, little-endian in the buffer form, host order in the file
// form.
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHeadSimple.h"
#include "core/samples/CPSSampleInfo.h"
#include "core/samples/IPSSampleContainer.h"
#include "core/samples/TPSSampleInfoBDBaseInfo.h"
#include "core/samples/TVSMSampleContainer.h"

namespace Obd2Core {

template <uint32_t Order, int Safe>
using TPSSampleInfoDataTool =
    TBDSComDataTool<TBDSComHeadSimple<CPSSampleInfo, Order>, TPSSampleInfoBDBaseInfo<Order>, CPSSampleInfo, Safe>;

using CPSSampleContainer = TVSMSampleContainer<IPSSampleContainer, tagPSSample_t, CPSSampleInfo, PSTypeEnum,
                                               TPSSampleInfoDataTool<1, 0>, TPSSampleInfoDataTool<0, 1>>;

} // namespace Obd2Core

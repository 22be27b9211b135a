#pragma once
// The derived-sample container of a tour: 20-byte head (the store's vehicle
// setting, body offset, body size) and the sectioned body, little-endian in
// the buffer form, host order in the file form.
#include "core/foundation/TBDSComDataTool.h"
#include "core/samples/CASampleInfo.h"
#include "core/samples/IApplySampleContainer.h"
#include "core/samples/TASampleInfoBDBaseInfo.h"
#include "core/samples/TASampleInfoDBHead.h"
#include "core/samples/TVSMSampleContainer.h"

namespace Obd2Core {

template <uint32_t Order, int Safe>
using TASampleInfoDataTool =
    TBDSComDataTool<TASampleInfoDBHead<Order>, TASampleInfoBDBaseInfo<Order>, CASampleInfo, Safe>;

using CASampleContainer = TVSMSampleContainer<IApplySampleContainer, tagApplySample_t, CASampleInfo, ApplyTypeEnum,
                                              TASampleInfoDataTool<1, 0>, TASampleInfoDataTool<0, 1>>;

} // namespace Obd2Core

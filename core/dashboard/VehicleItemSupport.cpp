/*
 * Answers whether the connected car and sensor channels can deliver an item, singly or as a full
 * list. The single query sorts the id into one of four families and asks the source behind it; the
 * list walks the known id ranges and adds them in rising order. Both use the same helpers and
 * accept a missing tool box or channel. Nothing is cached, so an answer holds for the moment of
 * the call.
 */
#include "core/dashboard/VehicleItemSupport.h"

#include <cstring>

#include "core/foundation/CommonTools.h"
#include "core/foundation/DataItemTable.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleToolBox.h"
#include "core/link/IOSChunnel.h"
#include "core/link/IPSChunnel.h"
#include "core/samples/VSItem.h"

namespace Obd2Core {

namespace {

// Clears the bitmap first, so without a sensor no PID counts as supported.
void SupportedPids(CVehicleToolBox* tb, uint8_t out[kVSDAPidBitmapSize])
{
    for (int i = 0; i < kVSDAPidBitmapSize; ++i) out[i] = 0;
    CVDAMgr* vda = tb != nullptr ? tb->m_pVDAMgr : nullptr;
    if (vda != nullptr && vda->GetSensor() != nullptr) {
        vda->GetSensor()->GetSupportedPids(out);
    }
}

// 0 when the PID's last answer left the item without a value (the car sent no
// bank 3 or 4 trim, or marked an oxygen sensor's trim as unused): the item is
// as unsupported as a PID the car lacks. 1 before the PID was first read.
int HasLiveValue(CVehicleToolBox* tb, int pid, int sub)
{
    // Answers 1 without a sensor; callers test the PID bitmap first, and that is empty in this
    // case.
    CVDAMgr* vda = tb != nullptr ? tb->m_pVDAMgr : nullptr;
    if (vda == nullptr || vda->GetSensor() == nullptr) return 1;
    tagVSSample_t sample;
    std::memset(&sample, 0, sizeof(sample));
    vda->GetSensor()->GetValues(&sample.stValues);
    return VSItemHasValue(pid, sub, &sample);
}

int PSKind(CVehicleToolBox* tb, int kind)
{
    int32_t on = 0;
    if (tb != nullptr && tb->m_pPSChunnel != nullptr) {
        tb->m_pPSChunnel->IsSupportKind(kind, &on);
    }
    // Only an exact 1 counts as support; on starts at 0 in case there is no channel.
    return on == 1 ? 1 : 0;
}

// A missing manager reads as state 0.
int State(CVehicleToolBox* tb)
{
    CVDAMgr* vda = tb != nullptr ? tb->m_pVDAMgr : nullptr;
    return vda != nullptr ? vda->GetState() : 0;
}

} // namespace

int IsVehicleItemSupport(CVehicleToolBox* toolBox, int item)
{
    int type = 0;
    int sub = 0;
    if (IsPSItem(item)) {
        if (toolBox == nullptr || toolBox->m_pPSChunnel == nullptr) return 0;
        ItemToPSType(item, &type, &sub);
        int32_t on = 0;
        toolBox->m_pPSChunnel->IsSupport(type, &on);
        return on != 0 ? 1 : 0;
    }
    if (IsESItem(item)) {
        if (toolBox == nullptr || toolBox->m_pOSChunnel == nullptr) return 0;
        ItemToESType(item, &type, &sub);
        int32_t on = 0;
        toolBox->m_pOSChunnel->IsSupport(type, &on);
        return on != 0 ? 1 : 0;
    }
    uint8_t support[kVSDAPidBitmapSize];
    if (IsVSItem(item)) {
        SupportedPids(toolBox, support);
        ItemToVSType(item, &type, &sub);
        // Both tests must pass, and the live value is asked for only when the PID bit is set.
        return IsPidSupportBit(support, type) != 0 && HasLiveValue(toolBox, type, sub) != 0 ? 1 : 0;
    }
    if (IsApplyItem(item)) {
        ItemToApplyType(item, &type, &sub);
        // These types need no hardware check here. The groups below must stay in step with the
        // 4096 to 4112 ranges in ListVehicleSupportItems.
        if ((type >= 1 && type <= 4) || type == 14 || type == 15) return 1;
        if (type == 16 || type == 17) return PSKind(toolBox, 2);
        if (type >= 5 && type <= 13) {
            SupportedPids(toolBox, support);
            // Types 5 to 13 depend on a fuel calculation method being available from the supported
            // PIDs.
            return GetFuelCalcMethod(support) != 0 ? 1 : 0;
        }
        return 0;
    }
    return 0;
}

void ListVehicleSupportItems(CVehicleToolBox* toolBox, std::vector<int>* out)
{
    // Replaces the old content; out must not be null.
    out->clear();
    // Kind 2 is tested first and wins if both are present; item 3 is listed for kind 1 alone.
    if (PSKind(toolBox, 2) != 0) {
        out->insert(out->end(), {1, 2});
    } else if (PSKind(toolBox, 1) != 0) {
        out->insert(out->end(), {1, 2, 3});
    } else {
        out->push_back(1);
    }
    if (toolBox != nullptr && toolBox->m_pOSChunnel != nullptr) {
        for (int t = 1; t <= 3; ++t) {
            int32_t on = 0;
            toolBox->m_pOSChunnel->IsSupport(t, &on);
            // Types 1 to 3 become items 256 to 258.
            if (on == 1) out->push_back(255 + t);
        }
    }
    // PIDs and the items computed from them are listed only while connected; IsVehicleItemSupport
    // does not test the state.
    if (State(toolBox) == VEHICLE_STATE_CONNECTED) {
        uint8_t support[kVSDAPidBitmapSize];
        SupportedPids(toolBox, support);
        for (int id = 1024; id <= 1147; ++id) {
            int pid = 0;
            int sub = 0;
            ItemToVSType(id, &pid, &sub);
            if (IsPidSupportBit(support, pid) != 0 && HasLiveValue(toolBox, pid, sub) != 0) out->push_back(id);
        }
        for (int id = 4096; id <= 4099; ++id) out->push_back(id);
        if (GetFuelCalcMethod(support) != 0) {
            for (int id = 4100; id <= 4108; ++id) out->push_back(id);
        }
        out->insert(out->end(), {4109, 4110});
    }
    // Outside the connected block, so these two are listed even without a car.
    if (PSKind(toolBox, 2) != 0) {
        out->insert(out->end(), {4111, 4112});
    }
}

} // namespace Obd2Core

// The meter object: flags, graphic types, position, texts and what it reports
// to its board.
#include "DashboardTestKit.h"
#include "core/dashboard/CVIMeter.h"
#include "core/dashboard/DataItemOps.h"

using namespace Obd2Core;
using namespace DashTest;

namespace {

// Checks the meter object that wraps the meter rules. A meter is created for one item with a
// configuration, answers through output pointers, and tells its listener about a setter call only
// if the call changes something. Each test creates its meters with new and gives them up with
// Release.
int TimeItem()
{
    const int item = FirstItemOfKind(2);
    return item >= 0 ? item : 6; // position time
}

} // namespace

class VIMeter : public DashFixture {};

TEST_F(VIMeter, FlagsAndTheirReports)
{
    CVIMeter* m = new CVIMeter(&m_core->m_cfg, 1051, 0.0f);
    CCountListen listen;
    m->SetListen(&listen);
    int on = -1;
    EXPECT_EQ(m->IsShowed(&on), 0);
    EXPECT_EQ(on, 1);
    m->SetShowed(1); // unchanged: no report
    EXPECT_EQ(listen.count, 0);
    m->SetShowed(0);
    EXPECT_EQ(listen.count, 1);
    m->IsShowed(&on);
    EXPECT_EQ(on, 0);
    tagVIMeterPosInfo_t pos;
    m->GetPosInfo(&pos);
    m->SetPosInfo(&pos);
    // Writing back what was just read is no change, so the count stays.
    EXPECT_EQ(listen.count, 1);
    pos.leftVertexRatio = 0.25f;
    m->SetPosInfo(&pos);
    EXPECT_EQ(listen.count, 2);
    tagVIMeterBaseInfo_t b;
    m->GetBaseInfo(&b);
    m->SetBaseInfo(&b);
    EXPECT_EQ(listen.count, 2);
    b.scaleCnt = 99;
    m->SetBaseInfo(&b);
    EXPECT_EQ(listen.count, 3);
    // The reset undoes the scale count of 99, which is a change and therefore reported; the
    // default of 10 is back.
    m->ResetBaseInfo();
    EXPECT_EQ(listen.count, 4);
    m->GetBaseInfo(&b);
    EXPECT_EQ(b.scaleCnt, 10);
    // The listener is detached first. Showing the hidden meter again is a real change, yet the
    // count must stay at 4.
    m->ClearListenIf(&listen);
    m->SetShowed(1);
    EXPECT_EQ(listen.count, 4);
    EXPECT_EQ(m->Release(), 0);
}

TEST_F(VIMeter, EnumerationHidesStatistics)
{
    CVIMeter* m = new CVIMeter(&m_core->m_cfg, 1037, 0.0f);
    int on = -1;
    // The call succeeds although an enumeration has no such statistic. The getter masks the bit,
    // while the stored record keeps it.
    EXPECT_EQ(m->SetStatValueShowed2(1), 0);
    m->IsStatValueShowed2(&on);
    EXPECT_EQ(on, 0);
    tagVIUnitMeterInfo_t info;
    m->GetMeterInfo(&info);
    EXPECT_NE(info.flags & VI_METER_FLAG_STAT2, 0u); // the record keeps the bit
    m->IsStatValueShowed1(&on);
    EXPECT_EQ(on, 1);
    m->Release();
}

TEST_F(VIMeter, GraphicTypes)
{
    CVIMeter* timeMeter = new CVIMeter(&m_core->m_cfg, TimeItem(), 0.0f);
    int type = 0;
    // A refused type must leave the current one in place, so the meter still reports 5.
    EXPECT_EQ(timeMeter->SetGraphicType(3), -1);
    timeMeter->GetGraphicType(&type);
    EXPECT_EQ(type, 5);
    EXPECT_EQ(timeMeter->SetGraphicType(5), 0);
    timeMeter->Release();

    CVIMeter* m = new CVIMeter(&m_core->m_cfg, 1051, 0.0f);
    EXPECT_EQ(m->SetGraphicType(3), 0);
    m->GetGraphicType(&type);
    EXPECT_EQ(type, 3);
    int count = 0;
    m->GetSupportGraphicTypeCnt(&count);
    EXPECT_EQ(count, 5);
    // Five types have the indexes 0 to 4, so 5 is the first one refused.
    EXPECT_EQ(m->GetSupportGraphicTypeByIdx(5, &type), -4);
    EXPECT_EQ(m->GetSupportGraphicTypeByIdx(-1, &type), -4);
    EXPECT_EQ(m->GetSupportGraphicTypeByIdx(4, &type), 0);
    EXPECT_EQ(type, 5);
    int on = 0;
    m->IsSupportStatValue16(&on);
    EXPECT_EQ(on, 1);
    m->Release();
}

TEST_F(VIMeter, TextsAndValues)
{
    CVIMeter* m = new CVIMeter(&m_core->m_cfg, 1051, 0.0f);
    EXPECT_EQ(m->GetTitle(nullptr), -4);
    EXPECT_EQ(m->GetDesc(nullptr), -4);
    EXPECT_EQ(m->GetUnitText(nullptr), -4);
    char16_t title[64], desc[512], unit[16];
    m->GetTitle(title);
    m->GetDesc(desc);
    m->GetUnitText(unit);
    EXPECT_EQ(U16(title), u"Engine speed");
    EXPECT_EQ(U16(desc), u"Engine speed");
    EXPECT_EQ(U16(unit), u"rpm(*1000)");
    tagMonitorValue_t v = {};
    // The zeroed record has kind 0, a whole number; 3500 over the default multiple of 1000 with
    // three decimals gives 3.500.
    v.iValue = 3500;
    tagMonitorItemValue_t out;
    m->ToMonitorItemValue(&v, &out);
    EXPECT_EQ(U16(out.szText), u"3.500");
    m->Release();
}

#include "ui/instruments/KSVIMeterDetailNumTableViewController.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "ui/instruments/KSMeterDrawing.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/shell/StaticTools.h"

namespace {

std::string formatInt(int v) { return std::to_string(v); }

// The item's decimals as a format: 2 gives "%.2f".
std::string formatReal(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, kKSMeterMaxDecimals), v);
    return buf;
}

}  // namespace

void KSVIMeterDetailNumTableViewController::buildRows() {
    // Each typed field that has an item's own value shows it at the right.
    auto withBase = [this](const char* titleKey, std::shared_ptr<ui::Label>* base) {
        auto field = addFieldRow(titleKey);
        field->setFrame(ui::Rect(110, 7, 110, 30));
        if (base) {
            *base = std::make_shared<ui::Label>(ui::Rect(225, 0, ui::Screen::kWidth - 235, 44));
            (*base)->setFont(ui::Font::system(12));
            (*base)->setTextColor(ui::Color::gray(0.45));
            (*base)->setAlignment(ui::TextAlignment::Right);
            lastCell()->contentView()->addSubview(*base);
        }
        return field;
    };
    titleTextField = withBase("KSVIMeterDetail_Title", &baseTitleLabel);
    unitTextField = withBase("KSVIMeterDetail_Unit", &baseUnitLabel);
    minValueTextField = withBase("KSVIMeterDetail_MinValue", &baseMinValueLabel);
    maxValueTextField = withBase("KSVIMeterDetail_MaxValue", &baseMaxValueLabel);
    mainScaleCntTextField = withBase("KSVIMeterDetail_ScaleCnt", nullptr);
    unitMulCntTextField = withBase("KSVIMeterDetail_UnitMul", nullptr);
    holdXiaoshuCntTextField = withBase("KSVIMeterDetail_Decimals", &baseHoldXioshuCntLabel);
    dynaMeterSecondXTextField = withBase("KSVIMeterDetail_CurveSeconds", nullptr);
    dynaMeterScaleCntXTextField = withBase("KSVIMeterDetail_CurveScaleCnt", nullptr);
    addGraphicTypeRow();
    addShownSwitchRows();
    for (auto& f : m_fields) chainReturn(f, nullptr);
}

void KSVIMeterDetailNumTableViewController::updateDataToUI() {
    if (!meterInfo) return;
    if (!meterInfo->baseInfo) meterInfo->baseInfo = std::make_shared<DOZERUZMeterBaseInfo>();
    const auto& b = *meterInfo->baseInfo;
    if (!monitorItem) {
        // A failed read leaves zeros (and the whole-number kind): the checks
        // then compare against those.
        auto& services = KSMeterServices::shared();
        monitorItem = std::make_shared<DEZUVMonitorItem>();
        baseMinValue = std::make_shared<DEZUVMonitorValue>();
        baseMaxValue = std::make_shared<DEZUVMonitorValue>();
        services.getRawMonitorItemByItemId(monitorItem.get(), meterInfo->unitId);
        services.getNumberMonitorItemMinValue(baseMinValue.get(), meterInfo->unitId);
        services.getNumberMonitorItemMaxValue(baseMaxValue.get(), meterInfo->unitId);
        baseXiaoshuBitCnt = services.getRawDoubleValueGetBaseMonitorHoldDecimalBitCnt(meterInfo->unitId);
    }
    titleTextField->setText(b.title.value_or(std::string()));
    unitTextField->setText(b.unit.value_or(std::string()));
    baseTitleLabel->setText(monitorItem->title.value_or(std::string()));
    baseUnitLabel->setText(monitorItem->unit.value_or(std::string()));
    const DEZUVMonitorValue none;
    const DEZUVMonitorValue& lo = b.minValue ? *b.minValue : none;
    const DEZUVMonitorValue& hi = b.maxValue ? *b.maxValue : none;
    if (isReal()) {
        minValueTextField->setText(formatReal(lo.dValue, baseXiaoshuBitCnt));
        maxValueTextField->setText(formatReal(hi.dValue, baseXiaoshuBitCnt));
        baseMinValueLabel->setText(formatReal(baseMinValue->dValue, baseXiaoshuBitCnt));
        baseMaxValueLabel->setText(formatReal(baseMaxValue->dValue, baseXiaoshuBitCnt));
        baseHoldXioshuCntLabel->setText(formatInt(baseXiaoshuBitCnt));
    } else {
        minValueTextField->setText(formatInt(lo.nValue));
        maxValueTextField->setText(formatInt(hi.nValue));
        baseMinValueLabel->setText(formatInt(baseMinValue->nValue));
        baseMaxValueLabel->setText(formatInt(baseMaxValue->nValue));
        baseHoldXioshuCntLabel->setText(formatInt(0));
    }
    mainScaleCntTextField->setText(formatInt(b.scaleCnt));
    unitMulCntTextField->setText(formatInt(b.unitMultipeBit));
    holdXiaoshuCntTextField->setText(formatInt(b.holdDecimalBitCnt));
    dynaMeterSecondXTextField->setText(formatInt(b.dynaXAxisSecond));
    dynaMeterScaleCntXTextField->setText(formatInt(b.dynaXAxisScaleCnt));
    showTypeAndFlags();
}

std::optional<std::string> KSVIMeterDetailNumTableViewController::updateDataToLogic() {
    if (!meterInfo) return local("DEZUV_Ret_failed");
    if (!monitorItem) updateDataToUI();
    const bool real = isReal();

    const auto& minText = minValueTextField->text();
    if (!minText) return local("KSVIMinValueTextField_Null");
    if (!StaticTools::isNumber(minText)) return local("KSVIMinValueTextField_Error");
    const int minWhole = StaticTools::intValue(*minText);
    const double minReal = StaticTools::doubleValue(*minText);
    if (real ? minReal < baseMinValue->dValue : minWhole < baseMinValue->nValue)
        return local("KSVIMinValueTextField_XiaoyuBase");

    const auto& maxText = maxValueTextField->text();
    if (!maxText) return local("KSVIMaxValueTextField_Null");
    if (!StaticTools::isNumber(maxText)) return local("KSVIMaxValueTextField_Error");
    const int maxWhole = StaticTools::intValue(*maxText);
    const double maxReal = StaticTools::doubleValue(*maxText);
    if (real ? maxReal > baseMaxValue->dValue : maxWhole > baseMaxValue->nValue)
        return local("KSVIMaxValueTextField_XiaoyuBase");
    // A meter whose ends meet has no range to draw; one whose minimum is
    // above its maximum would draw its dial backwards.
    if (real ? maxReal == minReal : maxWhole == minWhole) return local("KSVIMaxValueTextField_Error");
    if (real ? minReal > maxReal : minWhole > maxWhole) return local("KSVIMinValueTextField_AboveMax");

    // The upper bounds are what the renderers draw at most.
    int scaleCnt = 0, unitMul = 0, decimals = 0, seconds = 0, axisCnt = 0;
    if (auto e = checkWhole(mainScaleCntTextField->text(), "KSVIMainScaleCntTextField", 2, kKSMeterMaxScaleCnt,
                            &scaleCnt))
        return e;
    if (auto e = checkWhole(unitMulCntTextField->text(), "KSVIUnitMulCntTextField", 1, INT_MAX, &unitMul)) return e;
    if (auto e = checkWhole(holdXiaoshuCntTextField->text(), "KSVIHoldXiaoshuCntTextField", 0, kKSMeterMaxDecimals,
                            &decimals))
        return e;
    if (auto e = checkCurve(dynaMeterSecondXTextField->text(), dynaMeterScaleCntXTextField->text(), &seconds, &axisCnt))
        return e;

    auto& b = *meterInfo->baseInfo;
    for (auto* v : {&b.minValue, &b.maxValue}) {
        if (*v) continue;
        *v = std::make_shared<DEZUVMonitorValue>();
        (*v)->mvk = real ? 3 : 0;
    }
    if (real) {
        b.minValue->dValue = minReal;
        b.maxValue->dValue = maxReal;
    } else {
        b.minValue->nValue = minWhole;
        b.maxValue->nValue = maxWhole;
    }
    b.title = titleTextField->textOrEmpty();
    b.unit = unitTextField->textOrEmpty();
    b.scaleCnt = scaleCnt;
    b.unitMultipeBit = unitMul;
    b.holdDecimalBitCnt = decimals;
    b.dynaXAxisSecond = seconds;
    b.dynaXAxisScaleCnt = axisCnt;
    takeFlagsFromSwitches();
    return std::nullopt;
}

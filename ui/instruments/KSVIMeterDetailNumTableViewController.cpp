#include "ui/instruments/KSVIMeterDetailNumTableViewController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "client/facade/DOZERUZMeterBaseInfo.h"
#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "ui/instruments/KSMeterDrawing.h"
#include "platform/ui/StringFormat.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/shell/KSFigureInput.h"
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
    titleTextField->setRoom(DOZERUZMeterBaseInfo::kTitleUnits);
    unitTextField->setRoom(DOZERUZMeterBaseInfo::kUnitUnits);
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

long long KSVIMeterDetailNumTableViewController::maxUnitMultiple(double itemLowest, double itemHighest) {
    const double most = std::floor(std::max(std::fabs(itemLowest), std::fabs(itemHighest)));
    if (!(most >= 1)) return 1;
    return most >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<long long>(most);
}

int KSVIMeterDetailNumTableViewController::maxDecimals(int unitMultiple, int itemDecimals) {
    // The digits a division by the factor moves behind the point: 1 none,
    // 10 one, 1000 three, 16383 five.
    int moved = 0;
    for (long long step = 1; step < unitMultiple; step *= 10) ++moved;
    return std::clamp(moved + std::max(itemDecimals, 0), 0, kKSMeterMaxDecimals);
}

std::optional<std::string> KSVIMeterDetailNumTableViewController::updateDataToLogic() {
    if (!meterInfo) return local("DEZUV_Ret_failed");
    if (!monitorItem) updateDataToUI();
    const bool real = isReal();

    // Each end is refused with the one message that names the item's range
    // (the base values the rows show beside the fields, to the last digit),
    // whether its text is no number, a number beyond any figure, or one
    // outside the range.
    const double baseLo = real ? baseMinValue->dValue : static_cast<double>(baseMinValue->nValue);
    const double baseHi = real ? baseMaxValue->dValue : static_cast<double>(baseMaxValue->nValue);
    const std::string loText = KSFigureInput::limitText(baseLo);
    const std::string hiText = KSFigureInput::limitText(baseHi);
    // A whole-number item takes the whole part of the text.
    auto endValue = [&](const std::optional<std::string>& text) -> std::optional<double> {
        const auto v = KSFigureInput::decimal(text);
        if (!v) return std::nullopt;
        const double value = real ? *v : std::trunc(*v);
        if (value < baseLo || value > baseHi) return std::nullopt;
        return value;
    };

    const auto& minText = minValueTextField->text();
    if (!minText) return local("KSVIMinValueTextField_Null");
    const auto minValue = endValue(minText);
    if (!minValue) return ui::format("KSVIMinValueTextField_Error", loText, hiText);
    const double minReal = *minValue;
    const int minWhole = real ? 0 : static_cast<int>(*minValue);

    const auto& maxText = maxValueTextField->text();
    if (!maxText) return local("KSVIMaxValueTextField_Null");
    const auto maxValue = endValue(maxText);
    if (!maxValue) return ui::format("KSVIMaxValueTextField_Error", loText, hiText);
    const double maxReal = *maxValue;
    const int maxWhole = real ? 0 : static_cast<int>(*maxValue);
    // A meter whose ends meet has no range to draw; one whose minimum is
    // above its maximum would draw its dial backwards.
    if (maxReal == minReal) return local("KSVIMaxValueTextField_SameAsMin");
    if (minReal > maxReal) return local("KSVIMinValueTextField_AboveMax");

    // The upper bounds are what the renderers draw at most.
    int scaleCnt = 0, unitMul = 0, decimals = 0, seconds = 0, axisCnt = 0;
    if (auto e = checkWhole(mainScaleCntTextField->text(), "KSVIMainScaleCntTextField", 2, kKSMeterMaxScaleCnt,
                            &scaleCnt))
        return e;
    // The scale factor divides every reading the dial and its value show.
    // Above the item's largest reading none of them reaches 1: the dial
    // would show zeros, or fractions of nine digits that overlap round it.
    const long long mostMul = maxUnitMultiple(baseLo, baseHi);
    if (!unitMulCntTextField->text()) return local("KSVIUnitMulCntTextField_Null");
    const auto mul = KSFigureInput::whole(unitMulCntTextField->text(), 1, mostMul);
    if (!mul) return ui::format("KSVIUnitMulCntTextField_Error", mostMul);
    unitMul = static_cast<int>(*mul);
    // Kept decimals beyond those the factor and the item give show digits
    // no reading has (2378 / 1000 is 2.378; a fourth decimal is always 0)
    // and make each scale text too long for the dial.
    const int mostDecimals = maxDecimals(unitMul, real ? baseXiaoshuBitCnt : 0);
    if (!holdXiaoshuCntTextField->text()) return local("KSVIHoldXiaoshuCntTextField_Null");
    const auto kept = KSFigureInput::whole(holdXiaoshuCntTextField->text(), 0, mostDecimals);
    if (!kept) return ui::format("KSVIHoldXiaoshuCntTextField_Error", mostDecimals, unitMul);
    decimals = static_cast<int>(*kept);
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

#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/facade/DEZUVGeoWeightSection.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemPartitionParam.h"
#include "client/facade/DEZUVShapePoints.h"
#include "client/facade/DEZUVTourSample.h"
#include "platform/map/CMapPointAnnotation.h"
#include "platform/map/CMapPolyline.h"
#include "platform/map/CMapRegion.h"
#include "platform/map/CMapView.h"
#include "platform/map/IMapViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

// The tour detail's map page, one object for the application's life: the
// related tour's track as a wide white line, over it the track's weight
// sections coloured by the value range of the chosen item that they fall
// into, a legend of the ranges, and start and end marks; without a track
// the vehicle's last position.
class KSDRTourDetailMapViewController : public ui::ViewController, public IMapViewDelegate {
public:
    static constexpr int kLegendRows = 6;

    static std::shared_ptr<KSDRTourDetailMapViewController> getInstance();
    static void destory();

    std::weak_ptr<ui::ViewController> parentController;
    std::shared_ptr<DEZUVTourSample> tourInfo;
    std::shared_ptr<DEZUVMonitorItem> curSelItem;
    std::shared_ptr<CMapView> mapView;
    std::shared_ptr<ui::Button> curSelItemBtn;
    std::shared_ptr<ui::Button> tishiExchangeBtn, goTrackRawStatusBtn, zoomInBtn, zoomOutBtn;
    std::array<std::shared_ptr<ui::Label>, kLegendRows> levelLabels;
    std::vector<std::shared_ptr<DEZUVMonitorItemPartitionParam>> params;
    std::vector<std::shared_ptr<DEZUVGeoWeightSection>> trackSectionIdxs;
    CMapRegion trackBoundary;
    std::shared_ptr<CMapPolyline> bkPolyline;
    std::vector<std::shared_ptr<CMapPolyline>> trackOverlays;
    std::shared_ptr<CMapPointAnnotation> annotation;
    std::shared_ptr<CMapPointAnnotation> beginPointAnnotation;
    std::shared_ptr<CMapPointAnnotation> endPointAnnotation;

    void setParentController(std::weak_ptr<ui::ViewController> p) { parentController = std::move(p); }
    void setTourInfo(std::shared_ptr<DEZUVTourSample> t) { tourInfo = std::move(t); }
    void setCurSelItem(std::shared_ptr<DEZUVMonitorItem> i) { curSelItem = std::move(i); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void updateDataToUI();
    void onChangeItem();
    void onShowTishiExchangeBtnClick();
    void onGoTrackRawStatusBtnClick();
    void onZoomInBtnClick();
    void onZoomOutBtnClick();

    // The map view's looks: the line of a polyline of this page (none for
    // another) and the view of one of its marks.
    std::optional<CMapPolyline::LineView> viewForOverlay(const CMapPolyline& overlay) const;
    std::optional<CMapPointAnnotation::AnnotationView> viewForAnnotation(const CMapPointAnnotation& mark) const;
    // The legend row whose colour a range takes: ranges beyond the last row
    // share the last row's colour.
    static int legendRowOfRange(int rangeIndex);
    static ui::Color legendColor(int row);

    // "%0.3f", "%0.2f", "%0.1f" or "%d" by the thousandths the value has.
    static std::string getDoubleValueString(double v);
    std::optional<std::string> getValueStringByEnum(const DEZUVMonitorItem& item, int value) const;

    // A point of the core's system converted into the map's, and a map
    // coordinate of a converted point.
    static _DEZUVShapePoint_t convertPoint(const _DEZUVShapePoint_t& p);
    static CMapCoordinate coordinateOf(const _DEZUVShapePoint_t& p);

private:
    void clearMap();
    void updateLegend();
    // Shows the whole track in the band of the map that the legend and the
    // buttons laid over it leave clear, so that neither end's mark is covered.
    void showTrackBoundary();
    int rowsInUse() const;
    _DEZUVUuid_t vehicleOfTour() const;
    std::shared_ptr<DEZUVShapePoints> m_points;
};

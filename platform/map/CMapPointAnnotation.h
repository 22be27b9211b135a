#pragma once
// A mark at one coordinate with a title, drawn in the look its annotation
// view gives: a pin of one of three colours (0 red, 1 green, 2 purple), or
// a picture standing on the point. A mark without a view is not drawn.
#include <optional>
#include <string>

#include "platform/map/IMapOverlay.h"
#include "platform/map/MapDefs.h"
#include "platform/ui/Image.h"

class CMapPointAnnotation : public IMapOverlay {
public:
    struct AnnotationView {
        enum class Kind { Pin, Picture };
        Kind kind = Kind::Pin;
        std::string reuseIdentifier;
        int pinColor = 0;
        bool animatesDrop = false;
        ui::Image image;
    };

    CMapPointAnnotation() = default;
    CMapPointAnnotation(const CMapCoordinate& c, std::string title) : m_coordinate(c), m_title(std::move(title)) {}

    const CMapCoordinate& coordinate() const { return m_coordinate; }
    void setCoordinate(const CMapCoordinate& c) { m_coordinate = c; }
    const std::string& title() const { return m_title; }
    void setTitle(std::string t) { m_title = std::move(t); }

    const std::optional<AnnotationView>& annotationView() const { return m_view; }
    void setAnnotationView(std::optional<AnnotationView> v) { m_view = std::move(v); }

    // The pin's size in points (head and stem).
    static constexpr double kPinWidth = 16;
    static constexpr double kPinHeight = 30;

    void drawOnMap(ui::Canvas& canvas, const CMapView& map) override;

private:
    CMapCoordinate m_coordinate;
    std::string m_title;
    std::optional<AnnotationView> m_view;
};

#pragma once
// The sky plot laid out in a box of pixels, Qt-free: every line, disc,
// tick, label and caption placed once, with the role that a painter maps
// to its palette. The desktop and the page draw what this gives and
// nothing else, each measuring text with its own font, so that their
// plots cannot drift apart.
//
// What the layout promises: everything lies inside the box; no two kept
// labels overlap; a satellite's number is always there, clear of the
// arc's line, of every satellite's disc and of every other number, where
// the box leaves any room for it; a label with no room of its own (an
// azimuth's, an elevation's, a longitude's, the Sun's) is left out.

#include "ui/model/PointingReport.h"

#include <functional>
#include <string>
#include <vector>

/// What a primitive stands for: the painter's palette entry.
enum class SkyRole {
    Frame,          ///< the box's background and border
    Empty,          ///< the text painted instead when the arc is empty
    ElevationGrid,  ///< a line of equal elevation above the horizon
    Horizon,        ///< elevation 0
    AzimuthGrid,    ///< a line of equal azimuth, dotted
    ElevationLabel, ///< beside an elevation line, on the left
    AzimuthLabel,   ///< under an azimuth line
    Caption,        ///< under the azimuth labels, wrapped to the width
    Arc,            ///< the geostationary arc
    SunPath,        ///< the Sun's path today, dashed
    LongitudeTick,  ///< a short line across the arc at a whole ten degrees
    LongitudeLabel, ///< its orbital longitude, outside the arc
    SatelliteDisc,
    SatelliteLabel, ///< its number
    SunDisc,        ///< the Sun now
    SunLabel,
};

/// A point or a size in pixels, from the box's top left corner, y down.
struct SkyPixel {
    double x = 0.0;
    double y = 0.0;
};

struct SkyBox {
    double x = 0.0; ///< left
    double y = 0.0; ///< top
    double w = 0.0;
    double h = 0.0;
};

struct SkyPrimitive {
    enum class Kind {
        Rect,     ///< box
        Line,     ///< points, two of them
        Polyline, ///< points, two or more
        Disc,     ///< points, its centre, and radius
        Text,     ///< text, drawn from box's left edge, centred in its height
    };
    Kind kind = Kind::Line;
    SkyRole role = SkyRole::Frame;
    std::vector<SkyPixel> points;
    double radius = 0.0;
    SkyBox box;       ///< a text's measured box: its width, one line high
    std::string text; ///< UTF-8
};

/// The plot in its box, in painting order: what comes later is drawn over
/// what comes earlier.
struct SkyPlotLayout {
    double width = 0.0;
    double height = 0.0;
    std::vector<SkyPrimitive> items;
};

/// A text's width in pixels in the painter's font.
using SkyTextMeasure = std::function<double(const std::string&)>;

/// Lays the plot out in a box width x height pixels, with text lineHeight
/// pixels high (the font's ascent and descent) measured by measure. A box
/// too small to hold anything gives the frame alone.
SkyPlotLayout LayOutSkyPlot(const SkyPlotReport& plot, double width, double height,
                            double lineHeight, const SkyTextMeasure& measure);

/// Whether two boxes overlap by more than a touch.
bool SkyBoxesOverlap(const SkyBox& a, const SkyBox& b);

/// Whether the segment from a to b passes within margin pixels of box.
bool SkySegmentNearBox(SkyPixel a, SkyPixel b, const SkyBox& box, double margin);

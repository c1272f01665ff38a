#include "ui/model/SkyPlotLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

using Kind = SkyPrimitive::Kind;

// The part of the segment from a to b inside box, as the fractions of the
// way from a where it enters and leaves (Liang and Barsky's clipping).
std::optional<std::pair<double, double>> ClipSegment(SkyPixel a, SkyPixel b, const SkyBox& box)
{
    double enter = 0.0;
    double leave = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // Each edge as p * t <= q for the points a + t (b - a) on its inside.
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.x, box.x + box.w - a.x, a.y - box.y, box.y + box.h - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return std::nullopt; // parallel to the edge and outside it
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return std::nullopt;
    }
    return std::pair{enter, leave};
}

SkyBox Grown(const SkyBox& box, double by)
{
    return {box.x - by, box.y - by, box.w + 2 * by, box.h + 2 * by};
}

bool Contains(const SkyBox& outer, const SkyBox& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SkyBox DiscBox(SkyPixel at, double radius)
{
    return {at.x - radius, at.y - radius, 2 * radius, 2 * radius};
}

/// Words that fit the width, line by line; a word wider than the width
/// stands on a line of its own.
template <class Measure>
std::vector<std::string> Wrap(const std::string& text, double width, const Measure& measure)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t to = text.find(' ', from);
        if (to == std::string::npos)
            to = text.size();
        const std::string word = text.substr(from, to - from);
        if (!word.empty()) {
            if (!lines.empty() && measure(lines.back() + " " + word) <= width)
                lines.back() += " " + word;
            else
                lines.push_back(word);
        }
        from = to + 1;
    }
    return lines;
}

class Builder {
  public:
    Builder(const SkyPlotReport& plot, double width, double height, double line,
            const SkyTextMeasure& measure)
        : m_plot(plot), m_width(width), m_height(height), m_line(line), m_measure(measure)
    {
        m_layout.width = width;
        m_layout.height = height;
    }

    SkyPlotLayout Build()
    {
        Add({Kind::Rect, SkyRole::Frame, {}, 0.0, {0.0, 0.0, m_width, m_height}, {}});
        if (!(m_line > 0.0) || m_width < 4 * m_line || m_height < 4 * m_line)
            return m_layout;
        if (m_plot.arc.empty() || !(m_plot.dRightDeg > m_plot.dLeftDeg) ||
            !(m_plot.dTopDeg > 0.0)) {
            PlaceEmpty();
            return m_layout;
        }
        if (!PlaceArea())
            return m_layout;
        PlaceScale();
        PlaceArc();
        PlaceSunPath();
        PlaceSatellites();
        PlaceSun();
        PlaceLongitudes();
        // The discs and names over the lines, in the order that they were
        // placed.
        for (SkyPrimitive& item : m_marks)
            Add(std::move(item));
        return m_layout;
    }

  private:
    void Add(SkyPrimitive item) { m_layout.items.push_back(std::move(item)); }

    SkyPrimitive Text(SkyRole role, const std::string& text, double x, double y, double w) const
    {
        return {Kind::Text, role, {}, 0.0, {x, y, w, m_line}, text};
    }

    SkyPixel ToScreen(const SkyPoint& pt) const
    {
        return {m_area.x + (pt.dAcrossDeg - m_plot.dLeftDeg) /
                               (m_plot.dRightDeg - m_plot.dLeftDeg) * m_area.w,
                m_area.y + m_area.h - pt.dElevationDeg / m_plot.dTopDeg * m_area.h};
    }

    double Measure(const std::string& text) const
    {
        const double w = m_measure ? m_measure(text) : 0.0;
        return std::isfinite(w) && w > 0.0 ? w : 0.0;
    }

    auto Measurer() const
    {
        return [this](const std::string& text) { return Measure(text); };
    }

    /// x for a text w wide centred on centre, kept inside the box.
    double CentredX(double centre, double w) const
    {
        return std::max(0.0, std::min(centre - w / 2, m_width - w - 2.0));
    }

    void PlaceEmpty()
    {
        const std::vector<std::string> lines = Wrap(m_plot.strEmpty, m_width - 4.0, Measurer());
        const double top =
            std::max(0.0, (m_height - static_cast<double>(lines.size()) * m_line) / 2);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double w = Measure(lines[i]);
            const double y = top + static_cast<double>(i) * m_line;
            if (y + m_line <= m_height)
                Add(Text(SkyRole::Empty, lines[i], CentredX(m_width / 2, w), y, w));
        }
    }

    // The plotting area: room on the left for the widest elevation label,
    // and below for the azimuth labels and the caption on as many lines as
    // the width needs.
    bool PlaceArea()
    {
        double labelWidth = 0.0;
        for (const SkyTick& tick : m_plot.elevationTicks)
            labelWidth = std::max(labelWidth, Measure(tick.strLabel));
        m_caption = Wrap(m_plot.strCaption, m_width - 4.0, Measurer());
        m_area.x = labelWidth + m_line * 0.6;
        m_area.y = m_line * 0.5;
        m_area.w = m_width - labelWidth - m_line * 1.2;
        m_area.h = m_height - m_line * (1.8 + static_cast<double>(m_caption.size()));
        return m_area.w >= m_line && m_area.h >= m_line;
    }

    double Bottom() const { return m_area.y + m_area.h; }

    void PlaceScale()
    {
        const double bottom = Bottom();
        // Elevation lines, and their labels on the left where they do not
        // crowd the one below.
        double labelsTop = m_height;
        for (const SkyTick& tick : m_plot.elevationTicks) {
            const double y = bottom - tick.dDeg / m_plot.dTopDeg * m_area.h;
            if (y < m_area.y - 0.5)
                continue;
            Add({Kind::Line,
                 tick.dDeg == 0.0 ? SkyRole::Horizon : SkyRole::ElevationGrid,
                 {{m_area.x, y}, {m_area.x + m_area.w, y}},
                 0.0,
                 {},
                 {}});
            const double w = Measure(tick.strLabel);
            const double top = std::clamp(y - m_line / 2, 0.0, m_height - m_line);
            if (top + m_line > labelsTop)
                continue;
            m_labels.push_back(Text(SkyRole::ElevationLabel, tick.strLabel,
                                    std::max(0.0, m_area.x - m_line * 0.3 - w), top, w));
            labelsTop = top;
        }
        // Azimuth lines, and their labels below where they do not touch the
        // one before. The horizon's label stands half a line below its
        // line: one at the left edge moves right, clear of it.
        const double firstLeft = m_area.x - m_line * 0.1;
        double labelEnd = -1e9;
        for (const SkyTick& tick : m_plot.azimuthTicks) {
            const double x = m_area.x + (tick.dDeg - m_plot.dLeftDeg) /
                                            (m_plot.dRightDeg - m_plot.dLeftDeg) * m_area.w;
            Add({Kind::Line, SkyRole::AzimuthGrid, {{x, m_area.y}, {x, bottom}}, 0.0, {}, {}});
            const double w = Measure(tick.strLabel);
            const double left = std::max(CentredX(x, w), firstLeft);
            if (left < labelEnd + m_line * 0.3 || left + w > m_width)
                continue;
            m_labels.push_back(
                Text(SkyRole::AzimuthLabel, tick.strLabel, left, bottom + m_line * 0.2, w));
            labelEnd = left + w;
        }
        // The caption centred under the area, or under the box when it
        // takes more than one line.
        const double centre = m_caption.size() > 1 ? m_width / 2 : m_area.x + m_area.w / 2;
        for (std::size_t i = 0; i < m_caption.size(); ++i) {
            const double w = Measure(m_caption[i]);
            m_labels.push_back(Text(SkyRole::Caption, m_caption[i], CentredX(centre, w),
                                    bottom + m_line * (1.25 + static_cast<double>(i)), w));
        }
        for (SkyPrimitive& label : m_labels)
            Add(label);
    }

    void PlaceArc()
    {
        SkyPrimitive arc{Kind::Polyline, SkyRole::Arc, {}, 0.0, {}, {}};
        for (const SkyPoint& pt : m_plot.arc)
            arc.points.push_back(ToScreen(pt));
        if (arc.points.size() == 1)
            arc.points.push_back(arc.points.front());
        m_arc = arc.points;
        Add(std::move(arc));
    }

    // The Sun's path, cut to the area: above the scale's top it is left
    // out.
    void PlaceSunPath()
    {
        const SkyBox clip = Grown(m_area, 1.0);
        for (const std::vector<SkyPoint>& piece : m_plot.sunPath) {
            SkyPrimitive line{Kind::Polyline, SkyRole::SunPath, {}, 0.0, {}, {}};
            const auto flush = [&] {
                if (line.points.size() >= 2)
                    Add(line);
                line.points.clear();
            };
            for (std::size_t i = 1; i < piece.size(); ++i) {
                const SkyPixel a = ToScreen(piece[i - 1]);
                const SkyPixel b = ToScreen(piece[i]);
                const auto inside = ClipSegment(a, b, clip);
                if (!inside) {
                    flush();
                    continue;
                }
                const auto [enter, leave] = *inside;
                const SkyPixel from{a.x + enter * (b.x - a.x), a.y + enter * (b.y - a.y)};
                const SkyPixel to{a.x + leave * (b.x - a.x), a.y + leave * (b.y - a.y)};
                if (enter > 0.0)
                    flush();
                if (line.points.empty())
                    line.points.push_back(from);
                line.points.push_back(to);
                if (leave < 1.0)
                    flush();
            }
            flush();
        }
    }

    bool NearArc(const SkyBox& box, double margin) const
    {
        for (std::size_t i = 1; i < m_arc.size(); ++i)
            if (SkySegmentNearBox(m_arc[i - 1], m_arc[i], box, margin))
                return true;
        return false;
    }

    bool Crowds(const SkyBox& box) const
    {
        return std::any_of(m_taken.begin(), m_taken.end(),
                           [&](const SkyBox& t) { return SkyBoxesOverlap(t, box); });
    }

    bool NearSunPath(const SkyBox& box) const
    {
        for (const SkyPrimitive& item : m_layout.items) {
            if (item.role != SkyRole::SunPath)
                continue;
            for (std::size_t i = 1; i < item.points.size(); ++i)
                if (SkySegmentNearBox(item.points[i - 1], item.points[i], box, 0.0))
                    return true;
        }
        return false;
    }

    /// Where a label w wide goes beside a mark of radius at at: above it,
    /// then below, to the right, to the left and on the diagonals, each a
    /// little further out in turn.
    std::vector<SkyBox> Around(SkyPixel at, double radius, double w) const
    {
        std::vector<SkyBox> boxes;
        const double h = m_line;
        for (const double further : {0.0, 0.5, 1.0, 1.5, 2.5}) {
            const double g = radius + m_line * (0.1 + further);
            const double d = g * 0.7071;
            boxes.push_back({at.x - w / 2, at.y - g - h, w, h});
            boxes.push_back({at.x - w / 2, at.y + g, w, h});
            boxes.push_back({at.x + g, at.y - h / 2, w, h});
            boxes.push_back({at.x - g - w, at.y - h / 2, w, h});
            boxes.push_back({at.x + d, at.y - d - h, w, h});
            boxes.push_back({at.x - d - w, at.y - d - h, w, h});
            boxes.push_back({at.x + d, at.y + d, w, h});
            boxes.push_back({at.x - d - w, at.y + d, w, h});
        }
        return boxes;
    }

    /// The room for the marks' names: over the area up to the box's top,
    /// clear of the scale's labels.
    SkyBox Room() const { return {m_area.x, 1.0, m_width - 1.0 - m_area.x, Bottom() - 1.0}; }

    // The satellites come first: their marks and numbers are what the plot
    // is for. A number keeps clear of the arc by more than a longitude's
    // tick reaches, and of every disc and number; where nothing is clear
    // it takes the place that crowds least, so that it is never missing.
    void PlaceSatellites()
    {
        const double radius = m_line * 0.3;
        std::vector<SkyPixel> centres;
        for (const SkyMark& m : m_plot.satellites) {
            centres.push_back(ToScreen(m.at));
            m_taken.push_back(DiscBox(centres.back(), radius));
        }
        if (m_plot.sunNow && InArea(ToScreen(*m_plot.sunNow)))
            m_sunDisc = DiscBox(ToScreen(*m_plot.sunNow), m_line * 0.4);
        const SkyBox room = Room();
        const SkyBox box{0.0, 0.0, m_width, m_height};
        const double margin = m_line * 0.25 + 1.0;
        for (std::size_t i = 0; i < centres.size(); ++i) {
            m_marks.push_back({Kind::Disc, SkyRole::SatelliteDisc, {centres[i]}, radius, {}, {}});
            const std::string& label = m_plot.satellites[i].strLabel;
            const double w = Measure(label);
            // How badly a place crowds, worst first: out of the box, on
            // another mark or name, on the arc, out of the room, on the
            // Sun's path.
            const auto crowding = [&](const SkyBox& place) {
                return (Contains(box, place) ? 0 : 16) +
                       (Crowds(place) || (m_sunDisc && SkyBoxesOverlap(*m_sunDisc, place)) ? 8
                                                                                           : 0) +
                       (NearArc(place, margin) ? 4 : 0) + (Contains(room, place) ? 0 : 2) +
                       (NearSunPath(place) ? 1 : 0);
            };
            SkyBox chosen{};
            int least = 1 << 30;
            for (const SkyBox& place : Around(centres[i], radius, w)) {
                const int c = crowding(place);
                if (c < least) {
                    least = c;
                    chosen = place;
                }
                if (c == 0)
                    break;
            }
            chosen.x = std::clamp(chosen.x, 0.0, std::max(0.0, m_width - chosen.w));
            chosen.y = std::clamp(chosen.y, 0.0, std::max(0.0, m_height - chosen.h));
            m_taken.push_back(chosen);
            m_marks.push_back(Text(SkyRole::SatelliteLabel, label, chosen.x, chosen.y, w));
        }
    }

    bool InArea(SkyPixel at) const { return Contains(Grown(m_area, 1.0), {at.x, at.y, 0.0, 0.0}); }

    // The Sun now, when it is within the scale: a disc, its name to its
    // right, else to its left, above or below; left out where none of them
    // is clear.
    void PlaceSun()
    {
        if (!m_sunDisc)
            return;
        const SkyPixel at = ToScreen(*m_plot.sunNow);
        const double radius = m_line * 0.4;
        m_marks.push_back({Kind::Disc, SkyRole::SunDisc, {at}, radius, {}, {}});
        const double w = Measure(m_plot.strSunLabel);
        const double g = radius + m_line * 0.2;
        const SkyBox places[] = {{at.x + g, at.y - m_line / 2, w, m_line},
                                 {at.x - g - w, at.y - m_line / 2, w, m_line},
                                 {at.x - w / 2, at.y - g - m_line, w, m_line},
                                 {at.x - w / 2, at.y + g, w, m_line}};
        std::optional<SkyBox> chosen;
        for (const SkyBox& place : places) {
            if (!Crowds(place) && Contains(Room(), place)) {
                chosen = place;
                break;
            }
        }
        m_taken.push_back(*m_sunDisc);
        if (chosen) {
            m_taken.push_back(*chosen);
            m_marks.push_back(Text(SkyRole::SunLabel, m_plot.strSunLabel, chosen->x, chosen->y, w));
        }
    }

    // Orbital longitudes: a tick across the arc each, and a label outside
    // the arc where it crowds no other. The arc bows upwards, so a label
    // beyond its tangent keeps clear of the line itself on the steep sides
    // too; one that would touch it all the same is left out.
    void PlaceLongitudes()
    {
        const SkyBox room = Room();
        for (const SkyMark& m : m_plot.longitudes) {
            const SkyPixel at = ToScreen(m.at);
            const SkyPixel toward = ToScreen(m.toward);
            double ax = toward.x - at.x;
            double ay = toward.y - at.y;
            const double length = std::hypot(ax, ay);
            if (length > 0.0) {
                ax /= length;
                ay /= length;
            } else {
                ax = 1.0;
                ay = 0.0;
            }
            double ox = ay;
            double oy = -ax;
            if (oy > 0.0) {
                ox = -ox;
                oy = -oy;
            }
            const double half = m_line * 0.25;
            Add({Kind::Line,
                 SkyRole::LongitudeTick,
                 {{at.x - ox * half, at.y - oy * half}, {at.x + ox * half, at.y + oy * half}},
                 0.0,
                 {},
                 {}});
            const double w = Measure(m.strLabel);
            const double reach = std::fabs(ox) * w / 2 + std::fabs(oy) * m_line / 2;
            const SkyPixel middle{at.x + ox * (m_line * 0.35 + reach),
                                  at.y + oy * (m_line * 0.35 + reach)};
            const SkyBox box{middle.x - w / 2, middle.y - m_line / 2, w, m_line};
            const SkyBox spaced{box.x - m_line * 0.3, box.y, box.w + m_line * 0.6, box.h};
            if (!Crowds(spaced) && Contains(room, box) && !NearArc(box, 0.5)) {
                m_taken.push_back(box);
                Add(Text(SkyRole::LongitudeLabel, m.strLabel, box.x, box.y, w));
            }
        }
    }

    const SkyPlotReport& m_plot;
    double m_width;
    double m_height;
    double m_line;
    const SkyTextMeasure& m_measure;
    SkyPlotLayout m_layout;
    SkyBox m_area;
    std::vector<std::string> m_caption;
    std::vector<SkyPrimitive> m_labels; ///< the scale's and the caption
    std::vector<SkyPixel> m_arc;
    std::vector<SkyBox> m_taken;       ///< the marks and their names, as placed
    std::optional<SkyBox> m_sunDisc;   ///< the Sun now, when within the scale
    std::vector<SkyPrimitive> m_marks; ///< painted last, over the lines
};

} // namespace

bool SkyBoxesOverlap(const SkyBox& a, const SkyBox& b)
{
    // Boxes that share an edge, or less than a hundredth of a pixel, do
    // not overlap: placed side by side, they are both readable.
    constexpr double touch = 0.01;
    return a.x + touch < b.x + b.w && b.x + touch < a.x + a.w && a.y + touch < b.y + b.h &&
           b.y + touch < a.y + a.h;
}

bool SkySegmentNearBox(SkyPixel a, SkyPixel b, const SkyBox& box, double margin)
{
    return ClipSegment(a, b, Grown(box, margin)).has_value();
}

SkyPlotLayout LayOutSkyPlot(const SkyPlotReport& plot, double width, double height,
                            double lineHeight, const SkyTextMeasure& measure)
{
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(lineHeight)) {
        SkyPlotLayout empty;
        return empty;
    }
    return Builder(plot, std::max(0.0, width), std::max(0.0, height), lineHeight, measure).Build();
}

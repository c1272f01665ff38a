// The sky plot's layout in pixels, with a fixed measure of text: what both
// painters rely on, at sites where the arc is steep, flat, overhead and
// barely above the horizon, in boxes from a desktop's wide strip to a
// phone's narrow one.
#include "ui/model/SkyPlotLayout.h"

#include "engine/Sun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kLine = 15.0;

// Every character 0.6 of a line wide, the degree sign one character.
double FakeWidth(const std::string& text)
{
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return 0.6 * kLine * static_cast<double>(characters);
}

PointingReportInput Site(double lat, double lon, std::vector<double> satellites)
{
    PointingReportInput in;
    in.dSiteLatitudeDeg = lat;
    in.dSiteLongitudeDeg = lon;
    in.satelliteLongitudesDeg = std::move(satellites);
    in.bSkyPlot = true;
    return in;
}

std::int64_t Utc(int year, int month, int day, int hour)
{
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600;
}

SkyPlotReport PlotOf(const PointingReportInput& in)
{
    const PointingReport report = MakePointingReport(in);
    EXPECT_TRUE(report.skyPlot.has_value());
    return report.skyPlot ? *report.skyPlot : SkyPlotReport{};
}

bool Inside(const SkyPlotLayout& layout, double x, double y)
{
    return x >= -1e-9 && y >= -1e-9 && x <= layout.width + 1e-9 && y <= layout.height + 1e-9;
}

std::vector<const SkyPrimitive*> Items(const SkyPlotLayout& layout, SkyRole role)
{
    std::vector<const SkyPrimitive*> items;
    for (const SkyPrimitive& item : layout.items)
        if (item.role == role)
            items.push_back(&item);
    return items;
}

std::string Describe(const SkyPrimitive& item)
{
    return "\"" + item.text + "\" at " + std::to_string(item.box.x) + ", " +
           std::to_string(item.box.y) + " (" + std::to_string(item.box.w) + " wide)";
}

struct SiteCase {
    const char* name;
    PointingReportInput in;
};

std::vector<SiteCase> Sites()
{
    PointingReportInput withSun = Site(40.0, -90.0, {-101.0, -72.0});
    withSun.dSat3LongitudeDeg = -87.0;
    withSun.nNowUtcSeconds = Utc(2026, 6, 21, 18);
    withSun.nLocalOffsetSeconds = -5 * 3600;
    PointingReportInput midnightSun = Site(71.0, 25.0, {5.0, 40.0});
    midnightSun.nNowUtcSeconds = Utc(2026, 6, 21, 22);
    midnightSun.nLocalOffsetSeconds = 3 * 3600;
    PointingReportInput farNorthSummer = Site(81.0, 0.0, {-3.0, 4.0});
    farNorthSummer.nNowUtcSeconds = Utc(2026, 6, 21, 12);
    return {
        {"the first worked case, with the Sun at 13:00", withSun},
        {"south of the equator, east", Site(-33.865, 151.21, {156.0, 166.0})},
        {"on the equator under satellite 1", Site(0.0, 0.0, {0.0, 20.0})},
        {"on the equator, satellite 1 overhead and a third beside it",
         [] {
             PointingReportInput in = Site(0.0, 103.8, {103.8, 120.0});
             in.dSat3LongitudeDeg = 110.0;
             return in;
         }()},
        {"just north of the equator", Site(0.5, 10.0, {0.0, 20.0})},
        {"far north in the midnight Sun", midnightSun},
        {"81 N, the arc a third of a degree high", Site(81.0, 0.0, {-3.0, 4.0})},
        {"81 N in summer, the Sun far above the arc", farNorthSummer},
        {"two satellites a degree apart", Site(40.0, -90.0, {-100.0, -101.0})},
    };
}

// A desktop's strip, a window made smaller, a phone's box and a narrow one.
const struct {
    double width, height;
} kBoxes[] = {{800.0, 163.0}, {560.0, 150.0}, {340.0, 220.0}, {250.0, 170.0}};

// What the layout promises, in every box, at every site.
TEST(SkyPlotLayoutTest, EverythingStaysInTheBoxAndNoLabelsOverlap)
{
    for (const SiteCase& site : Sites()) {
        SCOPED_TRACE(site.name);
        const SkyPlotReport plot = PlotOf(site.in);
        ASSERT_FALSE(plot.arc.empty());
        for (const auto& size : kBoxes) {
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
            const SkyPlotLayout layout =
                LayOutSkyPlot(plot, size.width, size.height, kLine, FakeWidth);
            ASSERT_FALSE(layout.items.empty());
            EXPECT_EQ(layout.items.front().role, SkyRole::Frame);
            std::vector<const SkyPrimitive*> texts;
            for (const SkyPrimitive& item : layout.items) {
                for (const SkyPixel& pt : item.points)
                    EXPECT_TRUE(Inside(layout, pt.x - item.radius, pt.y - item.radius) &&
                                Inside(layout, pt.x + item.radius, pt.y + item.radius))
                        << static_cast<int>(item.role) << " at " << pt.x << ", " << pt.y;
                if (item.kind == SkyPrimitive::Kind::Text) {
                    EXPECT_TRUE(Inside(layout, item.box.x, item.box.y) &&
                                Inside(layout, item.box.x + item.box.w, item.box.y + item.box.h))
                        << Describe(item);
                    EXPECT_DOUBLE_EQ(item.box.w, FakeWidth(item.text)) << Describe(item);
                    texts.push_back(&item);
                }
            }
            for (std::size_t i = 0; i < texts.size(); ++i)
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(SkyBoxesOverlap(texts[i]->box, texts[j]->box))
                        << Describe(*texts[i]) << " and " << Describe(*texts[j]);
        }
    }
}

// Each satellite's number is there once, its own, clear of the arc's line
// (and so of the longitudes' ticks across it) and of every satellite's
// disc: the equator's arc climbs straight up to the zenith and runs flat
// across it, where a number over the dot would sit on the line.
TEST(SkyPlotLayoutTest, EverySatellitesNumberIsThereAndClearOfTheArc)
{
    for (const SiteCase& site : Sites()) {
        SCOPED_TRACE(site.name);
        const SkyPlotReport plot = PlotOf(site.in);
        for (const auto& size : kBoxes) {
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
            const SkyPlotLayout layout =
                LayOutSkyPlot(plot, size.width, size.height, kLine, FakeWidth);
            const auto discs = Items(layout, SkyRole::SatelliteDisc);
            const auto numbers = Items(layout, SkyRole::SatelliteLabel);
            ASSERT_EQ(discs.size(), plot.satellites.size());
            ASSERT_EQ(numbers.size(), plot.satellites.size());
            const auto arcs = Items(layout, SkyRole::Arc);
            ASSERT_EQ(arcs.size(), 1u);
            const std::vector<SkyPixel>& arc = arcs.front()->points;
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                const SkyPrimitive& number = *numbers[i];
                EXPECT_EQ(number.text, plot.satellites[i].strLabel);
                for (std::size_t k = 1; k < arc.size(); ++k)
                    ASSERT_FALSE(SkySegmentNearBox(arc[k - 1], arc[k], number.box, 0.25 * kLine))
                        << Describe(number) << " on the arc near " << arc[k].x << ", " << arc[k].y;
                for (const SkyPrimitive* disc : discs) {
                    const SkyPixel c = disc->points.front();
                    const SkyBox discBox{c.x - disc->radius, c.y - disc->radius, 2 * disc->radius,
                                         2 * disc->radius};
                    EXPECT_FALSE(SkyBoxesOverlap(discBox, number.box)) << Describe(number);
                }
            }
            // Each number beside its own disc, not across the plot.
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                const SkyPixel c = discs[i]->points.front();
                const SkyBox& b = numbers[i]->box;
                const double dx = std::max({b.x - c.x, c.x - (b.x + b.w), 0.0});
                const double dy = std::max({b.y - c.y, c.y - (b.y + b.h), 0.0});
                EXPECT_LT(std::hypot(dx, dy), 4.0 * kLine) << Describe(*numbers[i]);
            }
        }
    }
}

// At 81 N the arc is a third of a degree high: the scale fits it, with
// ticks a fraction of a degree apart, so that the satellites stand well
// clear of the horizon line rather than on it; and the summer Sun, far
// higher, lifts the scale no further than twice the arc's height, its path
// cut off at the top.
TEST(SkyPlotLayoutTest, TheElevationScaleFitsALowArc)
{
    const struct {
        const char* name;
        PointingReportInput in;
    } rows[] = {
        {"without the Sun", Site(81.0, 0.0, {-3.0, 4.0})},
        {"in summer",
         [] {
             PointingReportInput in = Site(81.0, 0.0, {-3.0, 4.0});
             in.nNowUtcSeconds = Utc(2026, 6, 21, 12);
             return in;
         }()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const SkyPlotReport plot = PlotOf(row.in);
        double arcTop = 0.0;
        for (const SkyPoint& pt : plot.arc)
            arcTop = std::max(arcTop, pt.dElevationDeg);
        ASSERT_GT(arcTop, 0.2);
        ASSERT_LT(arcTop, 0.5);
        EXPECT_GT(plot.dTopDeg, arcTop);
        EXPECT_LE(plot.dTopDeg, 4.0 * arcTop);
        ASSERT_GE(plot.elevationTicks.size(), 3u);
        EXPECT_EQ(plot.elevationTicks.front().strLabel, "0\xC2\xB0");
        EXPECT_EQ(plot.elevationTicks[1].strLabel.find("0."), 0u)
            << plot.elevationTicks[1].strLabel;
        for (std::size_t i = 1; i < plot.elevationTicks.size(); ++i)
            EXPECT_NE(plot.elevationTicks[i].strLabel, plot.elevationTicks[i - 1].strLabel);

        const SkyPlotLayout layout = LayOutSkyPlot(plot, 800.0, 163.0, kLine, FakeWidth);
        const auto horizon = Items(layout, SkyRole::Horizon);
        ASSERT_EQ(horizon.size(), 1u);
        const double horizonY = horizon.front()->points.front().y;
        for (const SkyPrimitive* disc : Items(layout, SkyRole::SatelliteDisc))
            EXPECT_GT(horizonY - disc->points.front().y, 2.0 * kLine)
                << "a satellite at y " << disc->points.front().y << ", the horizon at " << horizonY;
        // The elevation labels one under another, none dropped in a box of
        // this height.
        EXPECT_EQ(Items(layout, SkyRole::ElevationLabel).size(), plot.elevationTicks.size());
    }
}

// Ten degrees a tick wherever the arc climbs ten degrees, as before: on
// the equator up to the zenith, with room above it for a name.
TEST(SkyPlotLayoutTest, TheElevationScaleKeepsTenDegreesForAHighArc)
{
    const struct {
        double lat;
        double top;
        const char* lastTick;
    } rows[] = {{40.0, 50.0, "50\xC2\xB0"}, {0.0, 100.0, "90\xC2\xB0"}, {71.0, 20.0, "20\xC2\xB0"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lat);
        const SkyPlotReport plot = PlotOf(Site(row.lat, 10.0, {10.0}));
        EXPECT_EQ(plot.dTopDeg, row.top);
        ASSERT_FALSE(plot.elevationTicks.empty());
        EXPECT_EQ(plot.elevationTicks.back().strLabel, row.lastTick);
        EXPECT_EQ(plot.elevationTicks[1].dDeg, 10.0);
    }
}

// A box narrower than the caption takes it on more lines, each within the
// width; the plot's area makes room for them.
TEST(SkyPlotLayoutTest, TheCaptionWrapsToTheWidth)
{
    const SkyPlotReport plot = PlotOf(Site(40.0, -90.0, {-101.0, -72.0}));
    const double oneLine = FakeWidth(plot.strCaption);
    const struct {
        double width;
        bool wrapped;
    } rows[] = {{oneLine + 40.0, false}, {oneLine * 0.6, true}, {oneLine * 0.35, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        const SkyPlotLayout layout = LayOutSkyPlot(plot, row.width, 220.0, kLine, FakeWidth);
        const auto lines = Items(layout, SkyRole::Caption);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.size() > 1, row.wrapped);
        std::string joined;
        for (const SkyPrimitive* line : lines) {
            EXPECT_LE(line->box.w, row.width - 4.0) << Describe(*line);
            joined += (joined.empty() ? "" : " ") + line->text;
        }
        EXPECT_EQ(joined, plot.strCaption);
        // Under the azimuth labels, one under another.
        for (const SkyPrimitive* label : Items(layout, SkyRole::AzimuthLabel))
            EXPECT_GE(lines.front()->box.y, label->box.y + label->box.h - 1e-9);
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_GE(lines[i]->box.y, lines[i - 1]->box.y + kLine - 1e-9);
    }
}

// Azimuth labels that would touch are left out, never drawn over each
// other; in a wide box every one of them is kept.
TEST(SkyPlotLayoutTest, CrowdedAzimuthLabelsAreLeftOut)
{
    PointingReportInput in = Site(71.0, 25.0, {5.0, 40.0});
    in.nNowUtcSeconds = Utc(2026, 6, 21, 22);
    in.nLocalOffsetSeconds = 3 * 3600;
    const SkyPlotReport plot = PlotOf(in); // the Sun all round: 360 degrees across
    ASSERT_EQ(plot.dRightDeg - plot.dLeftDeg, 360.0);
    EXPECT_EQ(
        Items(LayOutSkyPlot(plot, 1200.0, 163.0, kLine, FakeWidth), SkyRole::AzimuthLabel).size(),
        plot.azimuthTicks.size());
    const SkyPlotLayout narrow = LayOutSkyPlot(plot, 250.0, 170.0, kLine, FakeWidth);
    const auto kept = Items(narrow, SkyRole::AzimuthLabel);
    EXPECT_LT(kept.size(), plot.azimuthTicks.size());
    EXPECT_GE(kept.size(), 3u);
    // Every azimuth line is drawn all the same.
    EXPECT_EQ(Items(narrow, SkyRole::AzimuthGrid).size(), plot.azimuthTicks.size());
}

// No arc: the empty plot's words, wrapped and centred; no box to draw in:
// the frame alone. Neither fails.
TEST(SkyPlotLayoutTest, AnEmptyPlotAndATinyBox)
{
    const SkyPlotReport none = PlotOf(Site(85.0, 0.0, {0.0}));
    ASSERT_TRUE(none.arc.empty());
    const SkyPlotLayout empty = LayOutSkyPlot(none, 200.0, 160.0, kLine, FakeWidth);
    const auto words = Items(empty, SkyRole::Empty);
    ASSERT_FALSE(words.empty());
    std::string joined;
    for (const SkyPrimitive* line : words) {
        EXPECT_TRUE(Inside(empty, line->box.x, line->box.y) &&
                    Inside(empty, line->box.x + line->box.w, line->box.y + line->box.h))
            << Describe(*line);
        joined += (joined.empty() ? "" : " ") + line->text;
    }
    EXPECT_EQ(joined, none.strEmpty);
    EXPECT_TRUE(Items(empty, SkyRole::Arc).empty());

    const SkyPlotReport plot = PlotOf(Site(40.0, -90.0, {-101.0, -72.0}));
    for (const auto& [width, height] : {std::pair{30.0, 20.0}, std::pair{0.0, 0.0},
                                        std::pair{-5.0, 100.0}, std::pair{std::nan(""), 100.0}}) {
        const SkyPlotLayout tiny = LayOutSkyPlot(plot, width, height, kLine, FakeWidth);
        EXPECT_LE(tiny.items.size(), 1u);
    }
    // A measure that gives nothing sensible, or none, leaves the labels
    // zero wide, and still there.
    for (const SkyTextMeasure& measure :
         {SkyTextMeasure([](const std::string&) { return std::nan(""); }), SkyTextMeasure()}) {
        const SkyPlotLayout unmeasured = LayOutSkyPlot(plot, 400.0, 160.0, kLine, measure);
        const auto numbers = Items(unmeasured, SkyRole::SatelliteLabel);
        EXPECT_EQ(numbers.size(), plot.satellites.size());
        for (const SkyPrimitive* number : numbers)
            EXPECT_EQ(number->box.w, 0.0);
    }
}

} // namespace

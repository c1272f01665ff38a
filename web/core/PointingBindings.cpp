// The pointing core's functions, which core.js calls: the Pointing window
// and the pointing report. Texts cross as UTF-16 code units, the way a page
// holds them; answers come back as JSON text.

#include "ui/model/PointingEntries.h"
#include "ui/model/PointingModel.h"
#include "ui/model/PointingReport.h"
#include "ui/model/SkyPlotLayout.h"
#include "web/core/FormBindings.h"
#include "web/core/OutcomeJson.h"
#include "web/core/ReportJson.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

// The page's measure of a text's width in its font, which core.js sets on
// the module for the length of one layout.
EM_JS(double, ostraven_measure_text, (const char* text, std::int32_t length), {
    const measure = Module["ostravenMeasureText"];
    return measure ? Number(measure(UTF8ToString(text, length))) : 0;
});

namespace {

// Where the module's file system holds the magnetic model, which the build
// embeds (web/core/CMakeLists.txt).
constexpr const char* kMagneticFolder = "/magnetic";

// A count that the page passed as a double: given when it is a whole
// number in the 32-bit range.
std::optional<std::int32_t> CountOf(double given, double count)
{
    if (given == 0.0 || !(std::fabs(count) <= 2147483647.0) || count != std::trunc(count))
        return std::nullopt;
    return static_cast<std::int32_t>(count);
}

// count texts of lengths[i] code units each, one after the other.
template <std::size_t N>
void ReadTexts(const char16_t* units, const std::int32_t* lengths, std::string* (&texts)[N])
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const auto length = static_cast<std::size_t>(lengths[i] > 0 ? lengths[i] : 0);
        *texts[i] = BoxTextFromUtf16(std::u16string_view(units + at, length));
        at += length;
    }
}

// The page's clock for the Sun section: clock holds, as doubles, the instant
// now (POSIX seconds, UTC), the local offset then (seconds east), the
// offset before the first change of the clocks the page found around now,
// and each change as a pair: its instant and the offset from then on. A
// shadow time after a change is then shown in the local time it falls in.
PointingClock ReadClock(const double* clock, std::int32_t count)
{
    PointingClock read;
    if (count < 3 || (count - 3) % 2 != 0)
        return read;
    const auto seconds = [](double value) {
        return std::isfinite(value) && std::fabs(value) < 1e15
                   ? static_cast<std::int64_t>(std::floor(value))
                   : std::int64_t{0};
    };
    const auto offset = [](double value) {
        // A day either way at most: no clock is further from UTC.
        return std::isfinite(value) && std::fabs(value) <= 86400.0 ? static_cast<int>(value) : 0;
    };
    read.nNowUtcSeconds = seconds(clock[0]);
    std::vector<std::pair<std::int64_t, int>> changes;
    changes.emplace_back(std::numeric_limits<std::int64_t>::min(),
                         count == 3 ? offset(clock[1]) : offset(clock[2]));
    for (std::int32_t i = 3; i + 1 < count; i += 2)
        changes.emplace_back(seconds(clock[i]), offset(clock[i + 1]));
    std::sort(changes.begin() + 1, changes.end());
    const int now = offset(clock[1]);
    const std::int64_t nowSeconds = *read.nNowUtcSeconds;
    read.localOffsetAt = [changes = std::move(changes), now, nowSeconds](std::int64_t utcSeconds) {
        // The page's own offset now holds at the instant now, whatever the
        // changes say.
        if (utcSeconds == nowSeconds)
            return now;
        int at = changes.front().second;
        for (const auto& [from, offsetThen] : changes) {
            if (from <= utcSeconds)
                at = offsetThen;
        }
        return at;
    };
    return read;
}

// The sky plot again, as core.js sends it back from the report's JSON: the
// doubles one after the other, and the texts as UTF-8, each of its length.
class PlotReader {
  public:
    PlotReader(const double* numbers, std::int32_t count, const char* texts,
               const std::int32_t* lengths, std::int32_t textCount)
        : m_numbers(numbers), m_count(count), m_texts(texts), m_lengths(lengths),
          m_textCount(textCount)
    {
    }

    bool bad = false;

    double Number()
    {
        if (m_at >= m_count) {
            bad = true;
            return 0.0;
        }
        return m_numbers[m_at++];
    }
    // A count of what follows, each taking `each` doubles at least.
    std::size_t Count(std::int32_t each)
    {
        const double n = Number();
        if (!(n >= 0.0) || n > static_cast<double>(m_count - m_at) / std::max(each, 1) ||
            n != std::floor(n)) {
            bad = true;
            return 0;
        }
        return static_cast<std::size_t>(n);
    }
    SkyPoint Point()
    {
        const double across = Number();
        return {across, Number()};
    }
    std::string Text()
    {
        if (m_text >= m_textCount || m_lengths[m_text] < 0) {
            bad = true;
            return {};
        }
        std::string text(m_texts + m_textAt, static_cast<std::size_t>(m_lengths[m_text]));
        m_textAt += static_cast<std::size_t>(m_lengths[m_text++]);
        return text;
    }

  private:
    const double* m_numbers;
    std::int32_t m_count;
    const char* m_texts;
    const std::int32_t* m_lengths;
    std::int32_t m_textCount;
    std::int32_t m_at = 0;
    std::int32_t m_text = 0;
    std::size_t m_textAt = 0;
};

std::string Refused(const FormRefusal& refusal)
{
    return "{\"kind\":\"refused\",\"controlId\":" + std::to_string(refusal.controlId) +
           ",\"message\":" + JsonUtf8String(refusal.message) + "}";
}

} // namespace

extern "C" {

/// The pointing report for figures already read. in holds, as doubles: the
/// site's latitude, longitude and height (metres above the WGS 84
/// ellipsoid); the model's year, month and day; whether the counts at
/// satellites 1 and 2 are given, and they; whether a third satellite is
/// given, its longitude, whether its count is given, and it; whether to
/// work out the sky plot; then how many satellites, and their longitudes
/// (the first two are satellites 1 and 2). Returns the report as JSON.
EMSCRIPTEN_KEEPALIVE const char* ostraven_pointing_report(const double* in, std::int32_t count)
{
    constexpr std::int32_t kHead = 14;
    if (count < kHead + 1 || count - kHead - 1 != static_cast<std::int32_t>(in[kHead])) {
        BindingAnswer() = "{\"error\":\"bad input\"}";
        return BindingAnswer().c_str();
    }
    PointingReportInput report;
    report.dSiteLatitudeDeg = in[0];
    report.dSiteLongitudeDeg = in[1];
    report.dSiteHeightM = in[2];
    report.nYear = static_cast<int>(in[3]);
    report.nMonth = static_cast<int>(in[4]);
    report.nDay = static_cast<int>(in[5]);
    report.nSat1Count = CountOf(in[6], in[7]);
    report.nSat2Count = CountOf(in[6], in[8]);
    if (in[9] != 0.0) {
        report.dSat3LongitudeDeg = in[10];
        report.nSat3Count = CountOf(in[11], in[12]);
    }
    report.bSkyPlot = in[13] != 0.0;
    report.satelliteLongitudesDeg.assign(in + kHead + 1, in + count);
    report.magneticModelFolder = kMagneticFolder;
    BindingAnswer() = PointingReportJson(MakePointingReport(report));
    return BindingAnswer().c_str();
}

/// The Pointing window as it opens: {"boxIds": [...], "groupId": id,
/// "heightId": id, "skyPlotId": id, "column": [section, ...], "texts":
/// {id: text}, "choices": {firstButtonId: choice}}; boxIds in the order the
/// window reads its boxes, as ostraven_pointing takes them; column the
/// window in one column on a phone (PointingColumn), each section
/// {titleGroupOf, titleHeadingOf, kind, bare, rows: [{controls, labelOf,
/// wraps, wide, compassTurn, extras, noteBelow}]}.
EMSCRIPTEN_KEEPALIVE const char* ostraven_pointing_initial()
{
    const PointingEntries e = InitialPointingEntries();
    std::string ids;
    std::string texts;
    for (const int id : PointingBoxIds()) {
        const std::string key = std::to_string(id);
        ids += (ids.empty() ? "" : ",") + key;
        texts += (texts.empty() ? "\"" : ",\"") + key + "\":" + JsonString(e.Text(id));
    }
    const std::string group = std::to_string(PointingGroupId());
    const auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    std::string column;
    for (const ColumnSection& section : PointingColumn()) {
        std::string rows;
        for (const ColumnRow& row : section.rows) {
            std::string controls;
            for (const int id : row.controls)
                controls += (controls.empty() ? "" : ",") + std::to_string(id);
            rows += std::string(rows.empty() ? "" : ",") + "{\"controls\":[" + controls +
                    "],\"labelOf\":" + std::to_string(row.labelOf) +
                    ",\"wraps\":" + flag(row.wraps) + ",\"wide\":" + flag(row.wide) +
                    ",\"compassTurn\":" + std::to_string(row.compassTurn) +
                    ",\"extras\":" + flag(row.extras) +
                    ",\"noteBelow\":" + std::to_string(row.noteBelow) + "}";
        }
        column += std::string(column.empty() ? "" : ",") +
                  "{\"titleGroupOf\":" + std::to_string(section.titleGroupOf) +
                  ",\"titleHeadingOf\":" + std::to_string(section.titleHeadingOf) +
                  ",\"kind\":" + JsonString(section.kind) + ",\"bare\":" + flag(section.bare) +
                  ",\"rows\":[" + rows + "]}";
    }
    BindingAnswer() = "{\"boxIds\":[" + ids + "],\"groupId\":" + group +
                      ",\"heightId\":" + std::to_string(kPointingHeightBox) +
                      ",\"skyPlotId\":" + std::to_string(PointingSkyPlotId()) + ",\"column\":[" +
                      column + "],\"texts\":{" + texts + "},\"choices\":{\"" + group +
                      "\":" + std::to_string(e.sat3Side) + "}}";
    return BindingAnswer().c_str();
}

/// The Pointing window: the form's boxes and pairs as for ostraven_calculate,
/// then, when window is not 0, the window's boxes (in the order of
/// ostraven_pointing_initial's boxIds) as texts of windowLengths[i] code
/// units and satellite 3's pair; and the model's date. Returns the first
/// refusal ({"kind": "refused", "controlId", "message"}; a form box when the
/// form refuses) or {"kind": "report", "report": {...}, "shown": [{"id",
/// "text", "name", "description"}, ...]}: the report, and what the window
/// shows of it, control by control. clockCount doubles at clock give the
/// time now for the Sun section (ReadClock); with none the report has no
/// Sun.
EMSCRIPTEN_KEEPALIVE const char*
ostraven_pointing(const char16_t* formUnits, const std::int32_t* formLengths,
                  const std::int32_t* formChoices, std::int32_t window, const char16_t* windowUnits,
                  const std::int32_t* windowLengths, std::int32_t sat3Side, std::int32_t year,
                  std::int32_t month, std::int32_t day, const double* clock,
                  std::int32_t clockCount)
{
    PointingOpening opening =
        OpenPointingFromForm(ReadFormTexts(formUnits, formLengths, formChoices));
    if (opening.refusal.controlId != 0) {
        BindingAnswer() = Refused(opening.refusal);
        return BindingAnswer().c_str();
    }
    PointingValues& values = opening.values;
    if (window != 0) {
        PointingEntries entries;
        std::string* texts[std::tuple_size_v<decltype(entries.texts)>];
        for (std::size_t i = 0; i < entries.texts.size(); ++i)
            texts[i] = &entries.texts[i];
        ReadTexts(windowUnits, windowLengths, texts);
        entries.sat3Side = sat3Side == 0 || sat3Side == 1 ? sat3Side : -1;
        const FormRefusal refusal = ReadPointingEntries(entries, values);
        if (refusal.controlId != 0) {
            BindingAnswer() = Refused(refusal);
            return BindingAnswer().c_str();
        }
    }
    values.m_nModelYear = year;
    values.m_nModelMonth = month;
    values.m_nModelDay = day;
    const PointingShown shown = ShowPointing(values, kMagneticFolder, ReadClock(clock, clockCount));
    std::string list;
    for (const ShownText& c : shown.shown) {
        list += list.empty() ? "{" : ",{";
        list += "\"id\":" + std::to_string(c.controlId) + ",\"text\":" + JsonUtf8String(c.text) +
                ",\"name\":" + JsonUtf8String(c.name) +
                ",\"description\":" + JsonUtf8String(c.description) + "}";
    }
    BindingAnswer() = "{\"kind\":\"report\",\"report\":" + PointingReportJson(shown.report) +
                      ",\"shown\":[" + list + "]}";
    return BindingAnswer().c_str();
}

/// The sky plot laid out in a box, for the page to paint. numbers holds,
/// as doubles: the box's width and height and the line's height, in CSS
/// pixels; the plot's leftDeg, rightDeg and topDeg; the arc's count and
/// its points (across, elevation); the longitudes' count and each one's
/// point and the point toward which it turns; the satellites' count and
/// their points; the elevation ticks' count and their degrees, the azimuth
/// ticks' likewise; the Sun's path's count of pieces, and each piece's
/// count and points; whether the Sun now is given, and its point when it
/// is. texts holds, as UTF-8 of lengths[i] bytes each: the caption, the
/// empty plot's text, the Sun's label, then the longitudes', the
/// satellites', the elevation ticks' and the azimuth ticks' labels. Texts
/// are measured by Module.ostravenMeasureText. Returns the layout as JSON.
EMSCRIPTEN_KEEPALIVE const char* ostraven_sky_plot_layout(const double* numbers, std::int32_t count,
                                                          const char* texts,
                                                          const std::int32_t* lengths,
                                                          std::int32_t textCount)
{
    PlotReader r(numbers, count, texts, lengths, textCount);
    SkyPlotReport plot;
    const double width = r.Number();
    const double height = r.Number();
    const double line = r.Number();
    plot.dLeftDeg = r.Number();
    plot.dRightDeg = r.Number();
    plot.dTopDeg = r.Number();
    plot.arc.resize(r.Count(2));
    for (SkyPoint& pt : plot.arc)
        pt = r.Point();
    plot.longitudes.resize(r.Count(4));
    for (SkyMark& m : plot.longitudes) {
        m.at = r.Point();
        m.toward = r.Point();
    }
    plot.satellites.resize(r.Count(2));
    for (SkyMark& m : plot.satellites)
        m.at = r.Point();
    plot.elevationTicks.resize(r.Count(1));
    for (SkyTick& tick : plot.elevationTicks)
        tick.dDeg = r.Number();
    plot.azimuthTicks.resize(r.Count(1));
    for (SkyTick& tick : plot.azimuthTicks)
        tick.dDeg = r.Number();
    plot.sunPath.resize(r.Count(1));
    for (std::vector<SkyPoint>& piece : plot.sunPath) {
        piece.resize(r.Count(2));
        for (SkyPoint& pt : piece)
            pt = r.Point();
    }
    if (r.Number() != 0.0)
        plot.sunNow = r.Point();
    plot.strCaption = r.Text();
    plot.strEmpty = r.Text();
    plot.strSunLabel = r.Text();
    for (SkyMark& m : plot.longitudes)
        m.strLabel = r.Text();
    for (SkyMark& m : plot.satellites)
        m.strLabel = r.Text();
    for (SkyTick& tick : plot.elevationTicks)
        tick.strLabel = r.Text();
    for (SkyTick& tick : plot.azimuthTicks)
        tick.strLabel = r.Text();
    if (r.bad) {
        BindingAnswer() = "{\"error\":\"bad input\"}";
        return BindingAnswer().c_str();
    }
    BindingAnswer() =
        SkyPlotLayoutJson(LayOutSkyPlot(plot, width, height, line, [](const std::string& text) {
            return ostraven_measure_text(text.data(), static_cast<std::int32_t>(text.size()));
        }));
    return BindingAnswer().c_str();
}
}

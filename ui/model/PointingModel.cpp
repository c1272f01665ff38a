/*
 * Turns a computed pointing report into the texts the window shows, each paired with a name for
 * screen readers, and lays out the window's single-column arrangement. ShowPointing runs the whole
 * path: MakePointingInput, then MakePointingReport, then ShowPointingReport, returning the report
 * together with its shown texts. Each shown entry carries a control number, its text and its name;
 * for the sky plot it also carries a description in place of a text. The column is built once, on
 * first use, and is shared after that.
 */
#include "ui/model/PointingModel.h"

#include "platform/Win.h"
#include "ui/model/Messages.h"
#include "ui/model/ResourceIds.h"

#include <algorithm>

namespace {

// A label's text on one line, after its name: a screen reader says both.
// A sentence broken to fit its box goes on after a space; a box of items a
// line each (the shadow times) reads them apart, after a semicolon.
std::string NamedText(const char* name, const std::string& text, bool itemsByLine = false)
{
    // An empty label is named by its name alone, without the filler message.
    if (text.empty())
        return name;
    std::string line;
    for (const char c : text)
        line += c != '\n' ? std::string(1, c) : itemsByLine ? std::string("; ") : std::string(" ");
    return FillMessage(kNameWithText, name, line);
}

} // namespace

ShownTexts ShowPointingReport(const PointingReport& report)
{
    ShownTexts shown;
    // box gives a value box a fixed name, while label folds the label's own text into its name
    // through NamedText, so a reader hears both.
    const auto box = [&](int id, const std::string& text, std::string name) {
        shown.push_back({id, text, std::move(name), {}});
    };
    const auto label = [&](int id, const std::string& text, const char* name) {
        shown.push_back({id, text, NamedText(name, text), {}});
    };

    box(IDC_PT_DECLINATION, report.magnetic.declination.strText, kNameDeclination);
    // A satellite past what the report holds stays null; the third comes from report.third, not
    // from satellites[2].
    const SatelliteReport* sats[] = {
        report.satellites.size() > 0 ? &report.satellites[0] : nullptr,
        report.satellites.size() > 1 ? &report.satellites[1] : nullptr,
        report.third ? &*report.third : nullptr,
    };
    static constexpr struct {
        int row;
        const char* name;
    } kRows[] = {
        {kPtLongitude, kNameSatLongitude},
        {kPtTrueAzimuth, kNameSatTrueAzimuth},
        {kPtMagneticAzimuth, kNameSatMagneticAzimuth},
        {kPtElevation, kNameSatElevation},
        {kPtSkew, kNameSatSkew},
        {kPtRange, kNameSatRange},
        {kPtHorizon, kNameSatHorizon},
    };
    // Every row of all three satellite columns gets an entry, with an empty text where the
    // satellite is missing, so each box is given a text.
    for (int i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        for (const auto& row : kRows) {
            std::string text;
            if (const SatelliteReport* s = sats[i]) {
                switch (row.row) {
                case kPtLongitude:
                    text = s->longitude.strText;
                    break;
                case kPtTrueAzimuth:
                    text = s->trueAzimuth.strText;
                    break;
                case kPtMagneticAzimuth:
                    text = s->magneticAzimuth.strText;
                    break;
                case kPtElevation:
                    text = s->elevation.strText;
                    break;
                case kPtSkew:
                    text = s->skew.strText;
                    break;
                case kPtRange:
                    text = s->range.strText;
                    break;
                // The horizon row, and any row not named above, shows the horizon text.
                default:
                    text = s->strHorizon;
                    break;
                }
            }
            // The row's name is filled with the satellite's number, 1 to 3.
            box(PointingValueId(i, row.row), text, FillMessage(row.name, number));
        }
    }

    // The pair and check entries are added only when the report has them, unlike the satellite
    // boxes.
    if (report.pair) {
        box(IDC_PT_SEPARATION, report.pair->separation.strText, kNameSeparation);
        label(IDC_PT_SEPARATION_HINT, report.pair->strVerdict, kNamePairVerdict);
    }
    if (report.check) {
        box(IDC_PT_PREDICTED, report.check->predictedCount.strText, kNamePredicted);
        box(IDC_PT_DIFFERENCE, report.check->strDifference, kNameDifference);
        label(IDC_PT_CHECK_TEXT, report.check->strVerdict, kNameCheckVerdict);
    }
    // The plot has no text; its description goes in the fourth field instead.
    if (report.skyPlot)
        shown.push_back({IDC_PT_SKY_PLOT, {}, kNameSkyPlot, report.skyPlot->strDescription});

    if (report.sun) {
        const SunReport& sun = *report.sun;
        box(IDC_PT_SUN_NOW, sun.strNow, kNameSunNow);
        box(IDC_PT_SUN_AZIMUTH, sun.azimuth.strText, kNameSunAzimuth);
        box(IDC_PT_SUN_ELEVATION, sun.elevation.strText, kNameSunElevation);
        // The heading names itself.
        shown.push_back({IDC_PT_SUN_TIMES_HEADING,
                         sun.strTimesHeading,
                         sun.strTimesHeading.empty() ? kNameSunTimesHeading : sun.strTimesHeading,
                         {}});
        for (int i = 0; i < 3; ++i) {
            // A satellite past what the Sun section holds gets an empty text, so all three time
            // boxes are listed.
            const std::string text = i < static_cast<int>(sun.satellites.size())
                                         ? sun.satellites[static_cast<std::size_t>(i)].strText
                                         : std::string();
            const std::string name = FillMessage(kNameSunTimes, std::to_string(i + 1));
            // itemsByLine is set because each time is on its own line and should be read apart,
            // after a semicolon.
            shown.push_back({SunTimesId(i), text, NamedText(name.c_str(), text, true), {}});
        }
    }
    return shown;
}

PointingShown ShowPointing(const PointingValues& values,
                           const std::filesystem::path& magneticModelFolder,
                           const PointingClock& clock)
{
    PointingShown result;
    result.report = MakePointingReport(MakePointingInput(values, magneticModelFolder, clock));
    result.shown = ShowPointingReport(result.report);
    return result;
}

int PointingSkyPlotId()
{
    return IDC_PT_SKY_PLOT;
}

const std::vector<ColumnSection>& PointingColumn()
{
    // Built once, on first use; C++ runs a function-local static's initialization only once, even
    // across threads.
    static const std::vector<ColumnSection> column = [] {
        std::vector<ColumnSection> sections;
        // Height section: the height box, the declination, and a last row that holds no control.
        sections.push_back({kPointingHeightBox,
                            0,
                            {},
                            false,
                            {{{kPointingHeightBox}, kPointingHeightBox},
                             {{IDC_PT_DECLINATION}, IDC_PT_DECLINATION, true},
                             {{}, 0, false, false, 0, true}}});
        sections.push_back(
            {kPointingSat3DegreesBox,
             0,
             {},
             false,
             {{{kPointingSat3DegreesBox, kPointingSat3MinutesBox}, kPointingSat3DegreesBox},
              {{kPointingSat3Pair}},
              {{kPointingSat3CountBox}, kPointingSat3CountBox},
              {{IDC_PT_CALCULATE}, 0, false, true}}});
        // One section per satellite, with rows 0 to kPtValueRows - 1; only the magnetic azimuth
        // row carries the satellite's number, i + 1, in its fifth field, and every other row
        // carries 0.
        for (int i = 0; i < 3; ++i) {
            ColumnSection satellite{0, PointingValueId(i, 0), {}, false, {}};
            for (int row = 0; row < kPtValueRows; ++row) {
                const int id = PointingValueId(i, row);
                satellite.rows.push_back(
                    {{id}, id, false, false, row == kPtMagneticAzimuth ? i + 1 : 0});
            }
            sections.push_back(std::move(satellite));
        }
        // The pair and check rows are listed always, even though ShowPointingReport gives them
        // texts only when the report has them.
        sections.push_back({0,
                            0,
                            {},
                            false,
                            {{{IDC_PT_SEPARATION}, IDC_PT_SEPARATION},
                             {{IDC_PT_SEPARATION_HINT}},
                             {{IDC_PT_PREDICTED}, IDC_PT_PREDICTED},
                             {{IDC_PT_DIFFERENCE}, IDC_PT_DIFFERENCE},
                             {{IDC_PT_CHECK_TEXT}}}});
        ColumnSection sun{IDC_PT_SUN_NOW,
                          0,
                          "sun",
                          false,
                          {{{IDC_PT_SUN_NOW}, IDC_PT_SUN_NOW, true},
                           {{IDC_PT_SUN_AZIMUTH}, IDC_PT_SUN_AZIMUTH},
                           {{IDC_PT_SUN_ELEVATION}, IDC_PT_SUN_ELEVATION, true},
                           {{IDC_PT_SUN_TIMES_HEADING}}}};
        // The three Sun times rows; the last row's noteBelow is then set to its own box.
        for (int i = 0; i < 3; ++i)
            sun.rows.push_back({{SunTimesId(i)}, SunTimesId(i), true});
        sun.rows.back().noteBelow = SunTimesId(2);
        sections.push_back(std::move(sun));
        // Last section: the sky plot and the Cancel button.
        sections.push_back({0, 0, {}, true, {{{IDC_PT_SKY_PLOT}}, {{IDCANCEL}, 0, false, true}}});
        return sections;
    }();
    return column;
}

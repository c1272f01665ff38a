/*
 * Holds the multi-satellite fit window's model. The ids of its boxes and pairs are taken once from
 * the field list itself, and the boxes' texts are read and written through the shared box reader
 * and writer. Calculate gathers the rows whose degree box is not blank and hands them to the fit
 * report. A below-horizon or valueless result becomes a refusal aimed at a row; otherwise the
 * shown texts that FitShownEmpty lists are filled in. The one-column layout is built once, like
 * the ids.
 */
#include "ui/model/FitModel.h"

#include "platform/Win.h"

#include "ui/model/BoxTexts.h"
#include "ui/model/Messages.h"
#include "ui/model/PointingEntries.h"
#include "ui/model/PointingReport.h"
#include "ui/model/SignedAngle.h"
#include "ui/model/SolutionModel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Gathers the boxes and the pairs from the list, written as it is written.
struct IdCollector {
    // Box ids in first-visit order, which fixes where each box's text sits in FitEntries::texts.
    std::vector<int> boxIds;
    // The first button of each row's side pair, one entry per Radio call.
    std::vector<int> groupIds;

    bool Double(int id, double&, double, double) { return Box(id); }
    bool Int(int id, int&, int, int) { return Box(id); }
    bool Text(int id, std::string&) { return Box(id); }
    bool Radio(int id, int&)
    {
        groupIds.push_back(id);
        return true;
    }
    // Not reading, so the list visits every box of every row, not only the rows whose degrees are
    // given.
    bool Reading() const { return false; }
    // Keeps each id once, even when the list reaches a box through more than one call.
    bool Box(int id)
    {
        if (std::find(boxIds.begin(), boxIds.end(), id) == boxIds.end())
            boxIds.push_back(id);
        return true;
    }
};

// Built on first use by running the list over default values. With three boxes visited per row
// (degrees, minutes, count), row 1's count box lands at index 5.
const IdCollector& Collected()
{
    static const IdCollector collected = [] {
        IdCollector c;
        FitValues values;
        VisitFitFields(values, c);
        return c;
    }();
    return collected;
}

// Returns the position of id in ids. An id that is not there throws std::out_of_range with what as
// its text, so no other box's slot is used.
std::size_t IndexIn(const std::vector<int>& ids, int id, const char* what)
{
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at == ids.end())
        throw std::out_of_range(what);
    return static_cast<std::size_t>(at - ids.begin());
}

std::string Number(int satellite)
{
    return std::to_string(satellite);
}

// Every refusal of Calculate points at a row's degree box.
FormRefusal Refusal(int row, std::string message)
{
    return {FitRowId(row, kFitLonDeg), std::move(message)};
}

// The sentence beside the three integers: the fit's verdict where it has
// one, else that every reading is on the line, or that two cannot show it.
// The reading named is by its row, as the window numbers its satellites.
std::string Verdict(const FitReport& report, const std::vector<int>& rows)
{
    const AzimuthFitResult& r = report.result;
    // nWorst counts from 1 over the readings, which follow the rows read in order; the bounds
    // check keeps it inside rows. With rows {0, 3, 4} and nWorst 2, worst is 1, and the message
    // names satellite 4.
    if (r.nStatus == AzimuthFitStatus::PoorFit && r.nWorst >= 1 &&
        static_cast<std::size_t>(r.nWorst) <= rows.size()) {
        const auto worst = static_cast<std::size_t>(r.nWorst - 1);
        const AzimuthFitReading& reading = r.readings.at(worst);
        // The distance from the others is shown unsigned with two decimals, and as 0.00 when the
        // reading has none.
        return FillMessage(
            kMsgFitPoorReading, Number(rows[worst] + 1),
            FormatFixedText(std::fabs(reading.dOthersDifferenceDegrees.value_or(0.0)), 2));
    }
    if (!report.strMessage.empty())
        return report.strMessage;
    return rows.size() < 3 ? kMsgFitTwoOnly : kMsgFitAllOnLine;
}

} // namespace

const std::vector<int>& FitBoxIds()
{
    return Collected().boxIds;
}

const std::vector<int>& FitGroupIds()
{
    return Collected().groupIds;
}

// Both Text overloads find the slot by the box's place in FitBoxIds; Choice does the same through
// FitGroupIds. An id that is not listed throws.
std::string& FitEntries::Text(int boxId)
{
    return texts.at(IndexIn(FitBoxIds(), boxId, "not a box of the fit window"));
}
const std::string& FitEntries::Text(int boxId) const
{
    return texts.at(IndexIn(FitBoxIds(), boxId, "not a box of the fit window"));
}
int& FitEntries::Choice(int firstButtonId)
{
    return sides.at(IndexIn(FitGroupIds(), firstButtonId, "not a pair of the fit window"));
}
int FitEntries::Choice(int firstButtonId) const
{
    return sides.at(IndexIn(FitGroupIds(), firstButtonId, "not a pair of the fit window"));
}

FitEntries WriteFitEntries(const FitValues& values)
{
    FitEntries entries;
    // A copy, because the list takes its values by non-const reference even when it only writes.
    FitValues shown = values;
    BoxTextWriter<FitEntries> writer{entries};
    VisitFitFields(shown, writer);
    return entries;
}

FormRefusal ReadFitEntries(const FitEntries& entries, FitValues& values)
{
    FormRefusal refusal;
    // The reader stops the list at the first refusal and stores it; when every box reads, refusal
    // keeps controlId 0.
    BoxTextReader<FitEntries> reader(entries, refusal);
    VisitFitFields(values, reader);
    return refusal;
}

FormRefusal OpenFit(const FormValues& form, bool countsRead, FitValues& values)
{
    // The Pointing window's opening is the one reading of the form for a
    // window that takes its site.
    PointingValues site;
    // A refusal from the pointing opening is passed back unchanged, and values is left as it was.
    if (FormRefusal refusal = OpenPointing(form, countsRead, site); refusal.controlId != 0)
        return refusal;
    // Reset, so that rows 3 onward start with blank degrees and are left out of Calculate until
    // they are filled.
    values = FitValues{};
    values.m_dSiteLatitude = site.m_dSiteLatitude;
    values.m_dSiteLongitude = site.m_dSiteLongitude;
    const struct {
        double degrees;
        int minutes;
        int side;
        int count;
    } sats[] = {
        {form.m_dSat1LonDeg, form.m_nSat1LonMin, form.m_nSat1LonSide, form.m_nSat1AzCount},
        {form.m_dSat2LonDeg, form.m_nSat2LonMin, form.m_nSat2LonSide, form.m_nSat2AzCount},
    };
    for (std::size_t i = 0; i < std::size(sats); ++i) {
        FitRow& row = values.m_rows[i];
        // The degree text is written from the number, so the row counts as given when Calculate
        // looks at it.
        row.m_strLonDeg = FormatDoubleText(sats[i].degrees);
        row.m_dLonDeg = sats[i].degrees;
        row.m_nLonMin = sats[i].minutes;
        row.m_nLonSide = sats[i].side;
        // Without the counts, the count boxes stay blank and the counts zero, to be typed in.
        row.m_strAzCount = countsRead ? FormatIntText(sats[i].count) : std::string();
        row.m_nAzCount = countsRead ? sats[i].count : 0;
    }
    return {};
}

FitOpening OpenFitFromForm(const FormEntries& form)
{
    FitOpening opening;
    FormValues values;
    opening.refusal = ReadFormAngles(form, values);
    if (opening.refusal.controlId != 0)
        return opening;
    // A count that fails to read only leaves the counts out; it refuses nothing.
    const bool countsRead = ReadFormCountsQuietly(form, values);
    opening.refusal = OpenFit(values, countsRead, opening.values);
    return opening;
}

FitCalculation CalculateFit(const FitValues& values)
{
    FitCalculation calc;
    AzimuthFitInput input{values.m_dSiteLatitude, values.m_dSiteLongitude, {}};
    // The first blank row, where a too-few-rows refusal points.
    int firstEmpty = -1;
    for (int i = 0; i < kFitRows; ++i) {
        const FitRow& row = values.m_rows[static_cast<std::size_t>(i)];
        if (TrimBlanks(row.m_strLonDeg).empty()) {
            if (firstEmpty < 0)
                firstEmpty = i;
            continue;
        }
        calc.rows.push_back(i);
        input.satellites.push_back(
            {SignedDegrees(row.m_dLonDeg, row.m_nLonMin, row.m_nLonSide), row.m_nAzCount});
    }
    // Two rows are the least a line needs; with fewer, the refusal points at the first blank row.
    if (calc.rows.size() < 2) {
        calc.refusal = Refusal(firstEmpty, kMsgFitNeedsTwo);
        return calc;
    }
    // A satellite that the site cannot see is refused like an entry, as the
    // form refuses one, and so are satellites too close for a line.
    FitReport report = MakeFitReport(input);
    const AzimuthFitResult& result = report.result;
    if (result.nStatus == AzimuthFitStatus::BelowHorizon) {
        // nBelowHorizon counts from 1 over the rows read, and a zero is taken as the first. With
        // rows {1, 4} and nBelowHorizon 2, row is 4, and the message names satellite 5.
        const int row =
            calc.rows.at(static_cast<std::size_t>(std::max(result.nBelowHorizon, 1) - 1));
        calc.refusal = Refusal(row, FillMessage(kMsgSatelliteBelowHorizon, Number(row + 1)));
        return calc;
    }
    // Too close, or otherwise without values: the report's own message, placed at the first row
    // read.
    if (!report.HasValues()) {
        calc.refusal = Refusal(calc.rows.front(), report.strMessage);
        return calc;
    }

    // The figures of each row read, then the three integers as the Solution
    // window writes them, then the verdict.
    calc.shown = FitShownEmpty();
    // Sets the text of each shown entry that has this id; an id that is not in the list changes
    // nothing.
    const auto put = [&](int id, std::string text) {
        for (ShownText& shown : calc.shown) {
            if (shown.controlId == id)
                shown.text = std::move(text);
        }
    };
    // Paired by position with the rows read, and bounded by both lists.
    for (std::size_t i = 0; i < calc.rows.size() && i < report.satellites.size(); ++i) {
        const FitSatelliteReport& sat = report.satellites[i];
        put(FitRowId(calc.rows[i], kFitOffLine), sat.strResidual);
        put(FitRowId(calc.rows[i], kFitOffOthers), sat.strOthersDifference);
    }
    // The fit's integers are put into a calibration result marked ok, so MakeSolutionFields
    // formats them just as it does for a two-satellite solution.
    AzimuthCalibrationResult integers{};
    integers.nStatus = AzCalOk;
    integers.nScaleFactor = result.nScaleFactor;
    integers.nOffset = result.nOffset;
    integers.bOffsetOutOfRange = result.bOffsetOutOfRange;
    integers.nConstant = result.nConstant;
    const SolutionFields fields = MakeSolutionFields(integers);
    put(IDC_FIT_SCALE_FACTOR, fields.m_strAzScaleFactor);
    put(IDC_FIT_OFFSET, fields.m_strAzOffset);
    put(IDC_FIT_CONSTANT, fields.m_strAzConstant);
    const std::string verdict = Verdict(report, calc.rows);
    put(IDC_FIT_VERDICT, verdict);
    // The verdict's screen-reader name carries the verdict text along with its label.
    for (ShownText& shown : calc.shown) {
        if (shown.controlId == IDC_FIT_VERDICT)
            shown.name = FillMessage(kNameWithText, kNameFitVerdict, verdict);
    }
    calc.report = std::move(report);
    return calc;
}

FitCalculation CalculateFitEntries(const FitEntries& entries, FitValues& values)
{
    FitCalculation calc;
    calc.refusal = ReadFitEntries(entries, values);
    if (calc.refusal.controlId != 0)
        return calc;
    // Reads first, and returns any refusal from the boxes before the fit runs.
    return CalculateFit(values);
}

ShownTexts FitShownEmpty()
{
    ShownTexts shown;
    for (int i = 0; i < kFitRows; ++i) {
        const std::string n = Number(i + 1);
        // Names count the rows from 1, as the window numbers its satellites; the texts start
        // empty.
        shown.push_back({FitRowId(i, kFitOffLine), {}, FillMessage(kNameFitOffLine, n), {}});
        shown.push_back({FitRowId(i, kFitOffOthers), {}, FillMessage(kNameFitOffOthers, n), {}});
    }
    shown.push_back({IDC_FIT_SCALE_FACTOR, {}, kNameScaleFactor, {}});
    shown.push_back({IDC_FIT_OFFSET, {}, kNameOffset, {}});
    shown.push_back({IDC_FIT_CONSTANT, {}, kNameConstant, {}});
    shown.push_back({IDC_FIT_VERDICT, {}, kNameFitVerdict, {}});
    // The window's own entry carries only the description.
    shown.push_back({kShownWindow, {}, {}, kMsgFitDescription});
    return shown;
}

const std::array<int, 3>& FitResultIds()
{
    static constexpr std::array<int, 3> ids{IDC_FIT_SCALE_FACTOR, IDC_FIT_OFFSET, IDC_FIT_CONSTANT};
    return ids;
}

// Built once. Each row gets a section that groups the degrees with the minutes, the side pair, the
// count and the two figures. Then come Calculate, the three integers with the verdict, and Help
// with Cancel.
const std::vector<ColumnSection>& FitColumn()
{
    static const std::vector<ColumnSection> column = [] {
        std::vector<ColumnSection> sections;
        for (int i = 0; i < kFitRows; ++i) {
            const int deg = FitRowId(i, kFitLonDeg);
            const int count = FitRowId(i, kFitCount);
            const int line = FitRowId(i, kFitOffLine);
            const int others = FitRowId(i, kFitOffOthers);
            sections.push_back({deg,
                                0,
                                {},
                                false,
                                {{{deg, FitRowId(i, kFitLonMin)}, deg},
                                 {{FitRowId(i, kFitEast)}},
                                 {{count}, count},
                                 {{line}, line, true},
                                 {{others}, others, true}}});
        }
        sections.push_back({0, 0, {}, true, {{{IDC_FIT_CALCULATE}, 0, false, true}}});
        sections.push_back({0,
                            0,
                            {},
                            false,
                            {{{IDC_FIT_SCALE_FACTOR}, IDC_FIT_SCALE_FACTOR},
                             {{IDC_FIT_OFFSET}, IDC_FIT_OFFSET},
                             {{IDC_FIT_CONSTANT}, IDC_FIT_CONSTANT},
                             {{IDC_FIT_VERDICT}}}});
        sections.push_back(
            {0, 0, {}, true, {{{IDC_FIT_HELP}, 0, false, true}, {{IDCANCEL}, 0, false, true}}});
        return sections;
    }();
    return column;
}

/*
 * Builds the report that the fit window and the command line show: the horizon is judged first,
 * and FitAzimuthCalibration runs only when no satellite is below it. Each satellite's reading then
 * becomes ReportFigures, with NaN marking a figure that cannot be given so that the helpers fall
 * back to None. The status name and message come last.
 */
#include "ui/model/FitReport.h"

#include "ui/model/Messages.h"
#include "ui/model/NumberText.h"

#include <cmath>
#include <limits>

namespace {

constexpr const char* kDegreeSign = "\xC2\xB0";

// The figure for a value that cannot be given: its value NaN and its text kMsgNone; its other
// members keep their defaults.
ReportFigure None()
{
    ReportFigure figure;
    figure.dValue = std::numeric_limits<double>::quiet_NaN();
    figure.strText = kMsgNone;
    return figure;
}

// A whole count, given as a double: a prediction far off the sensor's range
// is shown in full rather than wrapped into a plausible count.
ReportFigure WholeCount(double count)
{
    ReportFigure figure;
    figure.bGiven = true;
    // Adding 0.0 turns a negative zero into positive zero, so a count rounded from -0.4 is stored
    // as +0.0.
    figure.dValue = count + 0.0;
    figure.strNumber = UnwrappedCountText(figure.dValue);
    // Only a positive count gains a "+": 3 gives "+3", while 0 and a negative keep strNumber as it
    // stands.
    figure.strSigned = count > 0.0 ? "+" + figure.strNumber : figure.strNumber;
    figure.strText = figure.strNumber;
    return figure;
}

// A count from the engine's unrounded value, rounded half away from zero as
// the check shows its prediction.
ReportFigure CountFigure(double count)
{
    if (std::isnan(count))
        return None();
    // Half away from zero: 2.5 gives 3 and -2.5 gives -3.
    return WholeCount(std::round(count));
}

ReportFigure CountsDifference(double counts)
{
    if (std::isnan(counts))
        return None();
    ReportFigure figure = WholeCount(counts);
    // A residual of 3 reads "+3 counts" through kMsgFitCounts.
    figure.strText = FillMessage(kMsgFitCounts, figure.strSigned);
    return figure;
}

ReportFigure DegreesDifference(double degrees)
{
    if (std::isnan(degrees))
        return None();
    ReportFigure figure = DegreesFigure(degrees);
    // The degree sign follows the signed number from DegreesFigure with no space between.
    figure.strText = figure.strSigned + kDegreeSign;
    return figure;
}

std::string DifferenceText(const ReportFigure& counts, const ReportFigure& degrees)
{
    // Only the counts decide: with counts given and degrees None, as for a flat line, the text
    // reads "+3 counts, none".
    if (!counts.bGiven)
        return kMsgNone;
    return FillMessage(kMsgFitDifference, counts.strText, degrees.strText);
}

std::string_view StatusName(AzimuthFitStatus status)
{
    switch (status) {
    case AzimuthFitStatus::Ok:
        return "ok";
    case AzimuthFitStatus::BelowHorizon:
        return "below_horizon";
    case AzimuthFitStatus::TooClose:
        return "too_close";
    case AzimuthFitStatus::CountsEqual:
        return "counts_equal";
    case AzimuthFitStatus::NegativeValue:
        return "negative_value";
    case AzimuthFitStatus::OffsetError:
        return "offset_error";
    case AzimuthFitStatus::PoorFit:
        return "poor_fit";
    }
    // Reached only for a value outside the listed enumerators, which is named as ok.
    return "ok";
}

// The verdict in words: with two satellites the form's and solve's own.
std::string StatusMessage(const AzimuthFitResult& result, const FitReport& report)
{
    // Decided by the number of readings; the below-horizon branch sizes readings to the input, so
    // this count matches the satellites.
    const bool pair = result.readings.size() == 2;
    switch (result.nStatus) {
    case AzimuthFitStatus::Ok:
        return {};
    case AzimuthFitStatus::BelowHorizon:
        return FillMessage(kMsgSatelliteBelowHorizon, std::to_string(result.nBelowHorizon));
    case AzimuthFitStatus::TooClose:
        return pair ? kMsgSatellitesTooClose : kMsgFitTooClose;
    case AzimuthFitStatus::CountsEqual:
        return pair ? kMsgCountsEqual : kMsgFitCountsEqual;
    case AzimuthFitStatus::NegativeValue:
        return result.bOffsetOutOfRange ? FillMessage(kMsgCliNegativeAndOffset, kMsgNegativeValues,
                                                      kMsgCliOffsetOutOfRange)
                                        : std::string(kMsgNegativeValues);
    case AzimuthFitStatus::OffsetError:
        return kMsgCliOffsetOutOfRange;
    case AzimuthFitStatus::PoorFit: {
        const FitSatelliteReport& worst =
            report.satellites[static_cast<std::size_t>(result.nWorst - 1)];
        std::string degrees = worst.othersDifferenceDegrees.strNumber;
        // The leading minus is dropped so that the message gives the distance alone: "-0.73"
        // becomes "0.73".
        if (!degrees.empty() && degrees[0] == '-')
            degrees.erase(0, 1);
        return FillMessage(kMsgFitPoorReading, std::to_string(result.nWorst), degrees);
    }
    }
    return {};
}

} // namespace

FitReport MakeFitReport(const AzimuthFitInput& input)
{
    FitReport report;
    // The horizon before the fit, as the form judges a case: a reading taken
    // at a satellite that cannot be seen is wrong whatever it gives.
    int below = 0;
    // The loop stops at the first satellite below, and below holds its 1-based number, so 0 means
    // every satellite is visible.
    for (std::size_t i = 0; i < input.satellites.size() && below == 0; ++i)
        if (IsBelowHorizonAtSite(input.dSiteLatitude, input.dSiteLongitude,
                                 input.satellites[i].dLongitude))
            below = static_cast<int>(i) + 1;
    if (below != 0) {
        report.result.nStatus = AzimuthFitStatus::BelowHorizon;
        report.result.nBelowHorizon = below;
        // No fit runs, but the readings are sized to the input so that the loop below has one to
        // index per satellite.
        report.result.readings.resize(input.satellites.size());
    } else {
        report.result = FitAzimuthCalibration(input);
    }
    const AzimuthFitResult& result = report.result;
    // When the result has no values, every fitted and residual figure becomes None.
    const bool fitted = result.HasValues();

    for (std::size_t i = 0; i < input.satellites.size(); ++i) {
        const AzimuthFitReading& reading = result.readings[i];
        FitSatelliteReport s;
        s.longitude.bGiven = true;
        // Adding 0.0 clears a negative zero from the kept value; the text is formatted from the
        // input as given.
        s.longitude.dValue = input.satellites[i].dLongitude + 0.0;
        s.longitude.strNumber = LongitudeNumberText(input.satellites[i].dLongitude);
        s.longitude.strSigned = s.longitude.strNumber;
        s.longitude.strText = s.longitude.strNumber;
        s.nCount = input.satellites[i].nAzCount;
        s.fittedCount = fitted ? CountFigure(reading.dFittedCount) : None();
        s.residualCounts = fitted ? CountsDifference(reading.dResidualCounts) : None();
        s.residualDegrees = fitted ? DegreesDifference(reading.dResidualDegrees) : None();
        s.strResidual = DifferenceText(s.residualCounts, s.residualDegrees);
        // An empty optional, or any value of an unfitted result, becomes NaN, which the figure
        // helpers turn into None.
        const auto given = [&](const std::optional<double>& value) {
            return fitted && value ? *value : std::numeric_limits<double>::quiet_NaN();
        };
        s.othersPredictedCount = CountFigure(given(reading.dOthersPredictedCount));
        s.othersDifferenceCounts = CountsDifference(given(reading.dOthersDifferenceCounts));
        s.othersDifferenceDegrees = DegreesDifference(given(reading.dOthersDifferenceDegrees));
        s.strOthersDifference = DifferenceText(s.othersDifferenceCounts, s.othersDifferenceDegrees);
        // Only the satellite whose 1-based number equals nWorst is marked.
        s.bNamed = result.nWorst == static_cast<int>(i) + 1;
        report.satellites.push_back(std::move(s));
    }
    report.svName = StatusName(result.nStatus);
    // Called after the loop, because the poor-fit message reads the satellite figures pushed
    // above.
    report.strMessage = StatusMessage(result, report);
    return report;
}

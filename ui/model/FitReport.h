#pragma once
// What every front end shows of a calibration from two or more satellites:
// the horizon judged first, by the one rule that the form and solve use,
// then the engine's fit (FitAzimuthCalibration), its verdict in words and
// each satellite's figures as text. Qt-free. The command line prints it and
// the window shows it; neither rounds or words a figure itself.

#include "engine/AzimuthFit.h"
#include "ui/model/PointingReport.h"

#include <string>
#include <string_view>
#include <vector>

struct FitSatelliteReport {
    ReportFigure longitude;       ///< strNumber as the command line echoes it ("%.15g")
    std::int32_t nCount = 0;      ///< the reading, as given
    ReportFigure fittedCount;     ///< the line's count, whole; none without a line
    ReportFigure residualCounts;  ///< the reading less it; strText "+3 counts"
    ReportFigure residualDegrees; ///< strText "+0.02\u00b0"; none for a flat line
    std::string strResidual;      ///< "+3 counts, +0.02\u00b0", or "none"
    /// The line through the others, with three or more satellites; none
    /// with two, or where the others fit no line.
    ReportFigure othersPredictedCount;
    ReportFigure othersDifferenceCounts;
    ReportFigure othersDifferenceDegrees;
    std::string strOthersDifference; ///< as strResidual
    bool bNamed = false;             ///< the verdict names this satellite
};

struct FitReport {
    /// The engine's result, with BelowHorizon and nBelowHorizon set here.
    AzimuthFitResult result;
    /// "ok", "below_horizon", "too_close", "counts_equal", "negative_value",
    /// "offset_error" or "poor_fit": with two satellites always solve's.
    std::string_view svName;
    /// The verdict as one line: why the values cannot be used, or which
    /// reading is off; empty when ok. With two satellites solve's message.
    std::string strMessage;
    std::vector<FitSatelliteReport> satellites; ///< one per input satellite, in order

    /// The values can go into the controller and no reading is named.
    bool IsOk() const { return result.nStatus == AzimuthFitStatus::Ok; }
    bool HasValues() const { return result.HasValues(); }
};

/// The horizon first: the first satellite that the site (height 0, WGS 84)
/// cannot see, by IsBelowHorizonAtSite, refuses the case unfitted; then the
/// fit and its verdict.
FitReport MakeFitReport(const AzimuthFitInput& input);

#include "cli/Check.h"

#include "cli/Arguments.h"
#include "cli/JsonText.h"
#include "cli/Report.h"
#include "ui/model/Messages.h"
#include "ui/model/PointingReport.h"

#include <nlohmann/json.hpp>

#include <string>

int RunCheck(const CaseTexts& texts, std::string_view sat3Lon,
             std::optional<std::string_view> sat3Count, bool json, std::ostream& out,
             std::ostream& err)
{
    AzimuthCalibrationInput input{};
    std::string error;
    double dSat3Lon = 0.0;
    std::int32_t nSat3Count = 0;
    if (!ReadCase(texts, kSolveArgumentNames, input, error) ||
        !ReadAngle(sat3Lon, AngleKind::Longitude, "SAT3_LON", dSat3Lon, error) ||
        (sat3Count && !ReadCount(*sat3Count, "SAT3_COUNT", nSat3Count, error))) {
        ReportError(err, error);
        return kExitBadInput;
    }
    // The same verdict as solve's for the same case, and the same check as
    // batch's and the Pointing window's: one judge for all three.
    const CheckReport report = MakeCheckReport(
        input, dSat3Lon, sat3Count ? std::optional<std::int32_t>(nSat3Count) : std::nullopt);
    const auto value = [](const ReportFigure& figure) {
        return figure.bGiven ? nlohmann::ordered_json(figure.dValue) : nlohmann::ordered_json();
    };
    // Counts are whole numbers in JSON too.
    const auto count = [](const ReportFigure& figure) {
        return figure.bGiven ? nlohmann::ordered_json(static_cast<std::int64_t>(figure.dValue))
                             : nlohmann::ordered_json();
    };

    if (json) {
        nlohmann::ordered_json object;
        object["predicted_count"] = count(report.predictedCount);
        object["difference_counts"] = count(report.differenceCounts);
        object["difference_degrees"] = value(report.differenceDegrees);
        object["status"] = report.svName;
        out << DumpJsonLine(object) << '\n';
    } else if (report.predictedCount.bGiven) {
        out << FillMessage(kMsgCliPredictedLine, report.predictedCount.strNumber) << '\n';
        if (report.differenceCounts.bGiven)
            out << FillMessage(kMsgCliDifferenceLine, report.differenceCounts.strSigned,
                               FillMessage(kMsgCliDegrees, report.differenceDegrees.strSigned))
                << '\n';
    }
    if (!report.strMessage.empty())
        ReportError(err, report.strMessage);
    return report.IsOk() ? kExitOk : kExitNoCalibration;
}

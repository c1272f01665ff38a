#include "cli/Check.h"

#include "cli/Arguments.h"
#include "cli/CalibrationStatus.h"
#include "cli/JsonText.h"
#include "cli/Report.h"
#include "ui/NumberText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <string>

namespace {

std::string Signed(double value, int decimals)
{
    char text[64];
    const auto written =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, decimals);
    std::string shown =
        written.ec == std::errc{} ? std::string(text, written.ptr) : FormatDoubleText(value);
    if (shown.find_first_not_of("-0.") == std::string::npos)
        return std::string(shown[0] == '-' ? shown.substr(1) : shown);
    if (shown[0] != '-')
        shown.insert(shown.begin(), '+');
    return shown;
}

} // namespace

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
    // The same verdict as solve's for the same case: the check predicts
    // only from a line that solve would fit.
    const CalibrationVerdict verdict = JudgeCalibration(SolveAzimuthCalibration(input));
    const ThirdSatelliteCheck check = PredictThirdSatelliteCount(input, dSat3Lon);
    const bool tooClose = check.nStatus != AzCalOk;

    const std::int32_t predicted = RoundToInt32(check.dPredictedCount);
    const std::int32_t counts = nSat3Count - predicted;
    const double degrees = CheckDifferenceDegrees(check, nSat3Count);
    const std::string degreesText = std::isnan(degrees) ? std::string() : Signed(degrees, 2);

    if (json) {
        nlohmann::ordered_json object;
        object["predicted_count"] = nullptr;
        object["difference_counts"] = nullptr;
        object["difference_degrees"] = nullptr;
        if (!tooClose) {
            object["predicted_count"] = predicted;
            if (sat3Count) {
                object["difference_counts"] = counts;
                if (!degreesText.empty())
                    object["difference_degrees"] = std::stod(degreesText);
            }
        }
        object["status"] = verdict.pszName;
        out << DumpJsonLine(object) << '\n';
    } else if (!tooClose) {
        out << "Predicted count: " << FormatIntText(predicted) << '\n';
        if (sat3Count) {
            out << "Difference: " << Signed(counts, 0) << " counts, "
                << (degreesText.empty() ? std::string("no degrees (equal counts give no slope)")
                                        : degreesText + " degrees")
                << '\n';
        }
    }
    if (!verdict.IsUsable())
        ReportError(err, verdict.strMessage);
    return verdict.IsUsable() ? kExitOk : kExitNoCalibration;
}

#include "cli/Fit.h"

#include "cli/Arguments.h"
#include "cli/JsonText.h"
#include "cli/Report.h"
#include "ui/model/FitReport.h"
#include "ui/model/Messages.h"
#include "ui/model/NumberText.h"

#include <nlohmann/json.hpp>

namespace {

bool ReadFitInput(std::string_view siteLat, std::string_view siteLon,
                  const std::vector<std::string>& readings, AzimuthFitInput& input,
                  std::string& error)
{
    if (readings.size() % 2 != 0 ||
        readings.size() < 2 * static_cast<std::size_t>(kMinFitSatellites) ||
        readings.size() > 2 * static_cast<std::size_t>(kMaxFitSatellites)) {
        error =
            FillMessage(kMsgCliNamed, kMsgCliFitSatellitesName,
                        FillMessage(kMsgCliFitSatelliteCount, FormatIntText(kMaxFitSatellites)));
        return false;
    }
    if (!ReadAngle(siteLat, AngleKind::Latitude, "SITE_LAT", input.dSiteLatitude, error) ||
        !ReadAngle(siteLon, AngleKind::Longitude, "SITE_LON", input.dSiteLongitude, error))
        return false;
    for (std::size_t i = 0; i < readings.size() / 2; ++i) {
        const std::string number = std::to_string(i + 1);
        AzimuthFitSatellite sat{};
        if (!ReadAngle(readings[2 * i], AngleKind::Longitude, "SAT" + number + "_LON",
                       sat.dLongitude, error) ||
            !ReadCount(readings[2 * i + 1], "SAT" + number + "_COUNT", sat.nAzCount, error))
            return false;
        input.satellites.push_back(sat);
    }
    return true;
}

nlohmann::ordered_json Whole(const ReportFigure& figure)
{
    return figure.bGiven ? nlohmann::ordered_json(static_cast<std::int64_t>(figure.dValue))
                         : nlohmann::ordered_json();
}

nlohmann::ordered_json Value(const ReportFigure& figure)
{
    return figure.bGiven ? nlohmann::ordered_json(figure.dValue) : nlohmann::ordered_json();
}

std::string DegreesPart(const ReportFigure& degrees)
{
    return degrees.bGiven ? FillMessage(kMsgCliDegrees, degrees.strSigned) : std::string(kMsgNone);
}

} // namespace

int RunFit(std::string_view siteLat, std::string_view siteLon,
           const std::vector<std::string>& readings, bool json, std::ostream& out,
           std::ostream& err)
{
    AzimuthFitInput input{};
    std::string error;
    if (!ReadFitInput(siteLat, siteLon, readings, input, error)) {
        ReportError(err, error);
        return kExitBadInput;
    }
    const FitReport report = MakeFitReport(input);
    const AzimuthFitResult& result = report.result;
    const bool values = report.HasValues();
    const bool others = input.satellites.size() >= 3;

    if (json) {
        nlohmann::ordered_json object;
        object["scale_factor"] = nullptr;
        object["offset"] = nullptr;
        object["constant"] = nullptr;
        if (values) {
            object["scale_factor"] = result.nScaleFactor;
            if (!result.bOffsetOutOfRange)
                object["offset"] = result.nOffset;
            object["constant"] = result.nConstant;
        }
        object["status"] = report.svName;
        object["message"] = report.strMessage.empty() ? nlohmann::ordered_json()
                                                      : nlohmann::ordered_json(report.strMessage);
        nlohmann::ordered_json satellites = nlohmann::ordered_json::array();
        for (const FitSatelliteReport& s : report.satellites) {
            nlohmann::ordered_json sat;
            sat["longitude"] = s.longitude.dValue;
            sat["count"] = s.nCount;
            sat["fitted_count"] = Whole(s.fittedCount);
            sat["residual_counts"] = Whole(s.residualCounts);
            sat["residual_degrees"] = Value(s.residualDegrees);
            sat["others_predicted_count"] = Whole(s.othersPredictedCount);
            sat["others_difference_counts"] = Whole(s.othersDifferenceCounts);
            sat["others_difference_degrees"] = Value(s.othersDifferenceDegrees);
            satellites.push_back(std::move(sat));
        }
        object["satellites"] = std::move(satellites);
        out << DumpJsonLine(object) << '\n';
    } else if (values) {
        // solve's three lines first, to the letter.
        out << FillMessage(kMsgCliScaleFactorLine, FormatIntText(result.nScaleFactor)) << '\n';
        out << FillMessage(kMsgCliOffsetLine, result.bOffsetOutOfRange
                                                  ? std::string(kMsgOffsetError)
                                                  : FormatIntText(result.nOffset))
            << '\n';
        out << FillMessage(kMsgCliConstantLine, FormatIntText(result.nConstant)) << '\n';
        for (std::size_t i = 0; i < report.satellites.size(); ++i) {
            const FitSatelliteReport& s = report.satellites[i];
            out << FillMessageList(kMsgCliFitSatelliteLine,
                                   {FormatIntText(static_cast<int>(i) + 1), s.longitude.strNumber,
                                    s.fittedCount.strText, s.residualCounts.strSigned,
                                    DegreesPart(s.residualDegrees)});
            if (others && s.othersPredictedCount.bGiven)
                out << FillMessageList(kMsgCliFitOthersPart,
                                       {s.othersPredictedCount.strNumber,
                                        s.othersDifferenceCounts.strSigned,
                                        DegreesPart(s.othersDifferenceDegrees)});
            else if (others)
                out << kMsgCliFitNoOthers;
            out << '\n';
        }
        if (result.nStatus == AzimuthFitStatus::PoorFit)
            out << report.strMessage << '\n';
    }

    // As solve: the reason on err, unless the values say it all (ERROR in
    // place of the offset) or the verdict is the output's own last line.
    if (!report.IsOk() && result.nStatus != AzimuthFitStatus::OffsetError &&
        result.nStatus != AzimuthFitStatus::PoorFit)
        ReportError(err, report.strMessage);
    return report.IsOk() ? kExitOk : kExitNoCalibration;
}

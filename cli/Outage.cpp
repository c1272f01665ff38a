#include "cli/Outage.h"

#include "cli/Arguments.h"
#include "cli/JsonText.h"
#include "cli/ModelDate.h"
#include "cli/Report.h"
#include "engine/Sun.h"
#include "engine/SunOutage.h"
#include "ui/model/Messages.h"
#include "ui/model/NumberText.h"
#include "ui/model/PointingReport.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#ifndef OSTRAVEN_VERSION
#error "OSTRAVEN_VERSION must be defined by the build"
#endif

namespace {

constexpr int kFirstYear = 1972;
constexpr int kLastYear = 2100;

bool Refuse(std::string& error, std::string_view name, std::string_view rule)
{
    error = FillMessage(kMsgCliNamed, name, rule);
    return false;
}

// A positive decimal as a box reads it, within [minimum, maximum].
bool ReadRanged(std::string_view text, std::string_view name, double minimum, double maximum,
                double& value, std::string& error)
{
    if (text.size() > kMaxNumberTextChars) {
        return Refuse(error, name,
                      FillMessage(kMsgCliNumberTooLong,
                                  FormatIntText(static_cast<int>(kMaxNumberTextChars))));
    }
    double read = 0.0;
    if (!ParseDoubleText(text, read)) {
        return Refuse(error, name, kMsgParseReal);
    }
    if (!(read >= minimum && read <= maximum)) {
        return Refuse(
            error, name,
            FillMessage(kMsgParseRealRange, FormatDoubleText(minimum), FormatDoubleText(maximum)));
    }
    value = read;
    return true;
}

// The 3 dB beamwidth, degrees, from --beamwidth or from --diameter and
// --frequency.
bool ReadBeamwidth(const OutageOptions& options, double& beamwidth, std::string& error)
{
    if (options.beamwidth) {
        if (options.diameter || options.frequency) {
            return Refuse(error, "--beamwidth", kMsgCliOutageBeamwidthAlone);
        }
        return ReadRanged(*options.beamwidth, "--beamwidth", kMinOutageBeamwidthDeg,
                          kMaxOutageBeamwidthDeg, beamwidth, error);
    }
    if (!options.diameter && !options.frequency) {
        error = kMsgCliOutageNoAntenna;
        return false;
    }
    if (!options.frequency) {
        return Refuse(error, "--diameter", FillMessage(kMsgCliOutageNeedsBoth, "--frequency"));
    }
    if (!options.diameter) {
        return Refuse(error, "--frequency", FillMessage(kMsgCliOutageNeedsBoth, "--diameter"));
    }
    double diameter = 0.0;
    double frequency = 0.0;
    if (!ReadRanged(*options.diameter, "--diameter", kMinOutageDiameterM, kMaxOutageDiameterM,
                    diameter, error) ||
        !ReadRanged(*options.frequency, "--frequency", kMinOutageFrequencyGhz,
                    kMaxOutageFrequencyGhz, frequency, error)) {
        return false;
    }
    beamwidth = ComputeBeamwidthDeg(diameter, frequency * 1e9);
    return true;
}

bool ReadYear(std::optional<std::string_view> text, int& year, std::string& error)
{
    if (!text) {
        year = TodayUtc().nYear;
        if (year < kFirstYear || year > kLastYear) {
            error = FillMessage(kMsgCliSunOutsideYears,
                                FillMessage(kMsgCliOutageThisYear, FormatIntText(year)));
            return false;
        }
        return true;
    }
    if (text->size() != 4 || !ReadDigits(*text, year)) {
        return Refuse(error, "--year", FillMessage(kMsgCliNotAYear, *text));
    }
    if (year < kFirstYear || year > kLastYear) {
        return Refuse(error, "--year", FillMessage(kMsgCliSunOutsideYears, *text));
    }
    return true;
}

// A value as written with the given decimals, so that JSON carries what
// the text shows; never -0.
double Rounded(double value, int decimals)
{
    return std::strtod(FormatFixedText(value, decimals).c_str(), nullptr) + 0.0;
}

std::string Fixed(double value, int decimals)
{
    return FormatDoubleText(Rounded(value, decimals));
}

// "+0.2500", "-0.0123": a rate whose sign says which way.
std::string SignedFixed(double value, int decimals)
{
    const double rounded = Rounded(value, decimals);
    std::string text(rounded > 0.0 ? "+" : "");
    text += FormatFixedText(rounded, decimals);
    return text;
}

// 2027-03-04 18:04:12Z, or 18:04:12Z alone on the day given.
std::string MomentText(std::int64_t seconds, std::string_view day)
{
    std::string text = UtcInstantText(seconds);
    if (text.compare(0, 10, day) == 0) {
        return text.substr(11);
    }
    text[10] = ' ';
    return text;
}

// ---- iCalendar (RFC 5545) --------------------------------------------------
// Written by hand: a handful of properties, text escaping and line folding
// do not warrant a C library with its own time-zone machinery.

// A TEXT value, its backslashes, semicolons, commas and line breaks escaped.
std::string IcsText(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '\\' || c == ';' || c == ',') {
            escaped.push_back('\\');
            escaped.push_back(c);
        } else if (c == '\n') {
            escaped.append("\\n");
        } else {
            escaped.push_back(c);
        }
    }
    return escaped;
}

// One content line, folded at 75 octets (never inside a UTF-8 sequence),
// each line ended with CRLF.
void AppendIcsLine(std::string& out, std::string_view line)
{
    constexpr std::size_t kMaxOctets = 75;
    std::size_t room = kMaxOctets;
    while (line.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        out.append(line.substr(0, cut)).append("\r\n ");
        line.remove_prefix(cut);
        // The folded line's leading blank takes one octet.
        room = kMaxOctets - 1;
    }
    out.append(line).append("\r\n");
}

// 20270304T180412Z
std::string IcsInstant(std::int64_t seconds)
{
    std::string text;
    for (const char c : UtcInstantText(seconds)) {
        if (c != '-' && c != ':') {
            text.push_back(c);
        }
    }
    return text;
}

// An angle in a UID: six decimals and a hemisphere letter, so that the
// text holds no sign and no character that TEXT escapes.
std::string UidAngle(double degrees, char positive, char negative)
{
    return FormatFixedText(std::fabs(degrees), 6) + (degrees < 0.0 ? negative : positive);
}

struct SiteDescription {
    double dLat;
    double dLon;
    double dHeightM;
};

void AppendIcsEvent(std::string& out, const SiteDescription& site, double satLon,
                    const SunOutageCalendar& calendar, const SunOutage& outage)
{
    const std::string start = IcsInstant(outage.nStartUtcSeconds);
    // Stable across runs: importing the file again updates each event.
    const std::string uid = start + "-" + UidAngle(site.dLat, 'N', 'S') + "-" +
                            UidAngle(site.dLon, 'E', 'W') + "-" + FormatDoubleText(site.dHeightM) +
                            "m-" + UidAngle(satLon, 'E', 'W') + "-sun-outage@ostraven";
    const std::string longitude = LongitudeNumberText(satLon);
    AppendIcsLine(out, "BEGIN:VEVENT");
    AppendIcsLine(out, "UID:" + uid);
    // The stamp comes from the data, not the clock, so that the same
    // calendar is written byte for byte each time.
    AppendIcsLine(out, "DTSTAMP:" + start);
    AppendIcsLine(out, "DTSTART:" + start);
    AppendIcsLine(out, "DTEND:" + IcsInstant(outage.nEndUtcSeconds));
    AppendIcsLine(out, "SUMMARY:" + IcsText(FillMessage(kMsgIcsOutageSummary, longitude)));
    AppendIcsLine(out, "DESCRIPTION:" + IcsText(FillMessageList(
                                            kMsgIcsOutageDescription,
                                            {UtcInstantText(outage.nPeakUtcSeconds),
                                             FormatFixedText(Rounded(outage.dSeparationDeg, 3), 3),
                                             SignedFixed(outage.dAzimuthRateDegPerMin, 4),
                                             SignedFixed(outage.dElevationRateDegPerMin, 4),
                                             Fixed(calendar.dBeamwidthDeg, 3),
                                             Fixed(calendar.dHalfAngleDeg, 3)})));
    AppendIcsLine(out, "TRANSP:TRANSPARENT");
    AppendIcsLine(out, "END:VEVENT");
}

} // namespace

int RunOutage(std::string_view siteLat, std::string_view siteLon,
              const std::vector<std::string>& satLons, const OutageOptions& options,
              std::ostream& out, std::ostream& err)
{
    std::string error;
    SiteDescription site{};
    double beamwidth = 0.0;
    int year = 0;
    if (!ReadPointingSite(siteLat, siteLon, options.height, site.dLat, site.dLon, site.dHeightM,
                          error) ||
        !ReadBeamwidth(options, beamwidth, error) || !ReadYear(options.year, year, error)) {
        ReportError(err, error);
        return kExitBadInput;
    }
    if (options.bJson && options.bIcs) {
        ReportError(err, FillMessage(kMsgCliNamed, "--ics", kMsgCliOutageJsonOrIcs));
        return kExitBadInput;
    }
    std::vector<double> satellites;
    for (std::size_t i = 0; i < satLons.size(); ++i) {
        const std::string name =
            satLons.size() == 1 ? std::string("SAT_LON") : "SAT_LON " + std::to_string(i + 1);
        double dSatLon = 0.0;
        if (!ReadAngle(satLons[i], AngleKind::Longitude, name, dSatLon, error)) {
            ReportError(err, error);
            return kExitBadInput;
        }
        satellites.push_back(dSatLon + 0.0); // never -0
    }

    int status = kExitOk;
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    std::string text;
    std::string ics;
    AppendIcsLine(ics, "BEGIN:VCALENDAR");
    AppendIcsLine(ics, "VERSION:2.0");
    AppendIcsLine(ics, std::string("PRODID:-//Ostraven//ostraven-cli ") + OSTRAVEN_VERSION +
                           " Sun outages//EN");
    AppendIcsLine(ics, "CALSCALE:GREGORIAN");
    AppendIcsLine(ics, "METHOD:PUBLISH");
    for (const double satLon : satellites) {
        const SunOutageCalendar calendar =
            FindSunOutages(site.dLat, site.dLon, site.dHeightM, satLon, beamwidth, year);
        const std::string longitude = LongitudeNumberText(satLon);
        if (calendar.bSatelliteBelowHorizon) {
            status = kExitNoCalibration;
            const std::string line = FillMessage(kMsgCliOutageSatelliteBelow, longitude);
            text += line + "\n";
            if (options.bIcs) {
                ReportError(err, line);
            }
        }

        const ReportFigure azimuth = AzimuthFigure(calendar.satellite.dAzimuthDeg);
        const ReportFigure elevation = DegreesFigure(calendar.satellite.dElevationDeg);
        nlohmann::ordered_json object;
        object["longitude"] = satLon;
        // Straight overhead a satellite has no azimuth, as look says.
        object["azimuth"] = elevation.strNumber == "90.00" ? nlohmann::ordered_json()
                                                           : nlohmann::ordered_json(azimuth.dValue);
        object["elevation"] = elevation.dValue;
        object["below_horizon"] = calendar.bSatelliteBelowHorizon;
        object["beamwidth"] = Rounded(calendar.dBeamwidthDeg, 3);
        object["half_angle"] = Rounded(calendar.dHalfAngleDeg, 3);
        object["outages"] = nlohmann::ordered_json::array();

        // The outages and the days with the Sun below the horizon, in the
        // order of their peaks.
        std::size_t hidden = 0;
        const auto hiddenLines = [&](std::int64_t before) {
            for (; hidden < calendar.sunBelowHorizon.size() &&
                   calendar.sunBelowHorizon[hidden].nPeakUtcSeconds < before;
                 ++hidden) {
                const std::string peak =
                    MomentText(calendar.sunBelowHorizon[hidden].nPeakUtcSeconds, "");
                text += FillMessage(kMsgCliOutageSunBelow, longitude, peak) + "\n";
            }
        };
        for (const SunOutage& outage : calendar.outages) {
            hiddenLines(outage.nPeakUtcSeconds);
            const std::string day = UtcInstantText(outage.nStartUtcSeconds).substr(0, 10);
            const std::string separation = FormatFixedText(Rounded(outage.dSeparationDeg, 3), 3);
            text += FillMessageList(kMsgCliOutageLine,
                                    {longitude, MomentText(outage.nStartUtcSeconds, ""),
                                     MomentText(outage.nEndUtcSeconds, day),
                                     MomentText(outage.nPeakUtcSeconds, day), separation}) +
                    "\n";
            nlohmann::ordered_json entry;
            entry["start"] = UtcInstantText(outage.nStartUtcSeconds);
            entry["peak"] = UtcInstantText(outage.nPeakUtcSeconds);
            entry["end"] = UtcInstantText(outage.nEndUtcSeconds);
            entry["separation"] = Rounded(outage.dSeparationDeg, 3);
            entry["azimuth_rate"] = Rounded(outage.dAzimuthRateDegPerMin, 4);
            entry["elevation_rate"] = Rounded(outage.dElevationRateDegPerMin, 4);
            object["outages"].push_back(std::move(entry));
            AppendIcsEvent(ics, site, satLon, calendar, outage);
        }
        hiddenLines(INT64_MAX);
        if (!calendar.bSatelliteBelowHorizon && calendar.outages.empty()) {
            text += FillMessage(kMsgCliOutageNone, longitude, FormatIntText(year)) + "\n";
        }
        array.push_back(std::move(object));
    }
    AppendIcsLine(ics, "END:VCALENDAR");

    if (options.bJson) {
        out << DumpJsonLine(array) << '\n';
    } else if (options.bIcs) {
        out << ics;
    } else {
        out << text;
    }
    return status;
}

/*
 * Writes the pointing report and the sky plot's layout as JSON text for the page. Object gathers
 * one object's members in call order and Array wraps any list through a writer called per item, so
 * each section is a chain of calls ending in Done. The report's numbers go through Number at full
 * precision and the layout's coordinates through Pixels to a hundredth. A non-finite number and an
 * absent optional part are both written as null. The enums reach the page as fixed names through
 * switches that name each case.
 */
#include "web/core/ReportJson.h"

#include "web/core/OutcomeJson.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace {

// Enough digits to give the double back exactly; NaN and the infinities,
// which JSON has no word for, as null.
std::string Number(double value)
{
    if (!std::isfinite(value))
        return "null";
    char text[40];
    // %.17g gives a double back exactly on reading; 0.1, for instance, is written
    // 0.10000000000000001. The longest such text, with its sign, digits, point and exponent, stays
    // well inside 40 characters.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string Bool(bool value)
{
    return value ? "true" : "false";
}

// Builds one object member by member.
class Object {
  public:
    // Raw takes json as it is written, so a caller passes finished JSON: a number, a nested Done()
    // or "null".
    Object& Raw(const char* name, const std::string& json)
    {
        // Only the opening brace so far means the first member, which takes no comma.
        m_text += m_text.size() > 1 ? ",\"" : "\"";
        m_text += name;
        m_text += "\":";
        m_text += json;
        return *this;
    }
    Object& Text(const char* name, const std::string& text)
    {
        return Raw(name, JsonUtf8String(text));
    }
    Object& Value(const char* name, double value) { return Raw(name, Number(value)); }
    Object& Flag(const char* name, bool value) { return Raw(name, Bool(value)); }
    // Done leaves m_text alone, so the object stays open to more members after it.
    std::string Done() const { return m_text + "}"; }

  private:
    std::string m_text = "{";
};

// write is called once per item, in the list's order; the same size test as Object's leaves the
// first item without a comma.
template <class List, class Write> std::string Array(const List& list, Write write)
{
    std::string out = "[";
    for (const auto& item : list) {
        out += out.size() > 1 ? "," : "";
        out += write(item);
    }
    return out + "]";
}

std::string Figure(const ReportFigure& f)
{
    // A figure that is not given writes value as null whatever dValue holds, because NaN goes to
    // Number; its three texts are written either way.
    return Object()
        .Flag("given", f.bGiven)
        .Value("value", f.bGiven ? f.dValue : std::nan(""))
        .Text("number", f.strNumber)
        .Text("signed", f.strSigned)
        .Text("text", f.strText)
        .Done();
}

std::string Satellite(const SatelliteReport& s)
{
    // look nests its own object of the raw numbers beside the satellite's figures.
    return Object()
        .Value("longitudeDeg", s.dLongitudeDeg)
        .Raw("look", Object()
                         .Value("azimuthDeg", s.look.dAzimuthDeg)
                         .Value("elevationDeg", s.look.dElevationDeg)
                         .Value("rangeKm", s.look.dRangeKm)
                         .Done())
        .Raw("longitude", Figure(s.longitude))
        .Raw("trueAzimuth", Figure(s.trueAzimuth))
        .Raw("magneticAzimuth", Figure(s.magneticAzimuth))
        .Raw("elevation", Figure(s.elevation))
        .Raw("skew", Figure(s.skew))
        .Raw("range", Figure(s.range))
        .Flag("belowHorizon", s.bBelowHorizon)
        .Flag("overhead", s.bOverhead)
        .Text("horizon", s.strHorizon)
        .Done();
}

const char* PairVerdictName(PairVerdict verdict)
{
    switch (verdict) {
    case PairVerdict::BelowHorizon:
        return "belowHorizon";
    case PairVerdict::Overhead:
        return "overhead";
    case PairVerdict::TooClose:
        return "tooClose";
    case PairVerdict::LowElevation:
        return "lowElevation";
    case PairVerdict::Usable:
        return "usable";
    case PairVerdict::Good:
        return "good";
    }
    // A value outside the listed cases is written as an empty string, and the same holds for the
    // other name switches.
    return "";
}

const char* CheckStatusName(CheckStatus status)
{
    switch (status) {
    case CheckStatus::NeedsCounts:
        return "needsCounts";
    case CheckStatus::TooClose:
        return "tooClose";
    case CheckStatus::NeedsSatellite:
        return "needsSatellite";
    case CheckStatus::PairUnseen:
        return "pairUnseen";
    case CheckStatus::BelowHorizon:
        return "belowHorizon";
    case CheckStatus::Overhead:
        return "overhead";
    case CheckStatus::OutOfRange:
        return "outOfRange";
    case CheckStatus::NeedsCount:
        return "needsCount";
    case CheckStatus::CountsEqual:
        return "countsEqual";
    case CheckStatus::NegativeValue:
        return "negativeValue";
    case CheckStatus::OffsetError:
        return "offsetError";
    case CheckStatus::Holds:
        return "holds";
    case CheckStatus::Off:
        return "off";
    }
    return "";
}

const char* MagneticStatusName(MagneticStatus status)
{
    switch (status) {
    case MagOk:
        return "ok";
    case MagOutsideModelYears:
        return "outsideModelYears";
    case MagModelMissing:
        return "modelMissing";
    }
    return "";
}

// A point is a two-element array, across first and elevation second, the order in which
// ostraven_sky_plot_layout reads points back.
std::string Point(const SkyPoint& p)
{
    std::string out = "[";
    out += Number(p.dAcrossDeg);
    out += ',';
    out += Number(p.dElevationDeg);
    out += ']';
    return out;
}

std::string Mark(const SkyMark& m)
{
    return Object()
        .Raw("at", Point(m.at))
        .Text("label", m.strLabel)
        .Raw("toward", Point(m.toward))
        .Done();
}

std::string Tick(const SkyTick& t)
{
    return Object().Value("deg", t.dDeg).Text("label", t.strLabel).Done();
}

std::string SkyPlot(const SkyPlotReport& p)
{
    // The members follow the report's fields. sunPath is an array of pieces, each an array of
    // points, and sunNow is null when the Sun now is not given.
    return Object()
        .Raw("arc", Array(p.arc, Point))
        .Raw("longitudes", Array(p.longitudes, Mark))
        .Raw("satellites", Array(p.satellites, Mark))
        .Value("centreAzimuthDeg", p.dCentreAzimuthDeg)
        .Value("leftDeg", p.dLeftDeg)
        .Value("rightDeg", p.dRightDeg)
        .Value("topDeg", p.dTopDeg)
        .Raw("elevationTicks", Array(p.elevationTicks, Tick))
        .Raw("azimuthTicks", Array(p.azimuthTicks, Tick))
        .Text("caption", p.strCaption)
        .Text("empty", p.strEmpty)
        .Text("description", p.strDescription)
        .Raw("sunPath",
             Array(p.sunPath,
                   [](const std::vector<SkyPoint>& piece) { return Array(piece, Point); }))
        .Raw("sunNow", p.sunNow ? Point(*p.sunNow) : "null")
        .Text("sunLabel", p.strSunLabel)
        .Done();
}

std::string SunTime(const SunTimeReport& t)
{
    return Object()
        .Value("utcSeconds", static_cast<double>(t.nUtcSeconds))
        .Text("utc", t.strUtc)
        .Text("localClock", t.strLocalClock)
        .Text("utcClock", t.strUtcClock)
        .Raw("sunElevation", Figure(t.sunElevation))
        .Raw("shadowAzimuth", Figure(t.shadowAzimuth))
        .Text("caution", std::string(t.svCaution))
        .Text("cautionText", t.strCaution)
        .Text("text", t.strText)
        .Done();
}

std::string SunSatellite(const SunSatelliteReport& s)
{
    return Object()
        .Value("satellite", s.nSatellite)
        .Flag("belowHorizon", s.bBelowHorizon)
        .Flag("overhead", s.bOverhead)
        .Raw("times", Array(s.times, SunTime))
        .Text("text", s.strText)
        .Done();
}

std::string Sun(const SunReport& s)
{
    return Object()
        .Value("nowUtcSeconds", static_cast<double>(s.nNowUtcSeconds))
        .Value("localOffsetSeconds", s.nLocalOffsetSeconds)
        .Text("now", s.strNow)
        .Raw("azimuth", Figure(s.azimuth))
        .Raw("elevation", Figure(s.elevation))
        .Flag("belowHorizon", s.bBelowHorizon)
        .Text("localDate", s.strLocalDate)
        .Text("timesHeading", s.strTimesHeading)
        .Raw("satellites", Array(s.satellites, SunSatellite))
        .Done();
}

} // namespace

std::string PointingReportJson(const PointingReport& r)
{
    Object out;
    out.Raw("satellites", Array(r.satellites, Satellite));
    // third, pair, check, skyPlot and sun are each null when the report lacks them; satellites is
    // always an array, empty when there are none.
    out.Raw("third", r.third ? Satellite(*r.third) : "null");
    // magnetic is always written. Its status is one of MagneticStatusName's three names, and a
    // declination that is not given shows as a figure with given false.
    out.Raw("magnetic", Object()
                            .Text("status", MagneticStatusName(r.magnetic.nStatus))
                            .Text("date", r.magnetic.strDate)
                            .Raw("declination", Figure(r.magnetic.declination))
                            .Text("whyNone", r.magnetic.strWhyNone)
                            .Text("compass", r.magnetic.strCompass)
                            .Text("compassSentence", r.magnetic.strCompassSentence)
                            .Raw("horizontalField", Figure(r.magnetic.horizontalField))
                            .Done());
    out.Raw("pair", !r.pair ? "null"
                            : Object()
                                  .Text("verdict", PairVerdictName(r.pair->nVerdict))
                                  .Value("satellite", r.pair->nSatellite)
                                  .Raw("separation", Figure(r.pair->separation))
                                  .Text("text", r.pair->strVerdict)
                                  .Done());
    out.Raw("check", !r.check ? "null"
                              : Object()
                                    .Text("status", CheckStatusName(r.check->nStatus))
                                    .Raw("predictedCount", Figure(r.check->predictedCount))
                                    .Raw("differenceCounts", Figure(r.check->differenceCounts))
                                    .Raw("differenceDegrees", Figure(r.check->differenceDegrees))
                                    .Text("difference", r.check->strDifference)
                                    .Text("verdict", r.check->strVerdict)
                                    .Done());
    out.Raw("skyPlot", r.skyPlot ? SkyPlot(*r.skyPlot) : "null");
    out.Raw("sun", r.sun ? Sun(*r.sun) : "null");
    return out.Done();
}

namespace {

// A pixel to a hundredth: finer than any screen, and short.
std::string Pixels(double value)
{
    // A non-finite coordinate is written null, as in Number.
    if (!std::isfinite(value))
        return "null";
    char text[40];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string shown = text;
    // Trailing zeros go, then a bare point, so 12.50 gives 12.5 and 3.00 gives 3. %.2f always
    // writes a point, so the zeros before it, as in 100.00, are never taken.
    shown.erase(shown.find_last_not_of('0') + 1);
    if (shown.back() == '.')
        shown.pop_back();
    // A small negative rounds to -0.00, is trimmed to -0 and is written 0.
    return shown == "-0" ? "0" : shown;
}

// A list of pixels: [x, y] for a point, [x, y, w, h] for a box.
std::string PixelList(std::initializer_list<double> values)
{
    std::string out = "[";
    for (const double value : values) {
        out += out.size() > 1 ? "," : "";
        out += Pixels(value);
    }
    out += ']';
    return out;
}

std::string PixelPoint(const SkyPixel& p)
{
    return PixelList({p.x, p.y});
}

const char* SkyRoleName(SkyRole role)
{
    switch (role) {
    case SkyRole::Frame:
        return "frame";
    case SkyRole::Empty:
        return "empty";
    case SkyRole::ElevationGrid:
        return "elevationGrid";
    case SkyRole::Horizon:
        return "horizon";
    case SkyRole::AzimuthGrid:
        return "azimuthGrid";
    case SkyRole::ElevationLabel:
        return "elevationLabel";
    case SkyRole::AzimuthLabel:
        return "azimuthLabel";
    case SkyRole::Caption:
        return "caption";
    case SkyRole::Arc:
        return "arc";
    case SkyRole::SunPath:
        return "sunPath";
    case SkyRole::LongitudeTick:
        return "longitudeTick";
    case SkyRole::LongitudeLabel:
        return "longitudeLabel";
    case SkyRole::SatelliteDisc:
        return "satelliteDisc";
    case SkyRole::SatelliteLabel:
        return "satelliteLabel";
    case SkyRole::SunDisc:
        return "sunDisc";
    case SkyRole::SunLabel:
        return "sunLabel";
    }
    return "";
}

std::string SkyItem(const SkyPrimitive& item)
{
    Object out;
    // The box is made for every kind, though only rect and text write it.
    const std::string box = PixelList({item.box.x, item.box.y, item.box.w, item.box.h});
    switch (item.kind) {
    case SkyPrimitive::Kind::Rect:
        out.Text("kind", "rect").Text("role", SkyRoleName(item.role)).Raw("box", box);
        break;
    case SkyPrimitive::Kind::Line:
    // A line and a polyline differ only in their kind's name; both write all their points.
    case SkyPrimitive::Kind::Polyline:
        out.Text("kind", item.kind == SkyPrimitive::Kind::Line ? "line" : "polyline")
            .Text("role", SkyRoleName(item.role))
            .Raw("points", Array(item.points, PixelPoint));
        break;
    case SkyPrimitive::Kind::Disc:
        out.Text("kind", "disc")
            .Text("role", SkyRoleName(item.role))
            .Raw("centre", item.points.empty() ? "null" : PixelPoint(item.points.front()))
            .Raw("radius", Pixels(item.radius));
        break;
    case SkyPrimitive::Kind::Text:
        out.Text("kind", "text")
            .Text("role", SkyRoleName(item.role))
            .Raw("box", box)
            .Text("text", item.text);
        break;
    }
    return out.Done();
}

} // namespace

std::string SkyPlotLayoutJson(const SkyPlotLayout& layout)
{
    // width and height go to a hundredth like every coordinate, and items keep the layout's order.
    return Object()
        .Raw("width", Pixels(layout.width))
        .Raw("height", Pixels(layout.height))
        .Raw("items", Array(layout.items, SkyItem))
        .Done();
}

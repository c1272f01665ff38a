/*
 * Builds the Pointing window: for the site and up to three satellites it computes true and
 * magnetic azimuth, elevation, skew and range, rates satellites 1 and 2 as a calibration pair,
 * checks the third satellite's count against the line the counts at 1 and 2 define, and draws the
 * visible geostationary arc. The caller fills the site, the two longitudes and the counts before
 * DoModal. OnInitDialog attaches a SkyPlot to the plot label, and both it and OnCalculate end in
 * ShowValues, which rewrites every value box and refills the plot's vectors. SkyPlot paints only
 * what ShowValues left there.
 */
#include "ui/PointingDlg.h"

#include "engine/AzimuthCalibration.h"
#include "engine/Magnetic.h"
#include "engine/Pointing.h"
#include "platform/WinApp.h"
#include "ui/EntryRanges.h"
#include "ui/FieldTransferRules.h"
#include "ui/Messages.h"
#include "ui/NumberText.h"
#include "ui/ResourceIds.h"
#include "ui/SignedAngle.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr const char* kDegreeSign = "\xC2\xB0";
// Satellites 1 and 2 come from the form; the third is optional and entered here.
constexpr int kSatellites = 3;

const MessageMapEntry kPointingEntries[] = {
    OnCommandEntry(BN_CLICKED, IDC_PT_CALCULATE, &CPointingDlg::OnCalculate),
    kEndOfMessageMap,
};

// A function-local static shared by every Pointing window; empty means the folder is derived from
// the executable's path.
std::filesystem::path& MagneticFolderOverride()
{
    static std::filesystem::path folder;
    return folder;
}

// Formats with exactly decimals places; if to_chars fails, for instance on a value too long for 64
// chars, FormatDoubleText is used instead.
std::string Fixed(double value, int decimals)
{
    char text[64];
    const auto written =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc{})
        return FormatDoubleText(value);
    // A result made only of '-', '0' and '.' that starts with '-' loses the sign, so -0.001 to two
    // places shows 0.00.
    std::string shown(text, written.ptr);
    // -0.00 reads as a sign that is not there.
    if (shown.find_first_not_of("-0.") == std::string::npos && shown[0] == '-')
        shown.erase(0, 1);
    return shown;
}

std::string Degrees(double value, int decimals = 2)
{
    return Fixed(value, decimals) + kDegreeSign;
}

// Positive values get a plus, except one that shows as 0.00: 3.456 gives +3.46°, and -0.004 gives
// 0.00° because Fixed drops its sign.
std::string SignedDegreesText(double value)
{
    const std::string text = Degrees(value);
    if (text[0] == '-' || Fixed(value, 2) == "0.00")
        return text;
    std::string plus(1, '+');
    plus.append(text);
    return plus;
}

/// An azimuth shown to two decimals never reads 360.00: just short of north
/// is north.
std::string AzimuthText(double azimuth)
{
    // 359.996 rounds to 360.00 and is shown as 0.00°.
    std::string text = Fixed(azimuth, 2);
    if (text == "360.00")
        text = "0.00";
    return text + kDegreeSign;
}

std::string LongitudeText(double longitude)
{
    // Longitudes that show as 0.00 or 180.00 get no side letter, being neither east nor west;
    // -75.5 gives 75.50° W.
    if (Fixed(std::fabs(longitude), 2) == "0.00" || Fixed(std::fabs(longitude), 2) == "180.00")
        return Degrees(std::fabs(longitude));
    return Degrees(std::fabs(longitude)) + (longitude < 0.0 ? " W" : " E");
}

std::string DateText(int year, int month, int day)
{
    char text[32];
    // Year in at least four digits, month and day in two, joined by hyphens.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

bool IsBlankText(const std::string& text)
{
    // A box holding only blanks counts as empty.
    return TrimBlanks(text).empty();
}

/// The two satellites' difference in true azimuth, the short way round.
double AzimuthSeparation(double first, double second)
{
    // Expects azimuths from 0 to 360: 350 and 10 give d = 340, and the short way round is 20.
    const double d = std::fabs(first - second);
    return std::min(d, 360.0 - d);
}

// The separation rule, as the manual gives it.
constexpr double kLeastSeparationDeg = 10.0;
// These thresholds also appear written out in ShowValues' hint texts, as do 5° and 0.5°; change
// the texts along with them.
constexpr double kGoodSeparationDeg = 20.0;
constexpr double kLowElevationDeg = 5.0;
// The check: a good calibration puts the third satellite within this of the
// prediction; a misread count or a neighbouring slot lands further off.
constexpr double kCheckToleranceDeg = 0.5;

// One satellite's inputs and results; while bGiven is false, look and dSkewDeg stay zero and are
// not shown.
struct SatelliteLook {
    bool bGiven = false;
    double dLongitude = 0.0;
    PointingAngles look{};
    double dSkewDeg = 0.0;
};

} // namespace

/// The sky plot: paints the visible geostationary arc into its box, in the
/// box's own font, so that it scales with everything else.
class SkyPlot : public QObject {
  public:
    // The label becomes the plot's QObject parent, so Qt deletes the plot with the label; the
    // event filter routes the label's paint events here.
    explicit SkyPlot(QLabel* box) : QObject(box), m_box(box) { box->installEventFilter(this); }

    struct Point {
        double azimuth;
        double elevation;
    };
    struct Mark {
        Point at;
        std::string label;
        // toward lies a quarter degree further east and serves only to give the arc's direction at
        // the tick.
        Point toward{}; ///< for a longitude, the arc a little further east
    };
    std::vector<Point> arc;       ///< visible part, west to east of the site's sky
    std::vector<Mark> longitudes; ///< every 10 degrees of orbital longitude
    std::vector<Mark> satellites; ///< the window's satellites above the horizon
    // ShowValues sets 180 for a northern site and 0 for a southern one, the half of the sky where
    // the arc lies.
    double centre = 180.0;        ///< the azimuth in the middle of the plot

    // Only schedules a repaint; Paint runs when the label's paint event arrives.
    void Update() { m_box->update(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true swallows the paint event, so the label's own content is never drawn.
        if (watched == m_box && event->type() == QEvent::Paint) {
            Paint();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    // Maps an azimuth to its signed offset from centre in -180 to 180: with centre 180, 90 gives
    // -90 and 270 gives 90; with centre 0, 350 gives -10.
    double Across(double azimuth) const
    {
        double d = std::fmod(azimuth - centre + 540.0, 360.0) - 180.0;
        return d;
    }

    void Paint();
    QLabel* m_box;
};

void SkyPlot::Paint()
{
    QPainter p(m_box);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& palette = m_box->palette();
    p.fillRect(m_box->rect(), palette.base());
    p.setPen(palette.color(QPalette::Mid));
    p.drawRect(m_box->rect().adjusted(0, 0, -1, -1));
    p.setFont(m_box->font());
    const QFontMetrics fm(m_box->font());
    const int line = fm.height();

    // Without an arc, only a note is drawn and nothing below runs.
    if (arc.empty()) {
        p.setPen(palette.color(QPalette::Text));
        p.drawText(m_box->rect(), Qt::AlignCenter,
                   QStringLiteral("No geostationary satellite is above the horizon here."));
        return;
    }

    // Azimuth across (the arc's extent and a margin), elevation up from the
    // horizon to the arc's top rounded up to ten degrees.
    double left = 1e9;
    double right = -1e9;
    double top = 10.0;
    for (const Point& pt : arc) {
        left = std::min(left, Across(pt.azimuth));
        right = std::max(right, Across(pt.azimuth));
        top = std::max(top, pt.elevation);
    }
    // The horizontal extent gets a 5-degree margin and is rounded out to tens; the top gets 3 and
    // is rounded up, never below 20 since top starts at 10. Offsets -62 to 58 and a highest
    // elevation of 41.2 give left -70, right 70, top 50.
    left = std::floor((left - 5.0) / 10.0) * 10.0;
    right = std::ceil((right + 5.0) / 10.0) * 10.0;
    top = std::ceil((top + 3.0) / 10.0) * 10.0;
    // The left margin fits the elevation labels plus spacing; 2.8 lines stay free below for the
    // azimuth labels and the caption.
    const QRectF area(fm.horizontalAdvance(QStringLiteral("90\xB0")) + line * 0.6, line * 0.5,
                      m_box->width() - fm.horizontalAdvance(QStringLiteral("90\xB0")) - line * 1.2,
                      m_box->height() - line * 2.8);
    // Linear mapping: offset left to right across the area, elevation 0 on the bottom edge and top
    // on the upper edge.
    const auto toScreen = [&](const Point& pt) {
        return QPointF(area.left() + (Across(pt.azimuth) - left) / (right - left) * area.width(),
                       area.bottom() - pt.elevation / top * area.height());
    };

    // Grid: elevation every 10 degrees, azimuth every 30.
    p.setPen(QPen(palette.color(QPalette::Midlight), 1));
    const QColor textColour = palette.color(QPalette::Text);
    // The 0.01 lets the line at exactly top through despite rounding; the horizon line is drawn in
    // the text colour, the others dimmer.
    for (double el = 0.0; el <= top + 0.01; el += 10.0) {
        const double y = area.bottom() - el / top * area.height();
        p.setPen(QPen(el == 0.0 ? textColour : palette.color(QPalette::Mid), 1));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(textColour);
        p.drawText(QRectF(0, y - line / 2.0, area.left() - line * 0.3, line),
                   Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(static_cast<int>(el)) + QChar(0xB0));
    }
    // Lines fall on multiples of 30 in offset, and since centre is 0 or 180, on multiples of 30 in
    // true azimuth too. The label adds centre back, so offset -90 with centre 180 shows 90°, and
    // it is clamped to stay inside the box.
    for (double az = std::ceil(left / 30.0) * 30.0; az <= right + 0.01; az += 30.0) {
        const double x = area.left() + (az - left) / (right - left) * area.width();
        p.setPen(QPen(palette.color(QPalette::Mid), 1, Qt::DotLine));
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        p.setPen(textColour);
        const int shown = static_cast<int>(std::lround(std::fmod(az + centre + 720.0, 360.0)));
        const QString text = QString::number(shown) + QChar(0xB0);
        const double width = fm.horizontalAdvance(text);
        const double textLeft = std::clamp(x - width / 2, 0.0, m_box->width() - width - 2.0);
        p.drawText(QRectF(textLeft, area.bottom() + line * 0.2, width + 1, line),
                   Qt::AlignLeft | Qt::AlignTop, text);
    }
    p.drawText(QRectF(area.left(), area.bottom() + line * 1.25, area.width(), line),
               Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("true azimuth; the arc's ticks every 10\u00b0 of orbital longitude"));

    // The arc itself.
    QPainterPath path;
    path.moveTo(toScreen(arc.front()));
    for (const Point& pt : arc)
        path.lineTo(toScreen(pt));
    p.setPen(QPen(textColour, 1.5));
    p.drawPath(path);

    // The satellites come first: their marks and names are what the window
    // is about, so the longitudes' labels give way to them.
    const QColor mark = palette.color(QPalette::Highlight);
    const double r = line * 0.3;
    // A satellite's number is centred in this box, just above its dot.
    const auto nameBox = [&](QPointF at, double width) {
        return QRectF(at.x() - width / 2, at.y() - r - line * 1.05, width, line);
    };
    // Satellite dots and name boxes are reserved first, so no longitude label covers them; each
    // label placed is added as well, so earlier longitudes win over later ones.
    std::vector<QRectF> taken;
    for (const Mark& m : satellites) {
        const QPointF at = toScreen(m.at);
        taken.push_back(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
        taken.push_back(nameBox(at, fm.horizontalAdvance(QString::fromStdString(m.label))));
    }

    // Orbital longitudes: a tick across the arc each, and a label outside the
    // arc where it crowds no other. The arc bows upwards, so a label beyond
    // its tangent keeps clear of the line itself on the steep sides too.
    const QRectF room(area.left(), 1.0, m_box->width() - 1.0 - area.left(), area.bottom() - 1.0);
    for (const Mark& m : longitudes) {
        const QPointF at = toScreen(m.at);
        // along is the unit tangent toward east, and out its perpendicular turned to point up the
        // screen (negative y); a zero-length tangent falls back to straight up.
        QPointF along = toScreen(m.toward) - at;
        const double length = std::hypot(along.x(), along.y());
        along = length > 0.0 ? along / length : QPointF(1.0, 0.0);
        QPointF out(along.y(), -along.x());
        if (out.y() > 0.0)
            out = -out;
        p.setPen(QPen(textColour, 1));
        p.drawLine(at - out * (line * 0.25), at + out * (line * 0.25));
        const QString text = QString::fromStdString(m.label);
        const double width = fm.horizontalAdvance(text);
        // reach is half the label box's extent along out, so the box's near side stays beyond the
        // tick's end on steep and flat parts of the arc alike.
        const double reach = std::fabs(out.x()) * width / 2 + std::fabs(out.y()) * line / 2;
        const QPointF middle = at + out * (line * 0.35 + reach);
        const QRectF box(middle.x() - width / 2, middle.y() - line / 2.0, width, line);
        const QRectF spaced = box.adjusted(-line * 0.3, 0, line * 0.3, 0);
        const bool crowded = std::any_of(taken.begin(), taken.end(),
                                         [&](const QRectF& t) { return t.intersects(spaced); });
        // A label is drawn only if its box, widened by 0.3 line on each side, touches nothing
        // taken and lies wholly within room.
        if (!crowded && room.contains(box)) {
            p.setPen(palette.color(QPalette::PlaceholderText));
            p.drawText(box, Qt::AlignCenter, text);
            taken.push_back(box);
        }
    }

    // The satellites, marked and named.
    for (const Mark& m : satellites) {
        // Drawn last, so dots and numbers sit above the arc, ticks and labels; the name box is
        // drawn 8 lines wide, but only the measured text width was reserved.
        const QPointF at = toScreen(m.at);
        p.setPen(QPen(mark.darker(140), 1));
        p.setBrush(mark);
        p.drawEllipse(at, r, r);
        p.setBrush(Qt::NoBrush);
        p.setPen(textColour);
        p.drawText(nameBox(at, line * 8), Qt::AlignHCenter | Qt::AlignBottom,
                   QString::fromStdString(m.label));
    }
}

const MessageMap CPointingDlg::messageMap{&CDialog::messageMap, kPointingEntries};

const MessageMap* CPointingDlg::GetMessageMap() const
{
    return &messageMap;
}

// The model date defaults to today's date in UTC, since system_clock counts Unix time.
CPointingDlg::CPointingDlg(CDialog* parent) : CDialog(IDD_POINTING, parent)
{
    using namespace std::chrono;
    const year_month_day today{floor<days>(system_clock::now())};
    m_nModelYear = static_cast<int>(today.year());
    m_nModelMonth = static_cast<int>(static_cast<unsigned>(today.month()));
    m_nModelDay = static_cast<int>(static_cast<unsigned>(today.day()));
}

CPointingDlg::~CPointingDlg() = default;

std::filesystem::path CPointingDlg::MagneticModelFolder()
{
    if (!MagneticFolderOverride().empty())
        return MagneticFolderOverride();
    return MagneticModelFolderFor(AfxGetExecutablePath());
}

void CPointingDlg::SetMagneticModelFolder(const std::filesystem::path& folder)
{
    MagneticFolderOverride() = folder;
}

// Height always moves, with its range check; the third satellite's boxes follow the rules below.
void CPointingDlg::TransferFields(CFieldTransfer& fx)
{
    CDialog::TransferFields(fx);
    TransferDouble(fx, IDC_PT_HEIGHT, m_dSiteHeightM);
    CheckDoubleRange(fx, m_dSiteHeightM, kMinPointingHeightM, kMaxPointingHeightM);
    // The third satellite is optional: its boxes are read, with the form's
    // rules, only once its degrees are there.
    TransferText(fx, IDC_PT_SAT3_LON_DEG, m_strSat3LonDeg);
    // The degrees travel as text and are converted and range-checked only on a read with non-blank
    // text; a blank box leaves m_dSat3LonDeg from the last read.
    const bool sat3 = !IsBlankText(m_strSat3LonDeg);
    if (fx.m_bRead && sat3) {
        TransferDouble(fx, IDC_PT_SAT3_LON_DEG, m_dSat3LonDeg);
        CheckDoubleRange(fx, m_dSat3LonDeg, 0.0, kMaxLongitudeDegrees);
    }
    // On a write, the minutes box always gets m_nSat3LonMin; on a read it is parsed and checked
    // only for a given satellite.
    if (!fx.m_bRead || sat3) {
        TransferInt(fx, IDC_PT_SAT3_LON_MIN, m_nSat3LonMin);
        CheckIntRange(fx, m_nSat3LonMin, 0, kMaxMinutes);
    }
    TransferRadio(fx, IDC_PT_SAT3_EAST, m_nSat3LonSide);
    TransferText(fx, IDC_PT_SAT3_AZ_COUNT, m_strSat3AzCount);
    // The count is read only when a third satellite is given and its own text is non-blank.
    if (fx.m_bRead && sat3 && !IsBlankText(m_strSat3AzCount)) {
        TransferInt(fx, IDC_PT_SAT3_AZ_COUNT, m_nSat3AzCount);
        CheckIntRange(fx, m_nSat3AzCount, kMinAzimuthCount, kMaxAzimuthCount);
    }
}

bool CPointingDlg::OnInitDialog()
{
    const bool focusFirst = CDialog::OnInitDialog();
    // The plot control's window handle is the QLabel itself; the SkyPlot belongs to that label, so
    // the defaulted destructor does not delete it.
    if (CWnd* plot = GetDlgItem(IDC_PT_SKY_PLOT))
        m_pSkyPlot = new SkyPlot(static_cast<QLabel*>(plot->GetSafeHwnd()));
    ShowValues();
    return focusFirst;
}

void CPointingDlg::OnCalculate()
{
    // With a refused box, nothing is recomputed and the last values stay shown.
    if (!UpdateFields(true))
        return;
    ShowValues();
}

void CPointingDlg::ShowValues()
{
    // Controls that do not exist are skipped.
    const auto show = [this](int id, const std::string& text) {
        if (CWnd* control = GetDlgItem(id))
            control->SetWindowText(text);
    };

    const bool sat3Given = !IsBlankText(m_strSat3LonDeg);
    const bool sat3CountGiven = sat3Given && !IsBlankText(m_strSat3AzCount);
    SatelliteLook sats[kSatellites];
    sats[0].dLongitude = m_dSat1Longitude;
    sats[1].dLongitude = m_dSat2Longitude;
    // The third longitude is combined even when not given, because PredictThirdSatelliteCount
    // below receives it either way; its prediction is used only for a given satellite.
    sats[2].dLongitude = SignedDegrees(m_dSat3LonDeg, m_nSat3LonMin, m_nSat3LonSide);
    sats[0].bGiven = sats[1].bGiven = true;
    sats[2].bGiven = sat3Given;
    for (SatelliteLook& s : sats) {
        if (!s.bGiven)
            continue;
        s.look =
            ComputePointingAngles(m_dSiteLatitude, m_dSiteLongitude, m_dSiteHeightM, s.dLongitude);
        s.dSkewDeg = ComputePolarisationSkew(m_dSiteLatitude, m_dSiteLongitude, m_dSiteHeightM,
                                             s.dLongitude);
    }

    // The status selects the text: MagOk shows the signed value, its side and the model date, and
    // the others say why there is none; the magnetic azimuths below also depend on MagOk.
    const MagneticDeclination magnetic = ComputeMagneticDeclination(
        MagneticModelFolder(), m_dSiteLatitude, m_dSiteLongitude, m_dSiteHeightM,
        DecimalYear(m_nModelYear, m_nModelMonth, m_nModelDay));
    const std::string date = DateText(m_nModelYear, m_nModelMonth, m_nModelDay);
    switch (magnetic.nStatus) {
    case MagOk:
        show(IDC_PT_DECLINATION, SignedDegreesText(magnetic.dDeclinationDeg) +
                                     (magnetic.dDeclinationDeg < 0.0 ? " (west)" : " (east)") +
                                     ", WMM2025 for " + date);
        break;
    case MagOutsideModelYears:
        show(IDC_PT_DECLINATION,
             "None: " + date + " lies outside WMM2025's years, 2025.0 to 2030.0");
        break;
    case MagModelMissing:
        show(IDC_PT_DECLINATION, kMsgMagneticModelMissing);
        break;
    }

    for (int i = 0; i < kSatellites; ++i) {
        const SatelliteLook& s = sats[i];
        const auto value = [&](int row, const std::string& text) {
            show(PointingValueId(i, row), text);
        };
        // An absent third satellite blanks every row, so values from an earlier calculation do not
        // linger.
        if (!s.bGiven) {
            for (int row = 0; row < kPtValueRows; ++row)
                value(row, "");
            continue;
        }
        value(kPtLongitude, LongitudeText(s.dLongitude));
        value(kPtTrueAzimuth, AzimuthText(s.look.dAzimuthDeg));
        value(kPtMagneticAzimuth,
              magnetic.nStatus == MagOk
                  ? AzimuthText(MagneticAzimuth(s.look.dAzimuthDeg, magnetic.dDeclinationDeg))
                  : std::string("none"));
        value(kPtElevation, Degrees(s.look.dElevationDeg));
        // A NaN skew marks a satellite overhead, where skew has no value.
        value(kPtSkew, std::isnan(s.dSkewDeg) ? std::string("none (overhead)")
                                              : SignedDegreesText(s.dSkewDeg));
        value(kPtRange, Fixed(s.look.dRangeKm, 1) + " km");
        value(kPtHorizon, s.look.dElevationDeg < 0.0 ? "below the horizon" : "above the horizon");
    }

    // How well the pair suits a calibration.
    const double separation = AzimuthSeparation(sats[0].look.dAzimuthDeg, sats[1].look.dAzimuthDeg);
    show(IDC_PT_SEPARATION, Degrees(separation));
    std::string hint;
    // The first hint that applies wins, in this order: a satellite below the horizon (satellite 1
    // named if both are), a separation under 10°, an elevation under 5°, a separation under 20°.
    // Separation 15° with both satellites at 30° elevation reads as usable.
    if (sats[0].look.dElevationDeg < 0.0 || sats[1].look.dElevationDeg < 0.0)
        hint = std::string("Satellite ") + (sats[0].look.dElevationDeg < 0.0 ? "1" : "2") +
               " is below the horizon:\nchoose another.";
    else if (separation < kLeastSeparationDeg)
        hint = "Too close together for a good line:\nchoose satellites 10\xC2\xB0 or more apart.";
    else if (sats[0].look.dElevationDeg < kLowElevationDeg ||
             sats[1].look.dElevationDeg < kLowElevationDeg)
        hint = std::string("Satellite ") +
               (sats[0].look.dElevationDeg < kLowElevationDeg ? "1" : "2") +
               " stands under 5\xC2\xB0:\nobstacles may hide it.";
    else if (separation < kGoodSeparationDeg)
        hint = "Usable; 20\xC2\xB0 or more apart makes\na misread count matter less.";
    else
        hint = "Well apart: a good pair\nfor a calibration.";
    show(IDC_PT_SEPARATION_HINT, hint);

    // The check on the third satellite.
    std::string predicted;
    std::string difference;
    std::string check;
    // Without both counts from the form, no prediction is made, even with a third satellite
    // entered.
    if (!m_bCountsRead) {
        check = "The check needs the counts at satellites 1 and 2:\nenter both on the form first.";
    } else {
        const AzimuthCalibrationInput input{m_dSiteLatitude,  m_dSiteLongitude, m_dSat1Longitude,
                                            m_dSat2Longitude, m_nSat1AzCount,   m_nSat2AzCount};
        const ThirdSatelliteCheck result = PredictThirdSatelliteCount(input, sats[2].dLongitude);
        if (result.nStatus != AzCalOk) {
            check = "Satellites 1 and 2 are too close together\nto fit a line: no check.";
        } else if (!sat3Given) {
            check = "Enter a third satellite's longitude to see\nthe count the calibration "
                    "predicts there.";
        } else {
            // The prediction is rounded to a whole count and shown whenever a third satellite is
            // given, even below the horizon or without a read count.
            const std::int32_t count = RoundToInt32(result.dPredictedCount);
            predicted = FormatIntText(count);
            if (sats[2].look.dElevationDeg < 0.0) {
                check = "Satellite 3 is below the horizon:\nchoose another to check on.";
            } else if (!sat3CountGiven) {
                check = "Point at satellite 3 and enter the count\nthe sensor reads there.";
            } else {
                // counts is the read count minus the prediction: 1520 read against 1500 predicted
                // shows +20 counts, and 0 shows without a sign. A NaN degree difference is
                // reported as equal counts at satellites 1 and 2.
                const int counts = m_nSat3AzCount - count;
                const double degrees = CheckDifferenceDegrees(result, m_nSat3AzCount);
                const std::string countText =
                    (counts > 0 ? "+" : "") + FormatIntText(counts) + " counts";
                if (std::isnan(degrees)) {
                    difference = countText;
                    check = "The counts at satellites 1 and 2 are equal:\nthe line has no slope.";
                } else {
                    difference = countText + ", " + SignedDegreesText(degrees);
                    // Within kCheckToleranceDeg either way counts as holding.
                    check = std::fabs(degrees) <= kCheckToleranceDeg
                                ? "Within 0.5\xC2\xB0 of the prediction:\nthe calibration holds."
                                : "More than 0.5\xC2\xB0 off: check the counts read,\nthe "
                                  "longitudes and the site.";
                }
            }
        }
    }
    // All three boxes are written every time, so empty strings wipe an earlier check.
    show(IDC_PT_PREDICTED, predicted);
    show(IDC_PT_DIFFERENCE, difference);
    show(IDC_PT_CHECK_TEXT, check);

    // The sky plot and its description for screen readers.
    if (m_pSkyPlot == nullptr)
        return;
    SkyPlot& plot = *m_pSkyPlot;
    plot.arc.clear();
    plot.longitudes.clear();
    plot.satellites.clear();
    plot.centre = m_dSiteLatitude >= 0.0 ? 180.0 : 0.0;
    double highest = -90.0;
    double highestAzimuth = 0.0;
    std::optional<double> firstAz;
    double lastAz = 0.0;
    // Every tenth of a degree of orbital longitude within a quarter turn
    // either side of the site; the horizon lies within 81.3 degrees.
    for (int step = -900; step <= 900; ++step) {
        // Tenth-degree steps from 90° west to 90° east of the site give 1801 samples; only those
        // above the horizon join the arc, and the first, last and highest of them feed the
        // description.
        const double lon = m_dSiteLongitude + step / 10.0;
        const PointingAngles a =
            ComputePointingAngles(m_dSiteLatitude, m_dSiteLongitude, m_dSiteHeightM, lon);
        if (a.dElevationDeg < 0.0)
            continue;
        plot.arc.push_back({a.dAzimuthDeg, a.dElevationDeg});
        if (!firstAz)
            firstAz = a.dAzimuthDeg;
        lastAz = a.dAzimuthDeg;
        if (a.dElevationDeg > highest) {
            highest = a.dElevationDeg;
            highestAzimuth = a.dAzimuthDeg;
        }
    }
    // A tick at every whole ten degrees of orbital longitude in that range,
    // wherever the site itself lies.
    const auto first = static_cast<int>(std::ceil((m_dSiteLongitude - 90.0) / 10.0));
    // first and last are the whole tens within 90° of the site: a site at -3.2 gives -9 and 8, so
    // ticks run from -90 to 80.
    const auto last = static_cast<int>(std::floor((m_dSiteLongitude + 90.0) / 10.0));
    for (int ten = first; ten <= last; ++ten) {
        const double lon = ten * 10.0;
        const PointingAngles a =
            ComputePointingAngles(m_dSiteLatitude, m_dSiteLongitude, m_dSiteHeightM, lon);
        if (a.dElevationDeg < 0.0)
            continue;
        // The point a quarter degree east gives the tick's direction along the arc.
        const PointingAngles east =
            ComputePointingAngles(m_dSiteLatitude, m_dSiteLongitude, m_dSiteHeightM, lon + 0.25);
        // remainder folds the longitude into -180 to 180, so 190 is labelled 170W; 0 and 180 carry
        // no letter.
        const long whole = std::lround(std::remainder(lon, 360.0));
        const std::string label =
            std::to_string(std::labs(whole)) +
            (whole == 0 || std::labs(whole) == 180 ? "" : (whole < 0 ? "W" : "E"));
        plot.longitudes.push_back(
            {{a.dAzimuthDeg, a.dElevationDeg}, label, {east.dAzimuthDeg, east.dElevationDeg}});
    }
    // The plot's facts in words, set below as the label's accessible description for screen
    // readers.
    std::string description;
    if (plot.arc.empty()) {
        description = "No geostationary satellite is above the horizon from this site.";
    } else {
        description = "The geostationary arc is above the horizon from azimuth " +
                      AzimuthText(*firstAz) + " to " + AzimuthText(lastAz) +
                      ", highest at elevation " + Degrees(highest) + " at azimuth " +
                      AzimuthText(highestAzimuth) + ".";
    }
    for (int i = 0; i < kSatellites; ++i) {
        const SatelliteLook& s = sats[i];
        if (!s.bGiven)
            continue;
        const std::string name = "Satellite " + std::to_string(i + 1);
        // Only satellites above the horizon get a dot; the others appear in the description as
        // below it.
        if (s.look.dElevationDeg >= 0.0) {
            plot.satellites.push_back(
                {{s.look.dAzimuthDeg, s.look.dElevationDeg}, std::to_string(i + 1)});
            description += " " + name + " at azimuth " + AzimuthText(s.look.dAzimuthDeg) +
                           ", elevation " + Degrees(s.look.dElevationDeg) + ".";
        } else {
            description += " " + name + " is below the horizon.";
        }
    }
    if (CWnd* box = GetDlgItem(IDC_PT_SKY_PLOT))
        box->GetSafeHwnd()->setAccessibleDescription(QString::fromStdString(description));
    plot.Update();
}

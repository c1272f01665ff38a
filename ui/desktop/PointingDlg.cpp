#include "ui/desktop/PointingDlg.h"

#include "engine/Magnetic.h"
#include "platform/WinApp.h"
#include "ui/desktop/FieldTransferRules.h"
#include "ui/model/PointingModel.h"
#include "ui/model/PointingReport.h"
#include "ui/model/ResourceIds.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

const MessageMapEntry kPointingEntries[] = {
    OnCommandEntry(BN_CLICKED, IDC_PT_CALCULATE, &CPointingDlg::OnCalculate),
    kEndOfMessageMap,
};

std::filesystem::path& MagneticFolderOverride()
{
    static std::filesystem::path folder;
    return folder;
}

struct SunClock {
    std::function<std::int64_t()> now;
    std::function<int(std::int64_t)> offsetAt;
};

SunClock& ClockOverride()
{
    static SunClock clock;
    return clock;
}

std::int64_t NowUtcSeconds()
{
    if (ClockOverride().now)
        return ClockOverride().now();
    return QDateTime::currentSecsSinceEpoch();
}

int LocalOffsetAt(std::int64_t utcSeconds)
{
    if (ClockOverride().offsetAt)
        return ClockOverride().offsetAt(utcSeconds);
    return QDateTime::fromSecsSinceEpoch(utcSeconds).offsetFromUtc();
}

// The Sun's path and mark: a colour of its own, away from the palette's
// text and highlight, that reads on a light base and a dark one.
const QColor kSunColour(196, 140, 0);

} // namespace

/// The sky plot: paints the visible geostationary arc into its box, in the
/// box's own font, so that it scales with everything else.
class SkyPlot : public QObject {
  public:
    explicit SkyPlot(QLabel* box) : QObject(box), m_box(box) { box->installEventFilter(this); }

    SkyPlotReport report;

    void Update() { m_box->update(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box && event->type() == QEvent::Paint) {
            Paint();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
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
    const SkyPlotReport& r = report;

    if (r.arc.empty()) {
        p.setPen(palette.color(QPalette::Text));
        p.drawText(m_box->rect(), Qt::AlignCenter, QString::fromStdString(r.strEmpty));
        return;
    }

    // Room on the left for the widest elevation label.
    double labelWidth = 0.0;
    for (const SkyTick& tick : r.elevationTicks)
        labelWidth = std::max<double>(labelWidth,
                                      fm.horizontalAdvance(QString::fromStdString(tick.strLabel)));
    const QRectF area(labelWidth + line * 0.6, line * 0.5, m_box->width() - labelWidth - line * 1.2,
                      m_box->height() - line * 2.8);
    const double left = r.dLeftDeg;
    const double right = r.dRightDeg;
    const double top = r.dTopDeg;
    const auto toScreen = [&](const SkyPoint& pt) {
        return QPointF(area.left() + (pt.dAcrossDeg - left) / (right - left) * area.width(),
                       area.bottom() - pt.dElevationDeg / top * area.height());
    };

    // Grid: elevation every 10 degrees, azimuth every 30.
    const QColor textColour = palette.color(QPalette::Text);
    for (const SkyTick& tick : r.elevationTicks) {
        const double y = area.bottom() - tick.dDeg / top * area.height();
        p.setPen(QPen(tick.dDeg == 0.0 ? textColour : palette.color(QPalette::Mid), 1));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(textColour);
        p.drawText(QRectF(0, y - line / 2.0, area.left() - line * 0.3, line),
                   Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(tick.strLabel));
    }
    for (const SkyTick& tick : r.azimuthTicks) {
        const double x = area.left() + (tick.dDeg - left) / (right - left) * area.width();
        p.setPen(QPen(palette.color(QPalette::Mid), 1, Qt::DotLine));
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        p.setPen(textColour);
        const QString text = QString::fromStdString(tick.strLabel);
        const double width = fm.horizontalAdvance(text);
        const double textLeft = std::clamp(x - width / 2, 0.0, m_box->width() - width - 2.0);
        p.drawText(QRectF(textLeft, area.bottom() + line * 0.2, width + 1, line),
                   Qt::AlignLeft | Qt::AlignTop, text);
    }
    p.drawText(QRectF(area.left(), area.bottom() + line * 1.25, area.width(), line),
               Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(r.strCaption));

    // The arc itself.
    QPainterPath path;
    path.moveTo(toScreen(r.arc.front()));
    for (const SkyPoint& pt : r.arc)
        path.lineTo(toScreen(pt));
    p.setPen(QPen(textColour, 1.5));
    p.drawPath(path);

    // The Sun's path today, under the satellites' marks.
    p.save();
    p.setClipRect(area.adjusted(-1, -1, 1, 1));
    for (const std::vector<SkyPoint>& piece : r.sunPath) {
        QPainterPath sun;
        sun.moveTo(toScreen(piece.front()));
        for (const SkyPoint& pt : piece)
            sun.lineTo(toScreen(pt));
        p.setPen(QPen(kSunColour, 1.5, Qt::DashLine));
        p.drawPath(sun);
    }
    p.restore();

    // The satellites come first: their marks and names are what the window
    // is about, so the longitudes' labels give way to them.
    const QColor mark = palette.color(QPalette::Highlight);
    const double radius = line * 0.3;
    // A satellite's number is centred in this box, just above its dot.
    const auto nameBox = [&](QPointF at, double width) {
        return QRectF(at.x() - width / 2, at.y() - radius - line * 1.05, width, line);
    };
    std::vector<QRectF> taken;
    for (const SkyMark& m : r.satellites) {
        const QPointF at = toScreen(m.at);
        taken.push_back(QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius));
        taken.push_back(nameBox(at, fm.horizontalAdvance(QString::fromStdString(m.strLabel))));
    }
    // The Sun now: a disc, its name to its right.
    const double sunRadius = line * 0.4;
    QRectF sunName;
    if (r.sunNow) {
        const QPointF at = toScreen(*r.sunNow);
        const QString name = QString::fromStdString(r.strSunLabel);
        const double width = fm.horizontalAdvance(name);
        sunName = QRectF(at.x() + sunRadius + line * 0.2, at.y() - line / 2.0, width + 1, line);
        // Near the right edge the name goes to the left.
        if (sunName.right() > m_box->width() - 2.0)
            sunName.moveRight(at.x() - sunRadius - line * 0.2);
        taken.push_back(
            QRectF(at.x() - sunRadius, at.y() - sunRadius, 2 * sunRadius, 2 * sunRadius));
        taken.push_back(sunName);
    }

    // Orbital longitudes: a tick across the arc each, and a label outside the
    // arc where it crowds no other. The arc bows upwards, so a label beyond
    // its tangent keeps clear of the line itself on the steep sides too.
    const QRectF room(area.left(), 1.0, m_box->width() - 1.0 - area.left(), area.bottom() - 1.0);
    for (const SkyMark& m : r.longitudes) {
        const QPointF at = toScreen(m.at);
        QPointF along = toScreen(m.toward) - at;
        const double length = std::hypot(along.x(), along.y());
        along = length > 0.0 ? along / length : QPointF(1.0, 0.0);
        QPointF out(along.y(), -along.x());
        if (out.y() > 0.0)
            out = -out;
        p.setPen(QPen(textColour, 1));
        p.drawLine(at - out * (line * 0.25), at + out * (line * 0.25));
        const QString text = QString::fromStdString(m.strLabel);
        const double width = fm.horizontalAdvance(text);
        const double reach = std::fabs(out.x()) * width / 2 + std::fabs(out.y()) * line / 2;
        const QPointF middle = at + out * (line * 0.35 + reach);
        const QRectF box(middle.x() - width / 2, middle.y() - line / 2.0, width, line);
        const QRectF spaced = box.adjusted(-line * 0.3, 0, line * 0.3, 0);
        const bool crowded = std::any_of(taken.begin(), taken.end(),
                                         [&](const QRectF& t) { return t.intersects(spaced); });
        if (!crowded && room.contains(box)) {
            p.setPen(palette.color(QPalette::PlaceholderText));
            p.drawText(box, Qt::AlignCenter, text);
            taken.push_back(box);
        }
    }

    // The satellites, marked and named.
    for (const SkyMark& m : r.satellites) {
        const QPointF at = toScreen(m.at);
        p.setPen(QPen(mark.darker(140), 1));
        p.setBrush(mark);
        p.drawEllipse(at, radius, radius);
        p.setBrush(Qt::NoBrush);
        p.setPen(textColour);
        p.drawText(nameBox(at, line * 8), Qt::AlignHCenter | Qt::AlignBottom,
                   QString::fromStdString(m.strLabel));
    }
    if (r.sunNow) {
        const QPointF at = toScreen(*r.sunNow);
        p.setPen(QPen(kSunColour.darker(140), 1));
        p.setBrush(kSunColour);
        p.drawEllipse(at, sunRadius, sunRadius);
        p.setBrush(Qt::NoBrush);
        p.setPen(textColour);
        p.drawText(sunName, Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(r.strSunLabel));
    }
}

const MessageMap CPointingDlg::messageMap{&CDialog::messageMap, kPointingEntries};

const MessageMap* CPointingDlg::GetMessageMap() const
{
    return &messageMap;
}

CPointingDlg::CPointingDlg(CDialog* parent) : CDialog(IDD_POINTING, parent)
{
    SetModelDateToday(*this);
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

void CPointingDlg::SetClock(std::function<std::int64_t()> nowUtcSeconds,
                            std::function<int(std::int64_t)> localOffsetAt)
{
    ClockOverride() = {std::move(nowUtcSeconds), std::move(localOffsetAt)};
}

void CPointingDlg::TransferFields(CFieldTransfer& fx)
{
    CDialog::TransferFields(fx);
    FieldTransferVisitor transfer{fx};
    VisitPointingFields(*this, transfer);
}

bool CPointingDlg::OnInitDialog()
{
    const bool focusFirst = CDialog::OnInitDialog();
    if (CWnd* plot = GetDlgItem(PointingSkyPlotId()))
        m_pSkyPlot = new SkyPlot(static_cast<QLabel*>(plot->GetSafeHwnd()));
    ShowValues();
    StartSunTimer();
    return focusFirst;
}

void CPointingDlg::StartSunTimer()
{
    if (m_pSunTimer == nullptr) {
        m_pSunTimer = new QTimer(GetSafeHwnd());
        m_pSunTimer->setObjectName("sunMinute");
        m_pSunTimer->setSingleShot(true);
        m_pSunTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_pSunTimer, &QTimer::timeout, GetSafeHwnd(), [this] { OnSunMinute(); });
    }
    // On the next whole minute of the clock, when the shown time changes.
    const std::int64_t now = NowUtcSeconds();
    const std::int64_t intoMinute = ((now % 60) + 60) % 60;
    m_pSunTimer->start(static_cast<int>((60 - intoMinute) * 1000));
}

void CPointingDlg::OnSunMinute()
{
    ShowValues();
    StartSunTimer();
}

void CPointingDlg::OnCalculate()
{
    if (!UpdateFields(true))
        return;
    ShowValues();
}

void CPointingDlg::ShowValues()
{
    const std::int64_t now = NowUtcSeconds();
    PointingShown shown = ShowPointing(*this, MagneticModelFolder(), {now, LocalOffsetAt});
    for (const ShownText& c : shown.shown) {
        CWnd* control = GetDlgItem(c.controlId);
        if (control == nullptr)
            continue;
        // A figure that stays as it was keeps the operator's selection in
        // its box, each minute too; and a screen reader hears only what
        // changed (Qt tells it of each new name).
        if (control->GetWindowText() != c.text)
            control->SetWindowText(c.text);
        QWidget* widget = control->GetSafeHwnd();
        const QString name = QString::fromStdString(c.name);
        if (!name.isEmpty() && widget->accessibleName() != name)
            widget->setAccessibleName(name);
        const QString description = QString::fromStdString(c.description);
        if (!description.isEmpty() && widget->accessibleDescription() != description)
            widget->setAccessibleDescription(description);
    }
    if (m_pSkyPlot != nullptr && shown.report.skyPlot) {
        m_pSkyPlot->report = std::move(*shown.report.skyPlot);
        m_pSkyPlot->Update();
    }
}

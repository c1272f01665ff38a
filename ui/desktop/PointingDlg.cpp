/*
 * Runs the Pointing window, which reads its fields through the shared transfer visitor. Each shown
 * value, each accessible name and the sky plot come from ShowPointing, which is given the
 * magnetic-model folder, the current UTC time and a local-offset function. A single-shot timer
 * fires at each whole second of the clock, refreshes the values and rearms itself, so the shown
 * time and Sun follow the clock while the window is open. The folder and the clock are
 * process-wide overrides held in function-local statics; when they are unset, the executable's
 * folder and the system clock are used. SkyPlot paints the layout report into a label by
 * intercepting that label's paint events.
 */
#include "ui/desktop/PointingDlg.h"

#include "engine/Magnetic.h"
#include "platform/WinApp.h"
#include "ui/desktop/FieldTransferRules.h"
#include "ui/model/PointingModel.h"
#include "ui/model/PointingReport.h"
#include "ui/model/ResourceIds.h"
#include "ui/model/SkyPlotLayout.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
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

// Empty means no override; the folder is shared by every Pointing window in the process and lasts
// until it is set again.
std::filesystem::path& MagneticFolderOverride()
{
    static std::filesystem::path folder;
    return folder;
}

// Either function may be empty, and each one that is empty falls back on its own to the system
// clock or to Qt's local offset.
struct SunClock {
    std::function<std::int64_t()> now;
    std::function<int(std::int64_t)> offsetAt;
};

SunClock& ClockOverride()
{
    static SunClock clock;
    return clock;
}

// Seconds since the Unix epoch, in UTC.
std::int64_t NowUtcSeconds()
{
    if (ClockOverride().now)
        return ClockOverride().now();
    return QDateTime::currentSecsSinceEpoch();
}

// Seconds east of UTC at that instant in Qt's local time zone, so a daylight-saving change at that
// moment is taken into account.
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
    // The plot is a child QObject of the label, so destroying the label deletes it; the event
    // filter routes the label's paints to Paint.
    explicit SkyPlot(QLabel* box) : QObject(box), m_box(box) { box->installEventFilter(this); }

    // Set by ShowValues before Update; Paint lays it out afresh on every paint, at the label's
    // current size.
    SkyPlotReport report;

    void Update() { m_box->update(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true after painting keeps the label from painting its own contents over the
        // plot.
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
    p.setFont(m_box->font());
    const QFontMetrics fm(m_box->font());
    // The layout takes the pixel size, the line height and a width measurer, so text boxes fit the
    // font actually in use.
    const SkyPlotLayout layout = LayOutSkyPlot(
        report, m_box->width(), m_box->height(), fm.height(), [&](const std::string& text) {
            return fm.horizontalAdvance(QString::fromStdString(text));
        });

    // Each role in the palette's colours, so that the plot follows the
    // desktop's theme; the Sun in a colour of its own.
    const QPalette& palette = m_box->palette();
    const QColor text = palette.color(QPalette::Text);
    const QColor mid = palette.color(QPalette::Mid);
    const QColor mark = palette.color(QPalette::Highlight);
    const auto line = [&](const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
        p.setPen(QPen(colour, width, style));
        p.setBrush(Qt::NoBrush);
    };
    const auto points = [](const SkyPrimitive& item) {
        QPolygonF polygon;
        for (const SkyPixel& pt : item.points)
            polygon << QPointF(pt.x, pt.y);
        return polygon;
    };
    // Each item first sets pen and brush by role, then draws by kind; items draw in list order, so
    // later ones paint over earlier ones.
    for (const SkyPrimitive& item : layout.items) {
        switch (item.role) {
        case SkyRole::Frame:
            // The frame fills the whole box with the base colour and outlines it; continue skips
            // the kind switch, so the frame's own rect is not drawn again.
            p.fillRect(m_box->rect(), palette.base());
            line(mid, 1);
            // Shrinking by one keeps the outline inside the widget: a 200 by 100 box is outlined
            // over pixels 0 to 199 and 0 to 99.
            p.drawRect(m_box->rect().adjusted(0, 0, -1, -1));
            continue;
        case SkyRole::ElevationGrid:
            line(mid, 1);
            break;
        case SkyRole::AzimuthGrid:
            line(mid, 1, Qt::DotLine);
            break;
        case SkyRole::Horizon:
        case SkyRole::LongitudeTick:
            line(text, 1);
            break;
        case SkyRole::Arc:
            line(text, 1.5);
            break;
        case SkyRole::SunPath:
            line(kSunColour, 1.5, Qt::DashLine);
            break;
        case SkyRole::SatelliteDisc:
            p.setPen(QPen(mark.darker(140), 1));
            p.setBrush(mark);
            break;
        case SkyRole::SunDisc:
            p.setPen(QPen(kSunColour.darker(140), 1));
            p.setBrush(kSunColour);
            break;
        case SkyRole::LongitudeLabel:
            p.setPen(palette.color(QPalette::PlaceholderText));
            break;
        case SkyRole::Empty:
        case SkyRole::ElevationLabel:
        case SkyRole::AzimuthLabel:
        case SkyRole::Caption:
        case SkyRole::SatelliteLabel:
        case SkyRole::SunLabel:
            p.setPen(text);
            break;
        }
        switch (item.kind) {
        case SkyPrimitive::Kind::Rect:
            p.drawRect(QRectF(item.box.x, item.box.y, item.box.w, item.box.h));
            break;
        case SkyPrimitive::Kind::Line:
        case SkyPrimitive::Kind::Polyline:
            p.drawPolyline(points(item));
            break;
        case SkyPrimitive::Kind::Disc:
            // A disc is centred on its first point, so a disc item must hold at least one point.
            p.drawEllipse(QPointF(item.points.front().x, item.points.front().y), item.radius,
                          item.radius);
            break;
        case SkyPrimitive::Kind::Text:
            // TextDontClip lets a label wider than its layout box still draw in full.
            p.drawText(QRectF(item.box.x, item.box.y, item.box.w, item.box.h),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                       QString::fromStdString(item.text));
            break;
        }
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
    // Without an override, the folder is derived from the running executable's path.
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
    // Starting the timer after the first ShowValues makes the next refresh fall on the next whole
    // second.
    StartSunTimer();
    return focusFirst;
}

void CPointingDlg::StartSunTimer()
{
    // The timer is created once, owned by the window's widget, and reused; later calls only
    // restart it.
    if (m_pSunTimer == nullptr) {
        m_pSunTimer = new QTimer(GetSafeHwnd());
        m_pSunTimer->setObjectName("sunSecond");
        m_pSunTimer->setSingleShot(true);
        m_pSunTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_pSunTimer, &QTimer::timeout, GetSafeHwnd(), [this] { OnSunSecond(); });
    }
    // On the next whole second of the clock, when the shown time changes; a
    // pinned clock has no fraction of a second.
    const qint64 intoSecond =
        ClockOverride().now ? 0 : ((QDateTime::currentMSecsSinceEpoch() % 1000) + 1000) % 1000;
    // Example: 250 ms into a second gives a 750 ms wait, and the double modulo keeps intoSecond
    // within 0 to 999 even for times before the epoch. A pinned clock always waits a full 1000 ms.
    m_pSunTimer->start(static_cast<int>(1000 - intoSecond));
}

void CPointingDlg::OnSunSecond()
{
    ShowValues();
    // Rearming on each tick, rather than using a repeating timer, lines the next tick up with the
    // clock's second again.
    StartSunTimer();
}

void CPointingDlg::OnCalculate()
{
    // A refused field stops here, and the timer keeps showing values from the last accepted
    // fields.
    if (!UpdateFields(true))
        return;
    ShowValues();
}

void CPointingDlg::ShowValues()
{
    const std::int64_t now = NowUtcSeconds();
    // Passing LocalOffsetAt rather than a fixed offset lets the model find the offset at any
    // instant, and a clock override reaches the model too.
    PointingShown shown = ShowPointing(*this, MagneticModelFolder(), {now, LocalOffsetAt});
    for (const ShownText& c : shown.shown) {
        CWnd* control = GetDlgItem(c.controlId);
        if (control == nullptr)
            continue;
        // A figure that stays as it was keeps the operator's selection in
        // its box, each second too; and a screen reader hears only what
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
    // With no report or no plot control, the plot keeps showing its last report.
    if (m_pSkyPlot != nullptr && shown.report.skyPlot) {
        m_pSkyPlot->report = std::move(*shown.report.skyPlot);
        m_pSkyPlot->Update();
    }
}

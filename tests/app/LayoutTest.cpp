// The windows keep their template layout at the screen's scale: every
// control where the template puts it, none overlapping another (the group
// boxes frame their rows on purpose), and no text cut off. CTest runs this
// at QT_SCALE_FACTOR 1, 1.5 and 2, and at a 16-point desktop font set
// through a platform theme (OSTRAVEN_TEST_DESKTOP_POINTS names it).
#include "app/AzimuthCalApp.h"
#include "engine/Sun.h"
#include "platform/ControlFactory.h"
#include "platform/Resources.h"
#include "support/ModalHelpers.h"
#include "ui/desktop/AboutDlg.h"
#include "ui/desktop/AzimuthCalDlg.h"
#include "ui/desktop/PointingDlg.h"
#include "ui/desktop/SolutionDlg.h"
#include "ui/model/ResourceIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// The texts inside a widget that must show whole, with the room they get.
void ExpectTextFits(QWidget* w, const QString& where)
{
    const QFontMetrics m(w->font());
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!label->pixmap().isNull())
            return;
        // A framed label keeps its text half an x clear of the frame, as
        // the toolkit indents it on the aligned side, on both sides.
        const int clearance =
            label->frameWidth() > 0 && label->indent() < 0 ? m.horizontalAdvance('x') / 2 : 0;
        for (const QString& line : label->text().split('\n'))
            EXPECT_LE(m.horizontalAdvance(line) + 2 * clearance, label->contentsRect().width())
                << where.toStdString() << ": \"" << line.toStdString() << "\"";
        EXPECT_LE(m.height() * static_cast<int>(label->text().count('\n') + 1),
                  label->contentsRect().height())
            << where.toStdString();
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        const int indicator =
            radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio) +
            radio->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio);
        EXPECT_LE(indicator + m.horizontalAdvance(radio->text()), radio->width())
            << where.toStdString();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        EXPECT_LE(m.horizontalAdvance(button->text()) + 8, button->width()) << where.toStdString();
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        EXPECT_LE(m.horizontalAdvance(box->title()) + 8, box->width()) << where.toStdString();
    }
}

void CheckLayout(CDialog& dlg, UINT templateId)
{
    const DialogTemplate* t = FindDialogTemplate(templateId);
    ASSERT_NE(t, nullptr);
    QWidget* window = dlg.GetSafeHwnd();
    const QSize base = BaseUnits(window->font());
    EXPECT_EQ(window->size(),
              QSize(MulDiv(t->cx, base.width(), 4), MulDiv(t->cy, base.height(), 8)));

    const auto children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    std::vector<QWidget*> placed;
    for (QWidget* w : children) {
        if (!w->isHidden())
            placed.push_back(w);
    }
    ASSERT_EQ(placed.size(), t->items.size());

    // Every control stands where the template puts it (icons keep their own size).
    for (std::size_t i = 0; i < t->items.size(); ++i) {
        const DialogItemTemplate& item = t->items[i];
        const QRect expected(MulDiv(item.x, base.width(), 4), MulDiv(item.y, base.height(), 8),
                             MulDiv(item.cx, base.width(), 4), MulDiv(item.cy, base.height(), 8));
        const auto found = std::find_if(placed.begin(), placed.end(), [&](QWidget* w) {
            return w->geometry().topLeft() == expected.topLeft();
        });
        ASSERT_NE(found, placed.end()) << "item " << i;
        if (item.kind != ControlKind::Icon) {
            EXPECT_EQ((*found)->size(), expected.size()) << "item " << i;
        }
        ExpectTextFits(*found, QStringLiteral("item %1").arg(i));
        EXPECT_TRUE(window->rect().contains((*found)->geometry())) << "item " << i;
    }

    // Apart from the group boxes around their rows, nothing overlaps.
    for (std::size_t a = 0; a < placed.size(); ++a) {
        for (std::size_t b = a + 1; b < placed.size(); ++b) {
            if (qobject_cast<QGroupBox*>(placed[a]) || qobject_cast<QGroupBox*>(placed[b]))
                continue;
            EXPECT_FALSE(placed[a]->geometry().intersects(placed[b]->geometry()))
                << "controls " << a << " and " << b;
        }
    }
}

TEST(Layout, InputForm)
{
    CAzimuthCalDlg form;
    RunModal(form, [&] { CheckLayout(form, IDD_CAL_FORM); });
}

TEST(Layout, SolutionWindow)
{
    CSolutionDlg solution;
    solution.m_strAzScaleFactor = "-2147483648";
    RunModal(solution, [&] {
        CheckLayout(solution, IDD_SOLUTION);
        // The widest result shows whole, minus sign included.
        auto* box =
            static_cast<QLineEdit*>(solution.GetDlgItem(IDC_AZ_SCALE_FACTOR)->GetSafeHwnd());
        EXPECT_LE(box->fontMetrics().horizontalAdvance("-2147483648"),
                  box->contentsRect().width() - 4);
        EXPECT_EQ(box->text(), "-2147483648");
    });
}

TEST(Layout, AboutWindow)
{
    CAboutDlg about;
    RunModal(about, [&] { CheckLayout(about, IDD_ABOUT); });
}

// The Pointing window's Sun section at its widest texts: two shadow times
// in one box (40 S 178.8 E, where the Sun crosses due north twice in one
// UTC day), and a local date other than UTC's with an offset in half
// hours. At the untouched desktop font the whole window fits a 1024 x 768
// screen, frame and title included.
TEST(Layout, ThePointingWindowsSunSectionFits)
{
    const std::int64_t now = DaysFromCivil(2026, 9, 15) * 86400 + 6 * 3600;
    for (const int offset : {0, -(9 * 3600 + 30 * 60)}) {
        SCOPED_TRACE(offset);
        CPointingDlg::SetClock([now] { return now; }, [offset](std::int64_t) { return offset; });
        CPointingDlg w;
        w.m_dSiteLatitude = -40.0;
        w.m_dSiteLongitude = 178.8;
        w.m_dSat1Longitude = 178.8;
        w.m_dSat2Longitude = -161.0;
        w.m_strSat3LonDeg = "178.8";
        w.m_dSat3LonDeg = 178.8;
        RunModal(w, [&] {
            CheckLayout(w, IDD_POINTING);
            for (const int id : {IDC_PT_SUN_NOW, IDC_PT_SUN_AZIMUTH, IDC_PT_SUN_ELEVATION}) {
                auto* box = static_cast<QLineEdit*>(w.GetDlgItem(id)->GetSafeHwnd());
                EXPECT_FALSE(box->text().isEmpty()) << id;
                EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()),
                          box->contentsRect().width() - 4)
                    << box->text().toStdString();
            }
            const std::string times = w.GetDlgItem(SunTimesId(0))->GetWindowText();
            // Two times and the shadow's direction, or one and the direction.
            EXPECT_EQ(std::count(times.begin(), times.end(), '\n'), offset == 0 ? 2 : 1) << times;
            if (offset != 0) {
                EXPECT_EQ(w.GetDlgItem(IDC_PT_SUN_NOW)->GetWindowText(),
                          "2026-09-14 20:30:00 local, 2026-09-15 06:00:00 UTC");
            }
            if (qEnvironmentVariableIsEmpty("OSTRAVEN_TEST_DESKTOP_POINTS")) {
                // A title bar and frame of up to 40 and 10 pixels.
                const QSize size = w.GetSafeHwnd()->size();
                EXPECT_LE(size.width() + 10, 1024);
                EXPECT_LE(size.height() + 40, 768);
            }
        });
    }
    CPointingDlg::SetClock({}, {});
}

TEST(Layout, EveryTemplatesTextsFitTheirBoxes)
{
    // Every window the program registers, a new one included, as its
    // template builds it.
    const std::vector<UINT> ids = RegisteredDialogTemplates();
    ASSERT_FALSE(ids.empty());
    for (const UINT id : ids) {
        SCOPED_TRACE("template " + std::to_string(id));
        CDialog dlg(id);
        RunModal(dlg, [&] { CheckLayout(dlg, id); });
    }
}

TEST(Layout, TheWindowsFollowTheDesktopsFontSize)
{
    // An untouched desktop has Qt's own general font and keeps the
    // templates' 8 points exactly; a larger one scales all three windows.
    const QByteArray named = qgetenv("OSTRAVEN_TEST_DESKTOP_POINTS");
    const qreal desktop = named.isEmpty() ? kUntouchedDesktopPoints : named.toDouble();
    ASSERT_EQ(QApplication::font().pointSizeF(), desktop)
        << "the desktop's font did not reach the program (is its platform theme, qt6ct, "
           "installed?)";
    const qreal expected = 8.0 * desktop / kUntouchedDesktopPoints;

    CAzimuthCalDlg form;
    RunModal(form, [&] { EXPECT_DOUBLE_EQ(form.GetSafeHwnd()->font().pointSizeF(), expected); });
    CSolutionDlg solution;
    RunModal(solution,
             [&] { EXPECT_DOUBLE_EQ(solution.GetSafeHwnd()->font().pointSizeF(), expected); });
    CAboutDlg about;
    RunModal(about, [&] { EXPECT_DOUBLE_EQ(about.GetSafeHwnd()->font().pointSizeF(), expected); });
}

} // namespace

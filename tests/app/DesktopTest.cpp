// The program among the habits of a Linux desktop: a result copied from the
// Solution window is the number alone, and the form's window icon offers
// every size of the program's theme icon.
#include "app/AzimuthCalApp.h"
#include "platform/Resources.h"
#include "support/FormBoxes.h"
#include "support/ModalHelpers.h"
#include "ui/desktop/AzimuthCalDlg.h"
#include "ui/desktop/SolutionDlg.h"
#include "ui/model/ResourceIds.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

enum class CopyBy { CtrlC, CtrlInsert, EditMenu, MenuKeyThenCopy };

/// Copies the box's selection the way an operator would.
void Copy(QLineEdit* box, CopyBy how)
{
    switch (how) {
    case CopyBy::CtrlC:
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        return;
    case CopyBy::CtrlInsert:
        QTest::keyClick(box, Qt::Key_Insert, Qt::ControlModifier);
        return;
    case CopyBy::EditMenu: {
        const QPoint at = box->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
        QApplication::sendEvent(box, &click);
        break;
    }
    case CopyBy::MenuKeyThenCopy:
        QTest::keyClick(box, Qt::Key_Menu);
        break;
    }
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* copy = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->text().startsWith("&Copy"))
            copy = a;
    }
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isEnabled());
    menu->setActiveAction(copy);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
}

struct CopyCase {
    const char* name;
    CopyBy how;
};

void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class CopyingAResult : public testing::TestWithParam<CopyCase> {};

TEST_P(CopyingAResult, CopiesTheNumberWithoutItsPadding)
{
    CSolutionDlg solution;
    solution.m_strAzScaleFactor = "   1230";
    solution.m_strAzOffset = "ERROR";
    solution.m_strAzConstant = "-2147483648";
    RunModal(solution, [&] {
        const std::pair<int, const char*> results[] = {
            {IDC_AZ_SCALE_FACTOR, "1230"},
            {IDC_AZ_OFFSET, "ERROR"},
            {IDC_AZ_CONSTANT, "-2147483648"},
        };
        for (const auto& [id, copied] : results) {
            SCOPED_TRACE(copied);
            QLineEdit* box = Box(solution, id);
            QGuiApplication::clipboard()->setText("before");
            box->setFocus(Qt::MouseFocusReason);
            box->selectAll();
            Copy(box, GetParam().how);
            EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), copied);
        }
        // The boxes still show the texts as the form made them.
        EXPECT_EQ(Box(solution, IDC_AZ_SCALE_FACTOR)->text(), "   1230");
        EXPECT_EQ(Box(solution, IDC_AZ_CONSTANT)->text(), "-2147483648");
    });
}

INSTANTIATE_TEST_SUITE_P(SolutionWindow, CopyingAResult,
                         testing::Values(CopyCase{"CtrlC", CopyBy::CtrlC},
                                         CopyCase{"CtrlInsert", CopyBy::CtrlInsert},
                                         CopyCase{"EditMenu", CopyBy::EditMenu},
                                         CopyCase{"MenuKeyThenCopy", CopyBy::MenuKeyThenCopy}),
                         [](const testing::TestParamInfo<CopyCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(Copying, PartOfAResultAndTheFormsOwnBoxes)
{
    {
        // A part of a result is trimmed too; a selection of blanks alone
        // copies nothing and leaves the clipboard as it was.
        CSolutionDlg solution;
        solution.m_strAzScaleFactor = "   1230";
        RunModal(solution, [&] {
            QLineEdit* box = Box(solution, IDC_AZ_SCALE_FACTOR);
            box->setFocus(Qt::MouseFocusReason);
            QGuiApplication::clipboard()->setText("before");
            box->setSelection(1, 4); // "  12"
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), "12");
            box->setSelection(0, 3);
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), "12");
        });
    }
    // What the operator put into a box of the form is copied as it stands.
    CAzimuthCalDlg form;
    RunModal(form, [&] {
        QLineEdit* box = Box(form, IDC_SITE_LAT_DEG);
        box->setFocus(Qt::TabFocusReason);
        QGuiApplication::clipboard()->setText(" 45.5");
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(box->text(), " 45.5");
        QGuiApplication::clipboard()->setText("before");
        box->selectAll();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), " 45.5");
    });
}

TEST(WindowIcon, OffersTheThemesWindowSizesBesideTheProgramsOwnImages)
{
    CAzimuthCalDlg form;
    RunModal(form, [&] {
        const QIcon icon = form.GetSafeHwnd()->windowIcon();
        const QList<QSize> sizes = icon.availableSizes();
        for (int size : {16, 32, 48})
            EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        EXPECT_EQ(sizes.size(), 3);
        // At 32 and 16 the window shows the program's own 16-colour images.
        const QIcon* own = LoadIconResource(IDI_APP);
        ASSERT_NE(own, nullptr);
        for (int size : {16, 32}) {
            EXPECT_EQ(icon.pixmap(QSize(size, size), 1.0)
                          .toImage()
                          .convertToFormat(QImage::Format_ARGB32),
                      own->pixmap(QSize(size, size), 1.0)
                          .toImage()
                          .convertToFormat(QImage::Format_ARGB32))
                << size;
        }
        // The large one is a real image of that size, not a scaled-up copy.
        const QImage large = icon.pixmap(QSize(48, 48), 1.0).toImage();
        EXPECT_EQ(large.size(), QSize(48, 48));
        EXPECT_NE(large, own->pixmap(QSize(32, 32), 1.0).toImage().scaled(48, 48));
    });
}

} // namespace

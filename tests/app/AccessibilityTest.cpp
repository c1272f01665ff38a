// What a screen reader hears for each control of the form and the Solution
// window.
#include "app/AzimuthCalApp.h"
#include "support/ModalHelpers.h"
#include "ui/desktop/AzimuthCalDlg.h"
#include "ui/desktop/SolutionDlg.h"
#include "ui/model/ResourceIds.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::string AccessibleText(QWidget* widget, QAccessible::Text which)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(which).toStdString() : std::string("<no interface>");
}

struct Expected {
    int id;
    const char* name;
    const char* description;
};

TEST(Accessibility, EveryControlOfTheFormSaysWhatItIsFor)
{
    const Expected expected[] = {
        {IDC_SITE_LAT_DEG, "Antenna latitude, degrees", ""},
        {IDC_SITE_LAT_MIN, "Antenna latitude, minutes", ""},
        {IDC_SITE_LON_DEG, "Antenna longitude, degrees", ""},
        {IDC_SITE_LON_MIN, "Antenna longitude, minutes", ""},
        {IDC_SAT1_LON_DEG, "Satellite 1 longitude, degrees", ""},
        {IDC_SAT1_LON_MIN, "Satellite 1 longitude, minutes", ""},
        {IDC_SAT1_AZ_COUNT, "Satellite 1 azimuth count", ""},
        {IDC_SAT2_LON_DEG, "Satellite 2 longitude, degrees", ""},
        {IDC_SAT2_LON_MIN, "Satellite 2 longitude, minutes", ""},
        {IDC_SAT2_AZ_COUNT, "Satellite 2 azimuth count", ""},
        {IDC_SITE_NORTH, "North", "Antenna latitude"},
        {IDC_SITE_SOUTH, "South", "Antenna latitude"},
        {IDC_SITE_EAST, "East", "Antenna longitude"},
        {IDC_SITE_WEST, "West", "Antenna longitude"},
        {IDC_SAT1_EAST, "East", "Satellite 1 longitude"},
        {IDC_SAT1_WEST, "West", "Satellite 1 longitude"},
        {IDC_SAT2_EAST, "East", "Satellite 2 longitude"},
        {IDC_SAT2_WEST, "West", "Satellite 2 longitude"},
        {IDC_CALCULATE, "Calculate", ""},
    };
    CAzimuthCalDlg form;
    RunModal(form, [&] {
        for (const Expected& e : expected) {
            QWidget* w = form.GetDlgItem(e.id)->GetSafeHwnd();
            EXPECT_EQ(AccessibleText(w, QAccessible::Name), e.name) << e.id;
            EXPECT_EQ(AccessibleText(w, QAccessible::Description), e.description) << e.id;
        }
        EXPECT_EQ(AccessibleText(form.GetSafeHwnd(), QAccessible::Description),
                  "All angles can be entered as positive degrees and minutes;\n"
                  "or as positive decimal degrees with the minutes box as zero.");
    });
}

TEST(Accessibility, SolutionBoxesAreNamedByTheirLabels)
{
    CSolutionDlg solution;
    solution.m_strAzScaleFactor = "   1230";
    solution.m_strAzOffset = "ERROR";
    solution.m_strAzConstant = "   7047";
    RunModal(solution, [&] {
        const std::pair<int, const char*> names[] = {
            {IDC_AZ_SCALE_FACTOR, "Azimuth Scale Factor"},
            {IDC_AZ_OFFSET, "Azimuth Offset"},
            {IDC_AZ_CONSTANT, "Azimuth Constant"},
        };
        for (const auto& [id, name] : names)
            EXPECT_EQ(AccessibleText(solution.GetDlgItem(id)->GetSafeHwnd(), QAccessible::Name),
                      name);
        EXPECT_EQ(
            AccessibleText(solution.GetDlgItem(IDC_AZ_OFFSET)->GetSafeHwnd(), QAccessible::Value),
            "ERROR");
        EXPECT_EQ(AccessibleText(solution.GetSafeHwnd(), QAccessible::Description),
                  "Negative values signify calculation errors.");
    });
}

} // namespace

namespace {

QAccessibleInterface* Iface(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Every parent lists each of its children at the index the child reports,
// and each child names that parent: what AT-SPI's walk relies on.
void ExpectConsistentTree(QAccessibleInterface* parent, const std::string& where)
{
    ASSERT_NE(parent, nullptr) << where;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        ASSERT_NE(child, nullptr) << where << " child " << i;
        const std::string here = where + "/" + child->text(QAccessible::Name).toStdString();
        EXPECT_EQ(child->parent(), parent) << here;
        EXPECT_EQ(parent->indexOfChild(child), i) << here;
        ExpectConsistentTree(child, here);
    }
}

struct RadioPair {
    const char* group;
    int first, second;
    const char* firstName;
    const char* secondName;
};

const RadioPair kPairs[] = {
    {"Antenna latitude", IDC_SITE_NORTH, IDC_SITE_SOUTH, "North", "South"},
    {"Antenna longitude", IDC_SITE_EAST, IDC_SITE_WEST, "East", "West"},
    {"Satellite 1 longitude", IDC_SAT1_EAST, IDC_SAT1_WEST, "East", "West"},
    {"Satellite 2 longitude", IDC_SAT2_EAST, IDC_SAT2_WEST, "East", "West"},
};

TEST(Accessibility, TheDirectionButtonsAreRadioButtonsInNamedPairs)
{
    CAzimuthCalDlg form;
    RunModal(form, [&] {
        QAccessibleInterface* window = Iface(form.GetSafeHwnd());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->role(), QAccessible::Dialog);
        for (const RadioPair& pair : kPairs) {
            SCOPED_TRACE(pair.group);
            QAccessibleInterface* first = Iface(form.GetDlgItem(pair.first)->GetSafeHwnd());
            QAccessibleInterface* second = Iface(form.GetDlgItem(pair.second)->GetSafeHwnd());
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            for (QAccessibleInterface* radio : {first, second}) {
                EXPECT_EQ(radio->role(), QAccessible::RadioButton);
                EXPECT_TRUE(radio->state().checkable);
            }
            // The form opens on the first button of each pair.
            EXPECT_TRUE(first->state().checked);
            EXPECT_FALSE(second->state().checked);
            EXPECT_EQ(first->text(QAccessible::Name).toStdString(), pair.firstName);
            EXPECT_EQ(second->text(QAccessible::Name).toStdString(), pair.secondName);

            // The pair is one group, named for what it chooses, standing in
            // the window where the pair stands.
            QAccessibleInterface* group = first->parent();
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(second->parent(), group);
            EXPECT_EQ(group->role(), QAccessible::Grouping);
            EXPECT_EQ(group->text(QAccessible::Name).toStdString(), pair.group);
            ASSERT_EQ(group->childCount(), 2);
            EXPECT_EQ(group->child(0), first);
            EXPECT_EQ(group->child(1), second);
            EXPECT_EQ(group->parent(), window);
            EXPECT_GE(window->indexOfChild(group), 0);
            EXPECT_TRUE(group->rect().contains(first->rect()));
            EXPECT_TRUE(group->rect().contains(second->rect()));
        }
        // No button is listed twice: the window holds the groups, not the
        // buttons.
        for (int i = 0; i < window->childCount(); ++i)
            EXPECT_NE(window->child(i)->role(), QAccessible::RadioButton) << i;
        ExpectConsistentTree(window, "form");
    });
}

TEST(Accessibility, ToggleChecksAButtonAndClearsItsPartnerOnly)
{
    CAzimuthCalDlg form;
    RunModal(form, [&] {
        QAccessibleInterface* south = Iface(form.GetDlgItem(IDC_SITE_SOUTH)->GetSafeHwnd());
        QAccessibleActionInterface* actions = south->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        actions->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_TRUE(QTest::qWaitFor([&] { return south->state().checked; }, 2000));
        EXPECT_FALSE(Iface(form.GetDlgItem(IDC_SITE_NORTH)->GetSafeHwnd())->state().checked);
        EXPECT_TRUE(Iface(form.GetDlgItem(IDC_SITE_EAST)->GetSafeHwnd())->state().checked);
        EXPECT_EQ(QApplication::focusWidget(), form.GetDlgItem(IDC_SITE_SOUTH)->GetSafeHwnd());
        // The form reads it as the operator's own click.
        EXPECT_TRUE(static_cast<QAbstractButton*>(form.GetDlgItem(IDC_SITE_SOUTH)->GetSafeHwnd())
                        ->isChecked());
        EXPECT_FALSE(static_cast<QAbstractButton*>(form.GetDlgItem(IDC_SITE_NORTH)->GetSafeHwnd())
                         ->isChecked());
    });
}

TEST(Accessibility, TheSolutionWindowTreeIsWholeAndItsResultsReadable)
{
    CSolutionDlg solution;
    solution.m_strAzScaleFactor = "   1230";
    solution.m_strAzOffset = "-2147483648";
    solution.m_strAzConstant = "   7047";
    RunModal(solution, [&] {
        QAccessibleInterface* window = Iface(solution.GetSafeHwnd());
        ExpectConsistentTree(window, "solution");
        QAccessibleInterface* close = Iface(solution.GetDlgItem(IDCANCEL)->GetSafeHwnd());
        EXPECT_EQ(close->role(), QAccessible::Button);
        EXPECT_EQ(close->text(QAccessible::Name), "Close");
        QAccessibleInterface* offset = Iface(solution.GetDlgItem(IDC_AZ_OFFSET)->GetSafeHwnd());
        EXPECT_TRUE(offset->state().readOnly);
        ASSERT_NE(offset->textInterface(), nullptr);
        EXPECT_EQ(offset->textInterface()->text(0, offset->textInterface()->characterCount()),
                  "-2147483648");
    });
}

} // namespace

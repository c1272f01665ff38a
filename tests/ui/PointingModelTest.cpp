// The Pointing window's model: what it shows, control by control, for the
// desktop and the page alike, and what a screen reader is told of each.

#include "ui/model/PointingModel.h"

#include "ui/model/ResourceIds.h"

#include "WorkedCaseEntries.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Returns a pointer to the first entry with the given control id, or nullptr when none has it; the
// pointer is only good while `shown` lives.
const ShownText* Find(const ShownTexts& shown, int id)
{
    for (const ShownText& c : shown) {
        if (c.controlId == id)
            return &c;
    }
    return nullptr;
}

// The first worked case, satellite 3 at 87 W read 31950, at noon UTC on
// the 21st of June 2026.
PointingShown WorkedCaseShown(bool third, bool sun)
{
    // EXPECT rather than ASSERT here, because gtest's fatal assertions can only be used in
    // functions that return void.
    PointingOpening opened = OpenPointingFromForm(FirstWorkedCaseEntries());
    EXPECT_EQ(opened.refusal.controlId, 0);
    // Side 1 puts satellite 3 west, so this reads 87 W with count 31950; its minutes stay at the
    // initial "0".
    if (third) {
        PointingEntries e = InitialPointingEntries();
        e.Text(IDC_PT_SAT3_LON_DEG) = "87";
        e.Text(IDC_PT_SAT3_AZ_COUNT) = "31950";
        e.sat3Side = 1;
        EXPECT_EQ(ReadPointingEntries(e, opened.values).controlId, 0);
    }
    // The model date is set by hand, so the magnetic figures are taken for 2026-06-21 whatever the
    // form's values carried.
    opened.values.m_nModelYear = 2026;
    opened.values.m_nModelMonth = 6;
    opened.values.m_nModelDay = 21;
    PointingClock clock;
    // Without the Sun the clock is left as constructed, and the later test expects no Sun controls
    // from it.
    if (sun) {
        clock.nNowUtcSeconds = 1782043200; // 2026-06-21T12:00:00Z
        // The offset is -5 h at every instant, so noon UTC is 07:00 local and the local day is
        // 2026-06-21.
        clock.localOffsetAt = [](std::int64_t) { return -5 * 3600; };
    }
    return ShowPointing(opened.values, OSTRAVEN_MAGNETIC_MODEL_DIR, clock);
}

TEST(PointingModel, EveryFigureAndVerdictIsShownOnceWithItsName)
{
    const PointingShown w = WorkedCaseShown(true, true);
    std::set<int> ids;
    for (const ShownText& c : w.shown) {
        // `insert` reports false for an id already seen, which catches a control shown twice.
        EXPECT_TRUE(ids.insert(c.controlId).second) << "shown twice: " << c.controlId;
        EXPECT_FALSE(c.name.empty()) << "no name: " << c.controlId;
    }
    // Satellites are numbered 0 to 2 here, and each one has every value row and its own
    // shadow-times control.
    for (int satellite = 0; satellite < 3; ++satellite) {
        for (int row = 0; row < kPtValueRows; ++row)
            EXPECT_TRUE(ids.count(PointingValueId(satellite, row))) << satellite << " " << row;
        EXPECT_TRUE(ids.count(SunTimesId(satellite)));
    }
    for (const int id :
         {IDC_PT_DECLINATION, IDC_PT_SEPARATION, IDC_PT_SEPARATION_HINT, IDC_PT_PREDICTED,
          IDC_PT_DIFFERENCE, IDC_PT_CHECK_TEXT, IDC_PT_SKY_PLOT, IDC_PT_SUN_NOW, IDC_PT_SUN_AZIMUTH,
          IDC_PT_SUN_ELEVATION, IDC_PT_SUN_TIMES_HEADING})
        EXPECT_TRUE(ids.count(id)) << id;
    // The window's own boxes are the operator's: the model never writes them.
    for (const int id : PointingBoxIds())
        EXPECT_FALSE(ids.count(id)) << id;
}

TEST(PointingModel, TextsAreTheReportsAndALabelIsNamedWithItsText)
{
    const PointingShown w = WorkedCaseShown(true, true);
    const PointingReport& r = w.report;
    const struct {
        const char* what;
        int id;
        std::string text;
        std::string name;
    } cases[] = {
        {"a figure", PointingValueId(0, kPtTrueAzimuth), r.satellites[0].trueAzimuth.strText,
         "Satellite 1 true azimuth"},
        {"the third's", PointingValueId(2, kPtElevation), r.third->elevation.strText,
         "Satellite 3 elevation"},
        {"the check", IDC_PT_CHECK_TEXT, r.check->strVerdict,
         "Check of the calibration: Within 0.5\u00b0 of the prediction: the calibration holds."},
        {"the pair", IDC_PT_SEPARATION_HINT, r.pair->strVerdict,
         "Whether satellites 1 and 2 suit a calibration: Well apart: a good pair for a "
         "calibration."},
        {"a shadow time", SunTimesId(1), r.sun->satellites[1].strText,
         "Satellite 2 shadow times: 12:26:35 (17:26:35 UTC), Sun 71.84\u00b0 high; shadow "
         "toward 333.17\u00b0"},
        {"the heading", IDC_PT_SUN_TIMES_HEADING, r.sun->strTimesHeading, r.sun->strTimesHeading},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ShownText* shown = Find(w.shown, c.id);
        // ASSERT ends the whole test on a missing control, since the lines below would dereference
        // null.
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text, c.text);
        // The name may differ from the text: the pair's text is "Well apart: a good pair\nfor a
        // calibration.", but its name carries a space in place of the line break.
        EXPECT_EQ(shown->name, c.name);
        EXPECT_EQ(shown->name.find('\n'), std::string::npos);
    }
    // A colon shows satellite 2 got a real time; "none today" or a below-horizon sentence would
    // have none.
    EXPECT_NE(r.sun->satellites[1].strText.find(':'), std::string::npos); // a time, not "none"
    const ShownText* plot = Find(w.shown, PointingSkyPlotId());
    ASSERT_NE(plot, nullptr);
    // The sky plot is checked by its description, which is what a screen reader gets for a
    // drawing.
    EXPECT_EQ(plot->description, r.skyPlot->strDescription);
}

TEST(PointingModel, WithoutAThirdSatelliteOrAClockItsControlsAreEmptyOrAbsent)
{
    const PointingShown w = WorkedCaseShown(false, false);
    for (int row = 0; row < kPtValueRows; ++row) {
        // The third satellite's rows are still shown, with empty text but a name, so a screen
        // reader can still announce the row.
        const ShownText* c = Find(w.shown, PointingValueId(2, row));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->text, "");
        EXPECT_FALSE(c->name.empty());
    }
    // The Sun's controls are left out entirely, not shown empty.
    EXPECT_EQ(Find(w.shown, IDC_PT_SUN_NOW), nullptr);
    EXPECT_EQ(Find(w.shown, SunTimesId(0)), nullptr);
    // The check still says what it waits for.
    const ShownText* check = Find(w.shown, IDC_PT_CHECK_TEXT);
    ASSERT_NE(check, nullptr);
    // `rfind` from position 0 only matches at the start, so this tests that the name begins with
    // the prefix.
    EXPECT_EQ(check->name.rfind("Check of the calibration: ", 0), 0u);
}

} // namespace

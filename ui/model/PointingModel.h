#pragma once
// The Pointing window's model: what it shows for its fields, as one list of
// controls, each with its text and what a screen reader says of it. The
// desktop window and the web page loop over the list; neither names a box
// to put a text in it, nor words, rounds or judges anything itself. The
// window's fields, its opening and its reading are in PointingEntries.h.

#include "ui/model/PointingEntries.h"
#include "ui/model/PointingReport.h"
#include "ui/model/WindowModel.h"

#include <filesystem>
#include <string>
#include <vector>

/// Every control that the report fills, in the window's reading order:
/// the declination, each satellite's figures, the pair's and the check's
/// figures and verdicts, the sky plot (its description), and with the Sun
/// section the Sun's figures and each satellite's shadow times. A box that
/// has no figure (no third satellite) shows an empty text.
ShownTexts ShowPointingReport(const PointingReport& report);

/// The window for its fields at the clock's instant: the report, and the list
/// that shows it. Run as the window opens, on Calculate once the boxes are
/// read, and each time the Sun section's clock moves on.
struct PointingShown {
    PointingReport report;
    ShownTexts shown;
};
PointingShown ShowPointing(const PointingValues& values,
                           const std::filesystem::path& magneticModelFolder,
                           const PointingClock& clock);

/// The box that the front end paints the sky plot into.
int PointingSkyPlotId();

/// The window in one column, on a phone: its controls in the order it is
/// read, in sections. Labels and titles are the template's own, found by
/// place: the label on a control's line to its left, the group box around
/// it, the heading above it.
struct ColumnRow {
    std::vector<int> controls; ///< side by side, in order
    int labelOf = 0;           ///< the row's label is this control's; 0 for none
    bool wraps = false;        ///< its text is wider than a box beside its label
    bool wide = false;         ///< a button across the column
    int compassTurn = 0;       ///< the compass's turn for this satellite follows it
    bool extras = false;       ///< the page's own buttons (location, compass) here
    int noteBelow = 0;         ///< the template's note under this control follows it
};
struct ColumnSection {
    int titleGroupOf = 0;   ///< titled by the group box around this control
    int titleHeadingOf = 0; ///< or by the heading above this control
    std::string kind;       ///< a name for the page's styles; empty for none
    bool bare = false;      ///< no section: its rows stand in the column itself
    std::vector<ColumnRow> rows;
};
const std::vector<ColumnSection>& PointingColumn();

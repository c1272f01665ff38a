#pragma once
// The Pointing window's reading without its window: what the form hands it
// as it opens, and its own boxes read by its rules. Qt-free, for a front end
// without the desktop's field transfer (the web form).

#include "ui/model/FormEntries.h"
#include "ui/model/PointingReport.h"

#include <string>

/// The window's own boxes as texts (8-bit, as BoxTextFromUtf16 gives
/// them), and satellite 3's pair: 0 East, 1 West, -1 neither.
struct PointingEntries {
    std::string height = "0";
    std::string sat3LonDeg;
    std::string sat3LonMin = "0";
    std::string sat3Count;
    int sat3Side = 0;
};

/// The window as it opens: the height at 0, satellite 3 empty.
PointingEntries InitialPointingEntries();

/// What opening the window from the form gives: the first refusal of the
/// form's angles, or a site past the pole (refused at the latitude's
/// degrees with kMsgPointingPastPole); else the site, the two satellites
/// and, when both are there and in range, the two counts.
struct PointingOpening {
    FormRefusal refusal; ///< controlId 0 when the window opens
    PointingReportInput input;
};
PointingOpening OpenPointingFromForm(const FormEntries& form);

/// Reads the window's boxes into input in the window's order and with its
/// rules: the height, then satellite 3's degrees; its minutes only once the
/// degrees are there, and its count only once both the degrees and the
/// count are. Returns the first refusal (controlId 0 when none).
FormRefusal ReadPointingEntries(const PointingEntries& entries, PointingReportInput& input);

#pragma once
// The window "Calibrate from more satellites...": the best line through the
// readings of two to eight satellites at once, and how far each reading is
// off it. Its fields, its opening from the form, its Calculate and what it
// shows, written once below both front ends; the desktop window runs the
// list through its field transfer, the page through the text reader, and
// both put the shown texts where their controls are.

#include "engine/AzimuthFit.h"
#include "ui/model/EntryRanges.h"
#include "ui/model/FitReport.h"
#include "ui/model/FormEntries.h"
#include "ui/model/NumberText.h"
#include "ui/model/PointingModel.h"
#include "ui/model/ResourceIds.h"
#include "ui/model/WindowModel.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

/// One satellite's row, named as the window names its fields. A blank
/// degree box leaves the row out.
struct FitRow {
    std::string m_strLonDeg;
    double m_dLonDeg = 0.0;
    int m_nLonMin = 0;
    int m_nLonSide = 0; ///< 0 East, 1 West
    std::string m_strAzCount;
    int m_nAzCount = 0;
};

/// The window's fields: the site from the form (signed decimal degrees, N
/// and E positive) and its rows.
struct FitValues {
    double m_dSiteLatitude = 0.0;
    double m_dSiteLongitude = 0.0;
    std::array<FitRow, kFitRows> m_rows;
};

// The list, with the visitor of the Pointing window's (PointingEntries.h):
// Double, Int, Radio, Text and Reading. A row is read with the form's rules
// once its degrees are there, its count then required; writing shows every
// box.
template <class Visitor> bool VisitFitFields(FitValues& f, Visitor& visit)
{
    const bool reading = visit.Reading();
    for (int i = 0; i < kFitRows; ++i) {
        FitRow& r = f.m_rows[static_cast<std::size_t>(i)];
        if (!visit.Text(FitRowId(i, kFitLonDeg), r.m_strLonDeg))
            return false;
        const bool given = !TrimBlanks(r.m_strLonDeg).empty();
        if (reading && given &&
            !visit.Double(FitRowId(i, kFitLonDeg), r.m_dLonDeg, 0.0, kMaxLongitudeDegrees))
            return false;
        if ((!reading || given) && !visit.Int(FitRowId(i, kFitLonMin), r.m_nLonMin, 0, kMaxMinutes))
            return false;
        if (!visit.Radio(FitRowId(i, kFitEast), r.m_nLonSide) ||
            !visit.Text(FitRowId(i, kFitCount), r.m_strAzCount))
            return false;
        if (reading && given &&
            !visit.Int(FitRowId(i, kFitCount), r.m_nAzCount, kMinAzimuthCount, kMaxAzimuthCount))
            return false;
    }
    return true;
}

/// The window's boxes as texts (8-bit, as BoxTextFromUtf16 gives them), in
/// the order of FitBoxIds, and each row's pair: 0 East, 1 West, -1 neither.
struct FitEntries {
    std::array<std::string, 3 * kFitRows> texts;
    std::array<int, kFitRows> sides{};

    std::string& Text(int boxId);
    const std::string& Text(int boxId) const;
    int& Choice(int firstButtonId);
    int Choice(int firstButtonId) const;
};

/// The boxes in the order the list reads them, and the pairs by their first
/// button; taken from the list.
const std::vector<int>& FitBoxIds();
const std::vector<int>& FitGroupIds();

FitEntries WriteFitEntries(const FitValues& values);
/// The first refusal (controlId 0 when none).
FormRefusal ReadFitEntries(const FitEntries& entries, FitValues& values);

/// The opening from the form, read as the Pointing window's is (the angles
/// by the form's rules, the counts silently): a site past the pole is
/// refused at the latitude's degrees; else the site, and the form's two
/// satellites as rows 1 and 2 with their counts when both were read.
FormRefusal OpenFit(const FormValues& form, bool countsRead, FitValues& values);
struct FitOpening {
    FormRefusal refusal;
    FitValues values;
};
FitOpening OpenFitFromForm(const FormEntries& form);

/// One press of Calculate after the read. Refused (a message box, then the
/// focus into the box with its text selected): fewer than two rows, a
/// satellite below the horizon (as the form refuses one), satellites too
/// close. Else the fit, and what the window shows of it.
struct FitCalculation {
    FormRefusal refusal;             ///< controlId 0 when calculated
    std::vector<int> rows;           ///< the rows read, 0-based, in order
    std::optional<FitReport> report; ///< the fit and its texts, when calculated
    ShownTexts shown;
};
FitCalculation CalculateFit(const FitValues& values);
/// The same from the boxes' texts, as the page holds them.
FitCalculation CalculateFitEntries(const FitEntries& entries, FitValues& values);

/// What the window shows before any Calculate: every figure empty, with
/// its name, and the window's description. The entry boxes keep the
/// template's names.
ShownTexts FitShownEmpty();

/// The result boxes, which copy as the Solution window's do (CopiedResultText).
const std::array<int, 3>& FitResultIds();

/// The window in one column, on a phone, as PointingColumn gives the
/// Pointing window's.
const std::vector<ColumnSection>& FitColumn();

#pragma once
// The Pointing window's fields, written once: what the form hands it as it
// opens, the window's own boxes in the one list that names each box and its
// range in the order the window reads them, and the report's input made from
// them. Qt-free. The desktop window runs the list through its field
// transfer, the web form through the text reader below; neither repeats a
// control number, a range or the order.

#include "ui/model/EntryRanges.h"
#include "ui/model/FormEntries.h"
#include "ui/model/NumberText.h"
#include "ui/model/PointingReport.h"
#include "ui/model/ResourceIds.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

/// The window's fields, named as the window names them (it inherits them).
struct PointingValues {
    // From the form as the window opens: signed decimal degrees, N and E
    // positive.
    double m_dSiteLatitude = 0.0;
    double m_dSiteLongitude = 0.0;
    double m_dSat1Longitude = 0.0;
    double m_dSat2Longitude = 0.0;
    /// Both of the form's counts read cleanly, without a message.
    bool m_bCountsRead = false;
    int m_nSat1AzCount = 0;
    int m_nSat2AzCount = 0;
    /// The magnetic model's date, UTC today unless set.
    int m_nModelYear = 2026;
    int m_nModelMonth = 1;
    int m_nModelDay = 1;

    // The window's own entries, in transfer order. A blank degree box means
    // no third satellite, a blank count box no count read at it.
    double m_dSiteHeightM = 0.0;
    std::string m_strSat3LonDeg;
    double m_dSat3LonDeg = 0.0;
    int m_nSat3LonMin = 0;
    int m_nSat3LonSide = 0; ///< 0 East, 1 West
    std::string m_strSat3AzCount;
    int m_nSat3AzCount = 0;
};

/// UTC today, the magnetic model's date, into values.
void SetModelDateToday(PointingValues& values);

// The list. A visitor has FormFields' three entries, and two more:
//   bool Text(int boxId, std::string& text);  // the box's text, whole
//   bool Reading() const;                     // reading the boxes, or writing
// The third satellite is optional: its boxes are read with the form's rules
// only once its degrees are there, and its count only once that is there
// too; writing shows every box.
/// The window's own boxes and its pair, named here, with the list, and
/// nowhere else: the front ends take them from the list, the height's box
/// where a height is given (a phone's position), and the phone's column.
inline constexpr int kPointingHeightBox = IDC_PT_HEIGHT;
inline constexpr int kPointingSat3DegreesBox = IDC_PT_SAT3_LON_DEG;
inline constexpr int kPointingSat3MinutesBox = IDC_PT_SAT3_LON_MIN;
inline constexpr int kPointingSat3Pair = IDC_PT_SAT3_EAST;
inline constexpr int kPointingSat3CountBox = IDC_PT_SAT3_AZ_COUNT;

template <class Visitor> bool VisitPointingFields(PointingValues& f, Visitor& visit)
{
    if (!visit.Double(kPointingHeightBox, f.m_dSiteHeightM, kMinPointingHeightM,
                      kMaxPointingHeightM) ||
        !visit.Text(kPointingSat3DegreesBox, f.m_strSat3LonDeg))
        return false;
    const bool reading = visit.Reading();
    const bool sat3 = !TrimBlanks(f.m_strSat3LonDeg).empty();
    if (reading && sat3 &&
        !visit.Double(kPointingSat3DegreesBox, f.m_dSat3LonDeg, 0.0, kMaxLongitudeDegrees))
        return false;
    if ((!reading || sat3) && !visit.Int(kPointingSat3MinutesBox, f.m_nSat3LonMin, 0, kMaxMinutes))
        return false;
    if (!visit.Radio(kPointingSat3Pair, f.m_nSat3LonSide) ||
        !visit.Text(kPointingSat3CountBox, f.m_strSat3AzCount))
        return false;
    if (reading && sat3 && !TrimBlanks(f.m_strSat3AzCount).empty() &&
        !visit.Int(kPointingSat3CountBox, f.m_nSat3AzCount, kMinAzimuthCount, kMaxAzimuthCount))
        return false;
    return true;
}

/// The window's boxes, in the order the list reads them, and its one pair
/// by its first button; taken from the list.
const std::array<int, 4>& PointingBoxIds();
int PointingGroupId();

/// The window's own boxes as texts (8-bit, as BoxTextFromUtf16 gives
/// them), in the order of PointingBoxIds, and satellite 3's pair: 0 East,
/// 1 West, -1 neither.
struct PointingEntries {
    std::array<std::string, 4> texts;
    int sat3Side = 0;

    /// The text of the box with this control number, one of PointingBoxIds.
    std::string& Text(int boxId);
    const std::string& Text(int boxId) const;
    /// Satellite 3's pair, by its first button.
    int& Choice(int firstButtonId);
    int Choice(int firstButtonId) const;
};

/// The window as it opens: its own fields written into its boxes.
PointingEntries InitialPointingEntries();
PointingEntries WritePointingEntries(const PointingValues& values);

/// The one opening of the window from the form, after the form's angles are
/// read (and its counts, silently: countsRead says whether both were there
/// and in range). Refuses a site past the pole (the form admits 90 degrees
/// and 59 minutes) at the latitude's degrees; else fills values' site,
/// satellites and counts. The desktop reads the form by its field transfer,
/// the web by the text reader; both then come here.
FormRefusal OpenPointing(const FormValues& form, bool countsRead, PointingValues& values);

/// The opening from the form's texts: its angles read by the form's rules
/// (the first refusal), then OpenPointing.
struct PointingOpening {
    FormRefusal refusal; ///< controlId 0 when the window opens
    PointingValues values;
};
PointingOpening OpenPointingFromForm(const FormEntries& form);

/// Reads the window's boxes into values in the list's order and with its
/// rules. Returns the first refusal (controlId 0 when none).
FormRefusal ReadPointingEntries(const PointingEntries& entries, PointingValues& values);

/// The clock of the Sun section: the instant now, POSIX seconds (UTC), and
/// the local offset from UTC at an instant, seconds east. Without an instant
/// the report has no Sun section.
struct PointingClock {
    std::optional<std::int64_t> nNowUtcSeconds;
    std::function<int(std::int64_t)> localOffsetAt;
};

/// The report's input for the window's fields: the site, its height, the
/// form's two satellites and their counts when read, the third satellite and
/// its count when given, the sky plot, and the Sun at the clock's instant.
PointingReportInput MakePointingInput(const PointingValues& values,
                                      const std::filesystem::path& magneticModelFolder,
                                      const PointingClock& clock);

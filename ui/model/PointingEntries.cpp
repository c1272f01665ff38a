/*
 * Derives the Pointing window's box numbers and its pair from VisitPointingFields itself, by
 * running the list once with a visitor that only writes, so the box order is the list's order and
 * is stated nowhere else. PointingEntries holds one text per box, at that order's index, and the
 * pair's side. The text writer and reader run the same list over these entries. Opening from the
 * form fills the site, satellites and counts, and MakePointingInput turns the fields into the
 * report's input under the same blank-box rules the reader keeps.
 */
#include "ui/model/PointingEntries.h"

#include "ui/model/BoxTexts.h"
#include "ui/model/Messages.h"
#include "ui/model/SignedAngle.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace {

// Gathers the boxes and the pair from the list, written as it is written.
struct IdCollector {
    // Distinct box numbers in the order first met; a fifth distinct number would make at() throw
    // out_of_range.
    std::array<int, 4> boxIds{};
    std::size_t boxes = 0;
    int groupId = 0;

    bool Double(int id, double&, double, double) { return Box(id); }
    bool Int(int id, int&, int, int) { return Box(id); }
    bool Text(int id, std::string&) { return Box(id); }
    bool Radio(int id, int&)
    {
        groupId = id;
        return true;
    }
    // Answering "writing" makes the list visit every box, the minutes and count included, whatever
    // the texts hold.
    bool Reading() const { return false; }
    // The degrees are a text when written: a box seen twice counts once.
    bool Box(int id)
    {
        // Only the filled part is searched, so a box met both as text and as number takes one
        // slot.
        if (std::find(boxIds.begin(), boxIds.begin() + boxes, id) == boxIds.begin() + boxes)
            boxIds.at(boxes++) = id;
        return true;
    }
};

const IdCollector& Collected()
{
    // Built once, on first use, from default values; because the collector writes, those values
    // cannot change which boxes it meets.
    static const IdCollector collected = [] {
        IdCollector c;
        PointingValues values;
        VisitPointingFields(values, c);
        return c;
    }();
    return collected;
}

// The position found here is the index into PointingEntries::texts; any other number throws rather
// than reaching a wrong slot.
std::size_t IndexOf(int id)
{
    const auto& ids = PointingBoxIds();
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at == ids.end())
        throw std::out_of_range("not a box of the Pointing window");
    return static_cast<std::size_t>(std::distance(ids.begin(), at));
}

using TextReader = BoxTextReader<PointingEntries>;
using TextWriter = BoxTextWriter<PointingEntries>;

} // namespace

void SetModelDateToday(PointingValues& values)
{
    using namespace std::chrono;
    // Flooring system_clock to days gives the date in UTC, not the local date.
    const year_month_day today{floor<days>(system_clock::now())};
    values.m_nModelYear = static_cast<int>(today.year());
    values.m_nModelMonth = static_cast<int>(static_cast<unsigned>(today.month()));
    values.m_nModelDay = static_cast<int>(static_cast<unsigned>(today.day()));
}

const std::array<int, 4>& PointingBoxIds()
{
    return Collected().boxIds;
}

int PointingGroupId()
{
    return Collected().groupId;
}

std::string& PointingEntries::Text(int boxId)
{
    return texts[IndexOf(boxId)];
}
const std::string& PointingEntries::Text(int boxId) const
{
    return texts[IndexOf(boxId)];
}
int& PointingEntries::Choice(int firstButtonId)
{
    // Only the pair's first button is accepted; the side is 0 East, 1 West, -1 neither.
    if (firstButtonId != PointingGroupId())
        throw std::out_of_range("not a pair of the Pointing window");
    return sat3Side;
}
int PointingEntries::Choice(int firstButtonId) const
{
    if (firstButtonId != PointingGroupId())
        throw std::out_of_range("not a pair of the Pointing window");
    return sat3Side;
}

PointingEntries WritePointingEntries(const PointingValues& values)
{
    PointingEntries entries;
    // A copy, because the list takes its fields by non-const reference even when writing.
    PointingValues shown = values;
    TextWriter writer{entries};
    VisitPointingFields(shown, writer);
    return entries;
}

PointingEntries InitialPointingEntries()
{
    return WritePointingEntries(PointingValues{});
}

FormRefusal OpenPointing(const FormValues& form, bool countsRead, PointingValues& values)
{
    const AzimuthCalibrationInput angles = MakeCalibrationInput(form);
    // The refusal comes before any field is written, so values stay as they were.
    if (std::fabs(angles.dSiteLatitude) > kMaxLatitudeDegrees)
        return {IDC_SITE_LAT_DEG, kMsgPointingPastPole};
    values.m_dSiteLatitude = angles.dSiteLatitude;
    values.m_dSiteLongitude = angles.dSiteLongitude;
    values.m_dSat1Longitude = angles.dSat1Longitude;
    values.m_dSat2Longitude = angles.dSat2Longitude;
    values.m_bCountsRead = countsRead;
    // Counts that were not read are held as 0, and m_bCountsRead keeps them out of the report's
    // input.
    values.m_nSat1AzCount = countsRead ? angles.nSat1AzCount : 0;
    values.m_nSat2AzCount = countsRead ? angles.nSat2AzCount : 0;
    return {};
}

PointingOpening OpenPointingFromForm(const FormEntries& form)
{
    PointingOpening opening;
    FormValues values;
    opening.refusal = ReadFormAngles(form, values);
    // A refused angle ends the opening: the counts are not read and values keep their defaults.
    if (opening.refusal.controlId != 0)
        return opening;
    const bool countsRead = ReadFormCountsQuietly(form, values);
    opening.refusal = OpenPointing(values, countsRead, opening.values);
    return opening;
}

FormRefusal ReadPointingEntries(const PointingEntries& entries, PointingValues& values)
{
    FormRefusal refusal;
    TextReader reader(entries, refusal);
    VisitPointingFields(values, reader);
    return refusal;
}

PointingReportInput MakePointingInput(const PointingValues& v,
                                      const std::filesystem::path& magneticModelFolder,
                                      const PointingClock& clock)
{
    PointingReportInput in;
    in.dSiteLatitudeDeg = v.m_dSiteLatitude;
    in.dSiteLongitudeDeg = v.m_dSiteLongitude;
    in.dSiteHeightM = v.m_dSiteHeightM;
    in.satelliteLongitudesDeg = {v.m_dSat1Longitude, v.m_dSat2Longitude};
    in.nYear = v.m_nModelYear;
    in.nMonth = v.m_nModelMonth;
    in.nDay = v.m_nModelDay;
    in.magneticModelFolder = magneticModelFolder;
    if (v.m_bCountsRead) {
        in.nSat1Count = v.m_nSat1AzCount;
        in.nSat2Count = v.m_nSat2AzCount;
    }
    // These checks repeat the list's reading rules: satellite 3's numbers are read only when its
    // degree text is not blank, and its count only when the count text is not blank too, so
    // otherwise its numeric fields are left out.
    if (!TrimBlanks(v.m_strSat3LonDeg).empty()) {
        in.dSat3LongitudeDeg = SignedDegrees(v.m_dSat3LonDeg, v.m_nSat3LonMin, v.m_nSat3LonSide);
        if (!TrimBlanks(v.m_strSat3AzCount).empty())
            in.nSat3Count = v.m_nSat3AzCount;
    }
    in.bSkyPlot = true;
    in.nNowUtcSeconds = clock.nNowUtcSeconds;
    in.localOffsetAt = clock.localOffsetAt;
    // An offset is asked for only when there is both an instant and a function to ask.
    if (clock.nNowUtcSeconds && clock.localOffsetAt)
        in.nLocalOffsetSeconds = clock.localOffsetAt(*clock.nNowUtcSeconds);
    return in;
}

#pragma once
// The input form's fields, written once: their values, and the one list
// that names each field's control and range in the order the form reads
// them. Qt-free. The desktop form runs the list through its field transfer,
// the web form through the text reader (ui/FormEntries); neither repeats a
// control number, a range or the order.

#include "engine/AzimuthCalibration.h"
#include "ui/model/EntryRanges.h"
#include "ui/model/ResourceIds.h"

#include <array>
#include <cstddef>
#include <string>

/// The form's fields, named as the form names them (it inherits them),
/// declared in transfer order, zero as it opens.
struct FormValues {
    double m_dSiteLatDeg = 0.0;
    int m_nSiteLatMin = 0;
    double m_dSiteLonDeg = 0.0;
    int m_nSiteLonMin = 0;
    double m_dSat2LonDeg = 0.0;
    double m_dSat1LonDeg = 0.0;
    int m_nSat1LonMin = 0;
    int m_nSat2LonMin = 0;
    int m_nSiteLatHemisphere = 0; ///< 0 North, 1 South
    int m_nSiteLonSide = 0;       ///< 0 East, 1 West
    int m_nSat1LonSide = 0;
    int m_nSat2LonSide = 0;
    int m_nSat1AzCount = 0;
    int m_nSat2AzCount = 0;
};

// The list. A visitor has three entries, each returning whether the read
// goes on (a transfer that throws on a refusal always returns true):
//   bool Double(int boxId, double& value, double minimum, double maximum);
//   bool Int(int boxId, int& value, int minimum, int maximum);
//   bool Radio(int firstButtonId, int& choice);
// The angles come first and the counts last, so that a reader that needs
// only the angles (the Pointing window opens before the counts are known)
// or only the counts runs one half.

/// The angles: satellite 2's degrees before satellite 1's, the minutes
/// satellite 1 first, then the four pairs.
template <class Visitor> constexpr bool VisitFormAngles(FormValues& f, Visitor& visit)
{
    return visit.Double(IDC_SITE_LAT_DEG, f.m_dSiteLatDeg, 0.0, kMaxLatitudeDegrees) &&
           visit.Int(IDC_SITE_LAT_MIN, f.m_nSiteLatMin, 0, kMaxMinutes) &&
           visit.Double(IDC_SITE_LON_DEG, f.m_dSiteLonDeg, 0.0, kMaxLongitudeDegrees) &&
           visit.Int(IDC_SITE_LON_MIN, f.m_nSiteLonMin, 0, kMaxMinutes) &&
           visit.Double(IDC_SAT2_LON_DEG, f.m_dSat2LonDeg, 0.0, kMaxLongitudeDegrees) &&
           visit.Double(IDC_SAT1_LON_DEG, f.m_dSat1LonDeg, 0.0, kMaxLongitudeDegrees) &&
           visit.Int(IDC_SAT1_LON_MIN, f.m_nSat1LonMin, 0, kMaxMinutes) &&
           visit.Int(IDC_SAT2_LON_MIN, f.m_nSat2LonMin, 0, kMaxMinutes) &&
           visit.Radio(IDC_SITE_NORTH, f.m_nSiteLatHemisphere) &&
           visit.Radio(IDC_SITE_EAST, f.m_nSiteLonSide) &&
           visit.Radio(IDC_SAT1_EAST, f.m_nSat1LonSide) &&
           visit.Radio(IDC_SAT2_EAST, f.m_nSat2LonSide);
}

/// The two azimuth counts.
template <class Visitor> constexpr bool VisitFormCounts(FormValues& f, Visitor& visit)
{
    return visit.Int(IDC_SAT1_AZ_COUNT, f.m_nSat1AzCount, kMinAzimuthCount, kMaxAzimuthCount) &&
           visit.Int(IDC_SAT2_AZ_COUNT, f.m_nSat2AzCount, kMinAzimuthCount, kMaxAzimuthCount);
}

/// Every field, in transfer order.
template <class Visitor> constexpr bool VisitFormFields(FormValues& f, Visitor& visit)
{
    return VisitFormAngles(f, visit) && VisitFormCounts(f, visit);
}

namespace form_fields_detail {

// Gathers the control numbers from the list, at compile time.
template <std::size_t Boxes, std::size_t Groups> struct IdCollector {
    std::array<int, Boxes> boxIds{};
    std::array<int, Groups> groupIds{};
    std::size_t boxes = 0;
    std::size_t groups = 0;

    constexpr bool Double(int id, double&, double, double) { return Box(id); }
    constexpr bool Int(int id, int&, int, int) { return Box(id); }
    constexpr bool Radio(int id, int&)
    {
        groupIds[groups++] = id;
        return true;
    }
    constexpr bool Box(int id)
    {
        boxIds[boxes++] = id;
        return true;
    }
};

// How many boxes and pairs the list names.
struct Counter {
    std::size_t boxes = 0;
    std::size_t groups = 0;
    constexpr bool Double(int, double&, double, double) { return Box(); }
    constexpr bool Int(int, int&, int, int) { return Box(); }
    constexpr bool Radio(int, int&)
    {
        ++groups;
        return true;
    }
    constexpr bool Box()
    {
        ++boxes;
        return true;
    }
};

constexpr Counter CountFormFields()
{
    FormValues values;
    Counter counter;
    VisitFormFields(values, counter);
    return counter;
}

constexpr auto CollectFormIds()
{
    FormValues values;
    IdCollector<CountFormFields().boxes, CountFormFields().groups> collector;
    VisitFormFields(values, collector);
    return collector;
}

} // namespace form_fields_detail

/// The form's boxes, and its pairs named by their first button, in the
/// order the list reads them; taken from the list.
inline constexpr auto kFormBoxIds = form_fields_detail::CollectFormIds().boxIds;
inline constexpr auto kFormGroupIds = form_fields_detail::CollectFormIds().groupIds;

/// The case that the fields describe, as the solver takes it.
AzimuthCalibrationInput MakeCalibrationInput(const FormValues& fields);

/// After a too-close result: the six satellite fields to zero; the pairs
/// and the site keep theirs.
void ClearSatelliteFields(FormValues& fields);

/// The range checks' refusals: the message for a value outside
/// minimum..maximum (a decimal that is not a number too), empty when the
/// value passes.
std::string DoubleRangeRefusal(double value, double minimum, double maximum);
std::string IntRangeRefusal(int value, int minimum, int maximum);

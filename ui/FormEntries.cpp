/*
 * Holds the form's logic apart from any window: FormEntries keeps the box texts and radio choices,
 * looked up by control id through fixed id lists. ReadFormEntries parses and range-checks them in
 * the dialog's TransferFields order and stops at the first refusal, which it records.
 * CalculateForm chains that read, the solver and the too-close reset into one FormCalculation,
 * whose kind tells the front end which of its fields apply. WriteFormEntries and MakeSolutionTexts
 * turn numbers back into box text.
 */
#include "ui/FormEntries.h"

#include "ui/EntryRanges.h"
#include "ui/Messages.h"
#include "ui/NumberText.h"
#include "ui/ResourceIds.h"
#include "ui/SignedAngle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace {

// Linear search; an id missing from the list throws std::out_of_range, so Text and Choice with a
// foreign id throw rather than touch another entry.
template <std::size_t N> std::size_t IndexOf(const std::array<int, N>& ids, int id)
{
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at == ids.end())
        throw std::out_of_range("not a control of the form");
    return static_cast<std::size_t>(std::distance(ids.begin(), at));
}

// One read of the list, mirroring the form's TransferFields entry by entry.
// Each step returns false once an entry has refused.
class Reader {
  public:
    Reader(const FormEntries& entries, FormRefusal& refusal)
        : m_entries(entries), m_refusal(refusal)
    {
    }

    bool Double(int id, double& value, double minimum, double maximum)
    {
        // Unparsable text gets the plain message; a number outside the range gets one with both
        // bounds filled in.
        if (!ParseDoubleText(m_entries.Text(id), value))
            return Refuse(id, kMsgParseReal);
        // NaN compares false against both bounds, so it is tested on its own.
        if (value < minimum || value > maximum || std::isnan(value))
            return Refuse(id, FillMessage(kMsgParseRealRange, FormatDoubleText(minimum),
                                          FormatDoubleText(maximum)));
        return true;
    }

    bool Int(int id, int& value, int minimum, int maximum)
    {
        if (!ParseIntText(m_entries.Text(id), value))
            return Refuse(id, kMsgParseInt);
        if (value < minimum || value > maximum)
            return Refuse(
                id, FillMessage(kMsgParseIntRange, FormatIntText(minimum), FormatIntText(maximum)));
        return true;
    }

    // Choices are copied as stored and never refused.
    bool Radio(int firstButtonId, int& value)
    {
        value = m_entries.Choice(firstButtonId);
        return true;
    }

  private:
    // Records the offending control and its text and returns false, which stops the && chain in
    // ReadFormEntries. A controlId of 0 means nothing was refused, so form ids must be non-zero.
    bool Refuse(int id, std::string message)
    {
        m_refusal.controlId = id;
        m_refusal.message = std::move(message);
        return false;
    }

    const FormEntries& m_entries;
    FormRefusal& m_refusal;
};

} // namespace

std::string& FormEntries::Text(int boxId)
{
    return texts[IndexOf(kFormBoxIds, boxId)];
}
const std::string& FormEntries::Text(int boxId) const
{
    return texts[IndexOf(kFormBoxIds, boxId)];
}
int& FormEntries::Choice(int firstButtonId)
{
    return choices[IndexOf(kFormGroupIds, firstButtonId)];
}
int FormEntries::Choice(int firstButtonId) const
{
    return choices[IndexOf(kFormGroupIds, firstButtonId)];
}

FormRefusal ReadFormEntries(const FormEntries& entries, FormValues& v)
{
    FormRefusal refusal;
    Reader r(entries, refusal);
    // The form's order: satellite 2's degrees before satellite 1's, the
    // minutes satellite 1 first, the buttons, then the counts.
    (void)(r.Double(IDC_SITE_LAT_DEG, v.dSiteLatDeg, 0.0, kMaxLatitudeDegrees) &&
           r.Int(IDC_SITE_LAT_MIN, v.nSiteLatMin, 0, kMaxMinutes) &&
           r.Double(IDC_SITE_LON_DEG, v.dSiteLonDeg, 0.0, kMaxLongitudeDegrees) &&
           r.Int(IDC_SITE_LON_MIN, v.nSiteLonMin, 0, kMaxMinutes) &&
           r.Double(IDC_SAT2_LON_DEG, v.dSat2LonDeg, 0.0, kMaxLongitudeDegrees) &&
           r.Double(IDC_SAT1_LON_DEG, v.dSat1LonDeg, 0.0, kMaxLongitudeDegrees) &&
           r.Int(IDC_SAT1_LON_MIN, v.nSat1LonMin, 0, kMaxMinutes) &&
           r.Int(IDC_SAT2_LON_MIN, v.nSat2LonMin, 0, kMaxMinutes) &&
           r.Radio(IDC_SITE_NORTH, v.nSiteLatHemisphere) &&
           r.Radio(IDC_SITE_EAST, v.nSiteLonSide) && r.Radio(IDC_SAT1_EAST, v.nSat1LonSide) &&
           r.Radio(IDC_SAT2_EAST, v.nSat2LonSide) &&
           r.Int(IDC_SAT1_AZ_COUNT, v.nSat1AzCount, kMinAzimuthCount, kMaxAzimuthCount) &&
           r.Int(IDC_SAT2_AZ_COUNT, v.nSat2AzCount, kMinAzimuthCount, kMaxAzimuthCount));
    // Values read before a refusal are already stored in v; those after it keep whatever v held.
    return refusal;
}

FormEntries WriteFormEntries(const FormValues& v)
{
    FormEntries e;
    e.Text(IDC_SITE_LAT_DEG) = FormatDoubleText(v.dSiteLatDeg);
    e.Text(IDC_SITE_LAT_MIN) = FormatIntText(v.nSiteLatMin);
    e.Text(IDC_SITE_LON_DEG) = FormatDoubleText(v.dSiteLonDeg);
    e.Text(IDC_SITE_LON_MIN) = FormatIntText(v.nSiteLonMin);
    e.Text(IDC_SAT2_LON_DEG) = FormatDoubleText(v.dSat2LonDeg);
    e.Text(IDC_SAT1_LON_DEG) = FormatDoubleText(v.dSat1LonDeg);
    e.Text(IDC_SAT1_LON_MIN) = FormatIntText(v.nSat1LonMin);
    e.Text(IDC_SAT2_LON_MIN) = FormatIntText(v.nSat2LonMin);
    e.Choice(IDC_SITE_NORTH) = v.nSiteLatHemisphere;
    e.Choice(IDC_SITE_EAST) = v.nSiteLonSide;
    e.Choice(IDC_SAT1_EAST) = v.nSat1LonSide;
    e.Choice(IDC_SAT2_EAST) = v.nSat2LonSide;
    e.Text(IDC_SAT1_AZ_COUNT) = FormatIntText(v.nSat1AzCount);
    e.Text(IDC_SAT2_AZ_COUNT) = FormatIntText(v.nSat2AzCount);
    // A choice that matches no button leaves the pair unchecked.
    for (int& choice : e.choices)
        if (choice != 0 && choice != 1)
            choice = -1;
    return e;
}

AzimuthCalibrationInput MakeFormInput(const FormValues& v)
{
    return {SignedDegrees(v.dSiteLatDeg, v.nSiteLatMin, v.nSiteLatHemisphere),
            SignedDegrees(v.dSiteLonDeg, v.nSiteLonMin, v.nSiteLonSide),
            SignedDegrees(v.dSat1LonDeg, v.nSat1LonMin, v.nSat1LonSide),
            SignedDegrees(v.dSat2LonDeg, v.nSat2LonMin, v.nSat2LonSide),
            v.nSat1AzCount,
            v.nSat2AzCount};
}

// "%7ld" right-aligns in at least seven characters, so 42 becomes five spaces and 42; longer
// values are not cut, and 24 chars hold any 32-bit value.
std::string FormatResultText(std::int32_t value)
{
    std::array<char, 24> text{};
    std::snprintf(text.data(), text.size(), "%7ld", static_cast<long>(value));
    return text.data();
}

// The offset reads "ERROR" when the solver flags it out of range; scale factor and constant are
// always formatted.
SolutionTexts MakeSolutionTexts(const AzimuthCalibrationResult& result)
{
    return {FormatResultText(result.nScaleFactor),
            result.bOffsetOutOfRange ? std::string("ERROR") : FormatResultText(result.nOffset),
            FormatResultText(result.nConstant)};
}

// On Refused, only refusal applies, and values hold the entries read before it. On TooClose, both
// satellites' longitudes and counts are zeroed, the whole form is rewritten from values and focus
// goes to satellite 1's degrees, as the dialog does. On Solved, only solution is set; written and
// focusId keep their defaults, so the operator's texts remain.
FormCalculation CalculateForm(const FormEntries& entries, FormValues& values)
{
    FormCalculation calculation;
    calculation.refusal = ReadFormEntries(entries, values);
    if (calculation.refusal.controlId != 0) {
        calculation.kind = FormCalculation::Refused;
        return calculation;
    }

    const AzimuthCalibrationResult result = SolveAzimuthCalibration(MakeFormInput(values));
    if (result.nStatus == AzCalSatellitesTooClose) {
        calculation.kind = FormCalculation::TooClose;
        calculation.message = kMsgSatellitesTooClose;
        values.dSat1LonDeg = 0.0;
        values.nSat1LonMin = 0;
        values.nSat1AzCount = 0;
        values.dSat2LonDeg = 0.0;
        values.nSat2LonMin = 0;
        values.nSat2AzCount = 0;
        calculation.written = WriteFormEntries(values);
        calculation.focusId = IDC_SAT1_LON_DEG;
        return calculation;
    }

    calculation.kind = FormCalculation::Solved;
    calculation.solution = MakeSolutionTexts(result);
    return calculation;
}

// Each UTF-16 unit becomes one char: ASCII is kept, and anything else becomes byte 0x80, which is
// no digit, sign or point. A character outside the basic plane takes two units and so two bytes.
std::string BoxTextFromUtf16(std::u16string_view text)
{
    std::string boxText(text.size(), '\0');
    std::transform(text.begin(), text.end(), boxText.begin(), [](char16_t c) {
        return c < 0x80 ? static_cast<char>(c) : static_cast<char>(0x80);
    });
    return boxText;
}

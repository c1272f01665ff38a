#pragma once
// The Solution window's model: its three result texts, made from the
// solver's result, the list in which the window transfers them, what the
// window shows and reads out, and what Copy takes from a result. The
// window computes and formats nothing itself.

#include "engine/AzimuthCalibration.h"
#include "ui/model/ResourceIds.h"
#include "ui/model/WindowModel.h"

#include <cstdint>
#include <string>
#include <string_view>

/// The window's fields, named as the window names them (it inherits them),
/// declared in transfer order.
struct SolutionFields {
    std::string m_strAzOffset;
    std::string m_strAzScaleFactor;
    std::string m_strAzConstant;
};

/// The longest text a result box takes; "%7ld" of any 32-bit value fits
/// in 11.
inline constexpr int kMaxResultChars = 20;

/// The list: each text's box and its longest text, the offset first. A
/// visitor has one entry, bool Text(int boxId, std::string& text, int
/// maxChars), returning whether the transfer goes on.
template <class Visitor> bool VisitSolutionFields(SolutionFields& f, Visitor& visit)
{
    return visit.Text(IDC_AZ_OFFSET, f.m_strAzOffset, kMaxResultChars) &&
           visit.Text(IDC_AZ_SCALE_FACTOR, f.m_strAzScaleFactor, kMaxResultChars) &&
           visit.Text(IDC_AZ_CONSTANT, f.m_strAzConstant, kMaxResultChars);
}

/// "%7ld": right-aligned in at least seven characters.
std::string FormatResultText(std::int32_t value);

/// The three texts of a solved case, made in the order scale factor,
/// offset, constant; the offset is "ERROR" when it is out of range.
SolutionFields MakeSolutionFields(const AzimuthCalibrationResult& result);

/// What the window shows, top to bottom: each result with its box's name,
/// then the window itself, whose description reads the three results out
/// before the note on negative values.
ShownTexts SolutionShown(const SolutionFields& fields);

/// What Copy puts on the clipboard from a result box: the selection
/// without the blanks that align the number, so that it pastes as a number.
std::string CopiedResultText(std::string_view selection);

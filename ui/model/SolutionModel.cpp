/*
 * Turns the solver's result into the Solution window's three texts, lists them for display, and
 * strips their alignment blanks for Copy. MakeSolutionFields fills the fields that SolutionShown
 * reads, and SolutionShown reuses CopiedResultText so the spoken summary gives bare numbers.
 */
#include "ui/model/SolutionModel.h"

#include "ui/model/Messages.h"

#include <array>
#include <cstdio>

std::string FormatResultText(std::int32_t value)
{
    std::array<char, 24> text{};
    // %ld needs a long, hence the cast; -42 pads to "    -42".
    std::snprintf(text.data(), text.size(), "%7ld", static_cast<long>(value));
    return text.data();
}

SolutionFields MakeSolutionFields(const AzimuthCalibrationResult& result)
{
    SolutionFields fields;
    fields.m_strAzScaleFactor = FormatResultText(result.nScaleFactor);
    // An out-of-range offset shows the message in place of a number.
    fields.m_strAzOffset =
        result.bOffsetOutOfRange ? std::string(kMsgOffsetError) : FormatResultText(result.nOffset);
    fields.m_strAzConstant = FormatResultText(result.nConstant);
    return fields;
}

ShownTexts SolutionShown(const SolutionFields& fields)
{
    const std::pair<int, const std::string*> results[] = {
        {IDC_AZ_SCALE_FACTOR, &fields.m_strAzScaleFactor},
        {IDC_AZ_OFFSET, &fields.m_strAzOffset},
        {IDC_AZ_CONSTANT, &fields.m_strAzConstant},
    };
    const char* const names[] = {kNameScaleFactor, kNameOffset, kNameConstant};
    ShownTexts shown;
    std::string said;
    for (std::size_t i = 0; i < std::size(results); ++i) {
        const auto& [id, text] = results[i];
        shown.push_back({id, *text, names[i], {}});
        said += FillMessage(kMsgResultSaid, names[i], CopiedResultText(*text)) + " ";
    }
    // The window entry comes last, with no text.
    shown.push_back({kShownWindow, {}, {}, said + kMsgNegativeValues});
    return shown;
}

std::string CopiedResultText(std::string_view selection)
{
    const auto first = selection.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = selection.find_last_not_of(' ');
    // "    -42" gives "-42"; an all-blank selection returns empty above.
    return std::string(selection.substr(first, last - first + 1));
}

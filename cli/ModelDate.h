#pragma once
// The magnetic model for ostraven-cli: the date it is evaluated at and the
// folder it is read from.

#include <filesystem>
#include <string>
#include <string_view>

struct ModelDate {
    int nYear;
    int nMonth;
    int nDay;
};

/// Today's date in UTC.
ModelDate TodayUtc();

/// Reads text of ASCII digits alone, at least one, as a whole number.
bool ReadDigits(std::string_view text, int& value);

/// Reads a date written YYYY-MM-DD (a real Gregorian date). Returns false
/// with error set to one line naming `name` otherwise.
bool ReadModelDate(std::string_view text, std::string_view name, ModelDate& date,
                   std::string& error);

/// The date as YYYY-MM-DD.
std::string FormatModelDate(const ModelDate& date);

/// Where the model is read from: ../share/ostraven/magnetic beside the
/// running executable, unless set (tests run from elsewhere).
std::filesystem::path CliMagneticModelFolder();
void SetCliMagneticModelFolder(const std::filesystem::path& folder);

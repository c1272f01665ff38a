#include "cli/ModelDate.h"

#include "engine/Magnetic.h"
#include "ui/model/Messages.h"

#include <chrono>
#include <cstdio>
#include <system_error>

namespace {

std::filesystem::path& FolderOverride()
{
    static std::filesystem::path folder;
    return folder;
}

} // namespace

bool ReadDigits(std::string_view text, int& value)
{
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return !text.empty();
}

ModelDate TodayUtc()
{
    using namespace std::chrono;
    const year_month_day today{floor<days>(system_clock::now())};
    return {static_cast<int>(today.year()), static_cast<int>(static_cast<unsigned>(today.month())),
            static_cast<int>(static_cast<unsigned>(today.day()))};
}

bool ReadModelDate(std::string_view text, std::string_view name, ModelDate& date,
                   std::string& error)
{
    int year = 0;
    int month = 0;
    int day = 0;
    const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                        ReadDigits(text.substr(0, 4), year) &&
                        ReadDigits(text.substr(5, 2), month) && ReadDigits(text.substr(8, 2), day);
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    if (!shaped || !ymd.ok()) {
        error = FillMessage(kMsgCliNamed, name, FillMessage(kMsgCliNotADate, text));
        return false;
    }
    date = {year, month, day};
    return true;
}

std::string FormatModelDate(const ModelDate& date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.nYear, date.nMonth, date.nDay);
    return text;
}

std::filesystem::path CliMagneticModelFolder()
{
    if (!FolderOverride().empty())
        return FolderOverride();
    std::error_code ignored;
    return MagneticModelFolderFor(std::filesystem::read_symlink("/proc/self/exe", ignored));
}

void SetCliMagneticModelFolder(const std::filesystem::path& folder)
{
    FolderOverride() = folder;
}

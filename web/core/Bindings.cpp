// The functions that core.js calls. Texts cross as UTF-16 code units, the
// way a page holds them; answers come back as JSON text.

#include "web/core/OutcomeJson.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The answer lives until the next call; core.js copies it out at once.
std::string& Answer()
{
    static std::string answer;
    return answer;
}

} // namespace

extern "C" {

/// The boxes and pairs in transfer order, the opening form, the messages
/// and the version, as JSON.
EMSCRIPTEN_KEEPALIVE const char* ostraven_describe()
{
    Answer() = FormDescriptionJson(OSTRAVEN_VERSION);
    return Answer().c_str();
}

/// One press of Calculate on a freshly read form. units holds the ten
/// boxes' texts one after the other, in the order of "boxIds", lengths[i]
/// code units each; choices the four pairs' choices in the order of
/// "groupIds". Returns the outcome as JSON.
EMSCRIPTEN_KEEPALIVE const char*
ostraven_calculate(const char16_t* units, const std::int32_t* lengths, const std::int32_t* choices)
{
    FormEntries entries;
    std::size_t at = 0;
    for (std::size_t i = 0; i < entries.texts.size(); ++i) {
        const auto length = static_cast<std::size_t>(lengths[i] > 0 ? lengths[i] : 0);
        entries.texts[i] = BoxTextFromUtf16(std::u16string_view(units + at, length));
        at += length;
    }
    // Only a pair's two buttons can be checked; anything else reads as
    // neither.
    for (std::size_t i = 0; i < entries.choices.size(); ++i)
        entries.choices[i] = choices[i] == 0 || choices[i] == 1 ? choices[i] : -1;
    // The form's fields as it opens: a read stores over them anyway.
    FormValues values;
    Answer() = FormCalculationJson(CalculateForm(entries, values, WebHorizonJudge));
    return Answer().c_str();
}
}

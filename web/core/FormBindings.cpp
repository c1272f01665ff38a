// The form core's functions, which core.js calls: the form's description
// and a press of Calculate. Answers come back as JSON text.

#include "web/core/FormBindings.h"

#include "ui/model/FormModel.h"
#include "ui/model/PointingReport.h"
#include "web/core/OutcomeJson.h"

#include <emscripten/emscripten.h>

#include <string_view>

std::string& BindingAnswer()
{
    static std::string answer;
    return answer;
}

FormEntries ReadFormTexts(const char16_t* units, const std::int32_t* lengths,
                          const std::int32_t* choices)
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
    return entries;
}

extern "C" {

/// The boxes and pairs in transfer order, the opening form and the
/// version, as JSON.
EMSCRIPTEN_KEEPALIVE const char* ostraven_describe()
{
    BindingAnswer() = FormDescriptionJson(OSTRAVEN_VERSION);
    return BindingAnswer().c_str();
}

/// One press of Calculate on a freshly read form. units holds the ten
/// boxes' texts one after the other, in the order of "boxIds", lengths[i]
/// code units each; choices the four pairs' choices in the order of
/// "groupIds". Returns the form model's step as JSON.
EMSCRIPTEN_KEEPALIVE const char*
ostraven_calculate(const char16_t* units, const std::int32_t* lengths, const std::int32_t* choices)
{
    const FormEntries entries = ReadFormTexts(units, lengths, choices);
    // The form's fields as it opens: a read stores over them anyway.
    FormValues values;
    BindingAnswer() =
        FormCalculationJson(CalculateForm(entries, values, FirstSatelliteBelowHorizon));
    return BindingAnswer().c_str();
}
}

// The pointing core's functions for the window "Calibrate from more
// satellites...", which core.js calls: its opening from the form and its
// Calculate, each answered as the shown texts of its model. Texts cross as
// UTF-16 code units, the way a page holds them; answers come back as JSON.

#include "ui/model/FitModel.h"
#include "web/core/FormBindings.h"
#include "web/core/OutcomeJson.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string Ids(const auto& ids)
{
    std::string list;
    for (const int id : ids)
        list += (list.empty() ? "" : ",") + std::to_string(id);
    return "[" + list + "]";
}

std::string Shown(const ShownTexts& shown)
{
    std::string list;
    for (const ShownText& c : shown) {
        list += list.empty() ? "{" : ",{";
        list += "\"id\":" + std::to_string(c.controlId) + ",\"text\":" + JsonUtf8String(c.text) +
                ",\"name\":" + JsonUtf8String(c.name) +
                ",\"description\":" + JsonUtf8String(c.description) + "}";
    }
    return "[" + list + "]";
}

std::string Column()
{
    const auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    std::string column;
    for (const ColumnSection& section : FitColumn()) {
        std::string rows;
        for (const ColumnRow& row : section.rows) {
            rows += std::string(rows.empty() ? "" : ",") + "{\"controls\":" + Ids(row.controls) +
                    ",\"labelOf\":" + std::to_string(row.labelOf) +
                    ",\"wraps\":" + flag(row.wraps) + ",\"wide\":" + flag(row.wide) + "}";
        }
        column += std::string(column.empty() ? "" : ",") +
                  "{\"titleGroupOf\":" + std::to_string(section.titleGroupOf) +
                  ",\"bare\":" + flag(section.bare) + ",\"rows\":[" + rows + "]}";
    }
    return "[" + column + "]";
}

std::string Refused(const FormRefusal& refusal)
{
    return "{\"kind\":\"refused\",\"controlId\":" + std::to_string(refusal.controlId) +
           ",\"message\":" + JsonUtf8String(refusal.message) + "}";
}

// The entries' texts and pairs, as the page writes them into the boxes.
std::string Entries(const FitEntries& entries)
{
    std::string texts;
    for (const int id : FitBoxIds())
        texts += (texts.empty() ? "\"" : ",\"") + std::to_string(id) +
                 "\":" + JsonString(entries.Text(id));
    std::string choices;
    for (const int id : FitGroupIds())
        choices += (choices.empty() ? "\"" : ",\"") + std::to_string(id) +
                   "\":" + std::to_string(entries.Choice(id));
    return "\"texts\":{" + texts + "},\"choices\":{" + choices + "}";
}

} // namespace

extern "C" {

/// The window's description: {"boxIds": [...], "groupIds": [...],
/// "resultIds": [...], "column": [section, ...], "shown": [...]}; boxIds in
/// the order ostraven_fit takes their texts, groupIds the rows' pairs by
/// first button; column the window in one column on a phone (FitColumn),
/// each section {titleGroupOf, bare, rows: [{controls, labelOf, wraps,
/// wide}]}; shown what the window shows before a Calculate.
EMSCRIPTEN_KEEPALIVE const char* ostraven_fit_initial()
{
    BindingAnswer() = "{\"boxIds\":" + Ids(FitBoxIds()) + ",\"groupIds\":" + Ids(FitGroupIds()) +
                      ",\"resultIds\":" + Ids(FitResultIds()) + ",\"column\":" + Column() +
                      ",\"shown\":" + Shown(FitShownEmpty()) + "}";
    return BindingAnswer().c_str();
}

/// The window from the form's boxes and pairs, as for ostraven_calculate.
/// window 0: the opening, {"kind": "opened", "texts", "choices"} (the rows'
/// boxes and pairs), or the form's refusal. window 1: Calculate over the
/// window's boxes (texts of windowLengths[i] code units in the order of
/// boxIds) and pairs (sides, in the order of groupIds): the first refusal
/// ({"kind": "refused", "controlId", "message"}) or {"kind": "fit",
/// "status", "shown": [{"id", "text", "name", "description"}, ...]}.
EMSCRIPTEN_KEEPALIVE const char*
ostraven_fit(const char16_t* formUnits, const std::int32_t* formLengths,
             const std::int32_t* formChoices, std::int32_t window, const char16_t* windowUnits,
             const std::int32_t* windowLengths, const std::int32_t* sides)
{
    FitOpening opening = OpenFitFromForm(ReadFormTexts(formUnits, formLengths, formChoices));
    if (opening.refusal.controlId != 0) {
        BindingAnswer() = Refused(opening.refusal);
        return BindingAnswer().c_str();
    }
    if (window == 0) {
        BindingAnswer() = "{\"kind\":\"opened\"," + Entries(WriteFitEntries(opening.values)) + "}";
        return BindingAnswer().c_str();
    }
    FitEntries entries;
    std::size_t at = 0;
    for (std::size_t i = 0; i < entries.texts.size(); ++i) {
        const auto length = static_cast<std::size_t>(windowLengths[i] > 0 ? windowLengths[i] : 0);
        entries.texts[i] = BoxTextFromUtf16(std::u16string_view(windowUnits + at, length));
        at += length;
    }
    for (std::size_t i = 0; i < entries.sides.size(); ++i)
        entries.sides[i] = sides[i] == 0 || sides[i] == 1 ? sides[i] : -1;
    const FitCalculation calc = CalculateFitEntries(entries, opening.values);
    if (calc.refusal.controlId != 0) {
        BindingAnswer() = Refused(calc.refusal);
        return BindingAnswer().c_str();
    }
    BindingAnswer() = "{\"kind\":\"fit\",\"status\":" +
                      JsonString(std::string(calc.report ? calc.report->svName : "")) +
                      ",\"shown\":" + Shown(calc.shown) + "}";
    return BindingAnswer().c_str();
}
}

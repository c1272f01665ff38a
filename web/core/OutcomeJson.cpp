/*
 * Writes the web core's answers as JSON text, built by hand out of strings. Quoted is the one
 * escaper, in two modes: JsonString for a box's 8-bit text and JsonUtf8String for the catalogue's
 * and the report's UTF-8. FormEntriesJson keys the form's texts and choices by control number,
 * pairing kFormBoxIds[i] with texts[i] and kFormGroupIds[i] with choices[i]. FormDescriptionJson
 * embeds that object whole as initialForm, and FormCalculationJson embeds it with its braces taken
 * off.
 */
#include "web/core/OutcomeJson.h"

#include "ui/model/Messages.h"
#include "ui/model/NumberText.h"

#include <cstdio>

namespace {

// A box's text is 8-bit, one code point a byte; the report's texts are
// UTF-8, kept as they are, their line breaks written short.
std::string Quoted(const std::string& text, bool utf8)
{
    std::string out = "\"";
    for (const char c : text) {
        // The byte as unsigned, so that the test above 0x7f holds whether char is signed or not.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (utf8 && c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7f || (!utf8 && byte > 0x7f)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

std::string JsonString(const std::string& text)
{
    return Quoted(text, false);
}

std::string JsonUtf8String(const std::string& text)
{
    return Quoted(text, true);
}

std::string FormEntriesJson(const FormEntries& entries)
{
    std::string out = "{\"texts\":{";
    for (std::size_t i = 0; i < kFormBoxIds.size(); ++i) {
        out += i ? ",\"" : "\"";
        out += std::to_string(kFormBoxIds[i]);
        out += "\":";
        out += JsonString(entries.texts[i]);
    }
    out += "},\"choices\":{";
    for (std::size_t i = 0; i < kFormGroupIds.size(); ++i) {
        out += i ? ",\"" : "\"";
        out += std::to_string(kFormGroupIds[i]);
        out += "\":";
        out += std::to_string(entries.choices[i]);
    }
    return out + "}}";
}

std::string ShownTextsJson(const ShownTexts& shown)
{
    std::string out = "[";
    for (const ShownText& entry : shown) {
        // Nothing but the opening bracket yet means the first entry, which takes no comma.
        out += out.size() > 1 ? ",{\"id\":" : "{\"id\":";
        out += std::to_string(entry.controlId);
        out += ",\"text\":" + JsonUtf8String(entry.text);
        out += ",\"name\":" + JsonUtf8String(entry.name);
        out += ",\"description\":" + JsonUtf8String(entry.description) + "}";
    }
    return out + "]";
}

std::string FormCalculationJson(const FormCalculation& c)
{
    const FormStep& step = c.step;
    static constexpr const char* kKinds[] = {"refused", "tooClose", "solved"};
    std::string out = "{\"kind\":\"";
    // step.kind indexes kKinds directly, so its values must run 0, 1, 2 in this order of names.
    out += kKinds[step.kind];
    out += "\",\"message\":";
    out += step.message.Shows() ? ShownTextsJson(step.message.Shown()) : "null";
    if (step.writeBack) {
        // The entries' own object, opened up so that its two members sit
        // beside the rest of the step.
        const std::string written = FormEntriesJson(c.written);
        out += ',';
        // Reading from position 1 for size minus 2 characters drops the outer braces, so
        // {"texts":{...},"choices":{...}} is appended as "texts":{...},"choices":{...}.
        out.append(written, 1, written.size() - 2);
    }
    if (step.kind == FormStep::Solved) {
        out += ",\"solution\":";
        out += ShownTextsJson(SolutionShown(step.solution));
        out += ",\"resultChars\":";
        out += std::to_string(kMaxResultChars);
    }
    out += ",\"focusId\":";
    out += std::to_string(step.focusId);
    out += step.selectAll ? ",\"select\":true}" : ",\"select\":false}";
    return out;
}

std::string FormDescriptionJson(const char* version)
{
    std::string out = "{\"boxIds\":[";
    for (std::size_t i = 0; i < kFormBoxIds.size(); ++i) {
        out += i ? "," : "";
        out += std::to_string(kFormBoxIds[i]);
    }
    out += "],\"groupIds\":[";
    for (std::size_t i = 0; i < kFormGroupIds.size(); ++i) {
        out += i ? "," : "";
        out += std::to_string(kFormGroupIds[i]);
    }
    out += "],\"boxTextUnits\":" + std::to_string(kMaxNumberTextChars);
    out += ",\"initialForm\":" + FormEntriesJson(OpenForm().entries);
    // The page's part of the catalogue, by name: the page words nothing of
    // its own.
    out += ",\"messages\":{";
    for (const NamedMessage& message : PageMessages()) {
        // Right after the brace that opens messages means the first one, which takes no comma; a
        // message's name is written as it stands, and only its text goes through the escaper.
        out += out.back() == '{' ? "\"" : ",\"";
        out += message.name;
        out += "\":" + JsonUtf8String(message.text);
    }
    out += "}";
    out += ",\"version\":" + JsonString(version) + "}";
    return out;
}

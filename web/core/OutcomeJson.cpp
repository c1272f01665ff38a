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

std::string FormCalculationJson(const FormCalculation& c)
{
    switch (c.kind) {
    case FormCalculation::Refused:
        return "{\"kind\":\"refused\",\"controlId\":" + std::to_string(c.refusal.controlId) +
               ",\"message\":" + JsonString(c.refusal.message) + "}";
    case FormCalculation::TooClose: {
        // The entries' own object, opened up so that its two members sit
        // beside the message and the focus.
        const std::string written = FormEntriesJson(c.written);
        return "{\"kind\":\"tooClose\",\"message\":" + JsonString(c.message) + "," +
               written.substr(1, written.size() - 2) + ",\"focusId\":" + std::to_string(c.focusId) +
               "}";
    }
    case FormCalculation::Solved:
        return "{\"kind\":\"solved\",\"scaleFactor\":" + JsonString(c.solution.scaleFactor) +
               ",\"offset\":" + JsonString(c.solution.offset) +
               ",\"constant\":" + JsonString(c.solution.constant) + "}";
    }
    return "{}";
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
    out += ",\"initialForm\":" + FormEntriesJson(WriteFormEntries(FormValues{}));
    // The page's part of the catalogue, by name: the page words nothing of
    // its own.
    out += ",\"messages\":{";
    for (const NamedMessage& message : PageMessages()) {
        out += out.back() == '{' ? "\"" : ",\"";
        out += message.name;
        out += "\":" + JsonUtf8String(message.text);
    }
    out += "}";
    out += ",\"version\":" + JsonString(version) + "}";
    return out;
}

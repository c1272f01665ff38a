#pragma once
// The web core's answers as JSON text, written in one place for the
// WebAssembly module and for the native driver that the agreement test
// compares it with.

#include "ui/model/FormEntries.h"
#include "ui/model/FormModel.h"
#include "ui/model/WindowModel.h"

#include <string>

/// {"texts": {"1002": "0", ...}, "choices": {"1000": 0, ...}}, keyed by
/// control number.
std::string FormEntriesJson(const FormEntries& entries);

/// A window's shown texts: [{"id": control, "text": ..., "name": ...,
/// "description": ...}, ...], in the list's order.
std::string ShownTextsJson(const ShownTexts& shown);

/// One press of Calculate, as core.js hands it to the page: the form
/// model's step, {"kind": "refused" | "tooClose" | "solved", "message":
/// the message box's shown texts or null, "texts" and "choices" to write
/// back (too close only), "solution": the Solution window's shown texts
/// and "resultChars": its boxes' longest text (solved only), "focusId",
/// "select"}.
std::string FormCalculationJson(const FormCalculation& calculation);

/// What the page needs once: the boxes and pairs in transfer order, how
/// many leading code units of a box's text are read (the rest is never
/// seen), the form as it opens, and the version.
std::string FormDescriptionJson(const char* version);

/// text as a JSON string, quotes included; a byte beyond ASCII is written
/// as the code point of the same number.
std::string JsonString(const std::string& text);

/// text as a JSON string, quotes included, its UTF-8 kept as it is.
std::string JsonUtf8String(const std::string& text);

// What the two cores' bindings share: the answer they hand back and the
// reading of the form's texts, which cross as UTF-16 code units, the way a
// page holds them.
#pragma once

#include "ui/model/FormEntries.h"

#include <cstddef>
#include <cstdint>
#include <string>

/// The answer lives until the next call; core.js copies it out at once.
std::string& BindingAnswer();

/// The ten boxes' texts, lengths[i] code units each, one after the other,
/// and the four pairs' choices.
FormEntries ReadFormTexts(const char16_t* units, const std::int32_t* lengths,
                          const std::int32_t* choices);

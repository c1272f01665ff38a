#pragma once
// The dialog layer's own refusal texts, free of Qt so that a front end
// without windows can say the same words. %1 and %2 stand for the range's
// minimum and maximum, %1 alone for a length.

inline constexpr const char* kTextParseInt = "Please enter an integer.";
inline constexpr const char* kTextParseReal = "Please enter a number.";
inline constexpr const char* kTextParseIntRange = "Please enter an integer between %1 and %2.";
inline constexpr const char* kTextParseRealRange = "Please enter a number between %1 and %2.";
inline constexpr const char* kTextParseStringSize = "Please enter no more than %1 characters.";

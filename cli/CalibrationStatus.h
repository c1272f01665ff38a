#pragma once
// What a calculation's result means to the one who uses it: one decision,
// made here for every command that reports a calibration (solve, batch and
// any later one), so that they all give the same status and message.

#include "engine/AzimuthCalibration.h"

#include <string>

enum class CalibrationStatus {
    Ok,            ///< all three values can go into the controller
    TooClose,      ///< the satellites are too close together: no values
    OffsetError,   ///< the offset does not fit (ERROR); the other two are sound
    NegativeValue, ///< the scale factor or the constant passed the 32-bit range
};

struct CalibrationVerdict {
    CalibrationStatus nStatus;
    /// "ok", "too_close", "offset_error" or "negative_value".
    const char* pszName;
    /// Why the result is not usable, as one line; empty when it is.
    std::string strMessage;

    bool IsUsable() const { return nStatus == CalibrationStatus::Ok; }
};

/// Judges a result. A negative value outweighs an offset out of range: the
/// scale factor and the constant are then themselves wrong, so such a result
/// is negative_value, and its message names both faults.
CalibrationVerdict JudgeCalibration(const AzimuthCalibrationResult& result);

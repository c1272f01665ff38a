#pragma once
// What a calculation's result means to the one who uses it: one decision,
// made here for every front end that reports a calibration or checks one on
// a third satellite (solve, check, batch, the Pointing window), so that they
// all give the same status and message. Qt-free.

#include "engine/AzimuthCalibration.h"

#include <string>
#include <string_view>

enum class CalibrationStatus {
    Ok,            ///< all three values can go into the controller
    BelowHorizon,  ///< satellite 1 or 2 cannot be seen from the site: not solved
    TooClose,      ///< the satellites are too close together: no values
    CountsEqual,   ///< the sensor did not move: the values are the engine's, and useless
    OffsetError,   ///< the offset does not fit (ERROR); the other two are sound
    NegativeValue, ///< the scale factor or the constant passed the 32-bit range
};

struct CalibrationVerdict {
    CalibrationStatus nStatus;
    /// "ok", "below_horizon", "too_close", "counts_equal", "offset_error" or
    /// "negative_value".
    std::string_view svName;
    /// Why the result is not usable, as one line; empty when it is.
    std::string strMessage;

    bool IsUsable() const { return nStatus == CalibrationStatus::Ok; }
    /// Whether there are three numbers to give: none below the horizon,
    /// where nothing is solved, nor when the satellites are too close.
    bool HasValues() const
    {
        return nStatus != CalibrationStatus::BelowHorizon && nStatus != CalibrationStatus::TooClose;
    }
    /// Whether the case has a line to predict a third satellite's count.
    bool HasLine() const { return HasValues(); }
};

/// Judges a result. A negative value outweighs an offset out of range: the
/// scale factor and the constant are then themselves wrong, so such a result
/// is negative_value, and its message names both faults. Equal counts
/// outweigh both: the sensor did not move, so no value means anything.
CalibrationVerdict JudgeCalibration(const AzimuthCalibrationInput& input,
                                    const AzimuthCalibrationResult& result);

/// Judges a case and solves it: a satellite below the horizon at the site
/// (height 0, WGS 84) is judged first and leaves result unsolved (all
/// zero); otherwise result is the solver's and the verdict JudgeCalibration's.
CalibrationVerdict SolveAndJudge(const AzimuthCalibrationInput& input,
                                 AzimuthCalibrationResult& result);

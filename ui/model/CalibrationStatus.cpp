/*
 * Turns a calibration input and the solver's result into one verdict. The cases are checked in a
 * fixed order, and the first that matches wins: too close, equal counts, negative value, offset
 * out of range, then ok. SolveAndJudge first checks for a satellite below the horizon and leaves
 * the result zeroed. Only then does it run the solver and the judgement.
 */
#include "ui/model/CalibrationStatus.h"

#include "ui/model/Messages.h"
#include "ui/model/PointingReport.h"

CalibrationVerdict JudgeCalibration(const AzimuthCalibrationInput& input,
                                    const AzimuthCalibrationResult& result)
{
    if (result.nStatus == AzCalSatellitesTooClose) {
        return {CalibrationStatus::TooClose, "too_close", kMsgSatellitesTooClose};
    }
    // An exact test on the counts: the slope that equal counts leave is a
    // rounding leftover, not zero.
    if (input.nSat1AzCount == input.nSat2AzCount) {
        return {CalibrationStatus::CountsEqual, "counts_equal", kMsgCountsEqual};
    }
    // Checked before the offset flag, so a result with both faults gets one message, built from
    // the two texts, that names both.
    if (result.nScaleFactor < 0 || result.nConstant < 0) {
        std::string message =
            result.bOffsetOutOfRange
                ? FillMessage(kMsgCliNegativeAndOffset, kMsgNegativeValues, kMsgCliOffsetOutOfRange)
                : std::string(kMsgNegativeValues);
        return {CalibrationStatus::NegativeValue, "negative_value", std::move(message)};
    }
    if (result.bOffsetOutOfRange) {
        return {CalibrationStatus::OffsetError, "offset_error", kMsgCliOffsetOutOfRange};
    }
    return {CalibrationStatus::Ok, "ok", {}};
}

CalibrationVerdict SolveAndJudge(const AzimuthCalibrationInput& input,
                                 AzimuthCalibrationResult& result)
{
    // Cleared first, so that a below-horizon return leaves no values from an earlier call in the
    // caller's result.
    result = AzimuthCalibrationResult{};
    // A nonzero number names the satellite that cannot be seen, and the message names the same
    // satellite.
    if (const int satellite = FirstSatelliteBelowHorizon(input); satellite != 0) {
        return {CalibrationStatus::BelowHorizon, "below_horizon",
                FillMessage(kMsgSatelliteBelowHorizon, std::to_string(satellite))};
    }
    result = SolveAzimuthCalibration(input);
    return JudgeCalibration(input, result);
}

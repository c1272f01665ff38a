#include "cli/CalibrationStatus.h"

#include "ui/Messages.h"

namespace {

constexpr const char* kOffsetOutOfRange = "the Azimuth Offset is out of range (ERROR)";

} // namespace

CalibrationVerdict JudgeCalibration(const AzimuthCalibrationResult& result)
{
    if (result.nStatus == AzCalSatellitesTooClose) {
        return {CalibrationStatus::TooClose, "too_close", kMsgSatellitesTooClose};
    }
    if (result.nScaleFactor < 0 || result.nConstant < 0) {
        std::string message = kMsgNegativeValues;
        if (result.bOffsetOutOfRange) {
            message.append(" Also, ").append(kOffsetOutOfRange).push_back('.');
        }
        return {CalibrationStatus::NegativeValue, "negative_value", std::move(message)};
    }
    if (result.bOffsetOutOfRange) {
        return {CalibrationStatus::OffsetError, "offset_error", kOffsetOutOfRange};
    }
    return {CalibrationStatus::Ok, "ok", {}};
}

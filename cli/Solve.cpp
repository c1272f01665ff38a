/*
 * Reads one calibration case from its six texts and reports the solution. ReadCase fills the input
 * one argument at a time. RunSolve passes that input to SolveAndJudge and writes either one JSON
 * object or the three text lines. It then turns the verdict into an exit status and writes the
 * verdict's message to err when the output alone does not explain it.
 */
#include "cli/Solve.h"

#include "cli/Arguments.h"
#include "cli/JsonText.h"
#include "cli/Report.h"
#include "ui/model/CalibrationStatus.h"
#include "ui/model/Messages.h"
#include "ui/model/NumberText.h"

#include <nlohmann/json.hpp>

bool ReadCase(const CaseTexts& texts, const CaseTexts& names, AzimuthCalibrationInput& input,
              std::string& error)
{
    // The && chain stops at the first refused text, so error holds that text's message and the
    // later fields are never read.
    return ReadAngle(texts[0], AngleKind::Latitude, names[0], input.dSiteLatitude, error) &&
           ReadAngle(texts[1], AngleKind::Longitude, names[1], input.dSiteLongitude, error) &&
           ReadAngle(texts[2], AngleKind::Longitude, names[2], input.dSat1Longitude, error) &&
           ReadCount(texts[3], names[3], input.nSat1AzCount, error) &&
           ReadAngle(texts[4], AngleKind::Longitude, names[4], input.dSat2Longitude, error) &&
           ReadCount(texts[5], names[5], input.nSat2AzCount, error);
}

int RunSolve(const CaseTexts& texts, bool json, std::ostream& out, std::ostream& err)
{
    AzimuthCalibrationInput input{};
    std::string error;
    if (!ReadCase(texts, kSolveArgumentNames, input, error)) {
        ReportError(err, error);
        return kExitBadInput;
    }
    AzimuthCalibrationResult result{};
    const CalibrationVerdict verdict = SolveAndJudge(input, result);
    const bool noValues = !verdict.HasValues();

    if (json) {
        nlohmann::ordered_json object;
        // ordered_json keeps keys in insertion order, so setting all three to null first fixes the
        // order and the shape even when the verdict has no values. The offset stays null when it
        // is out of range.
        object["scale_factor"] = nullptr;
        object["offset"] = nullptr;
        object["constant"] = nullptr;
        if (!noValues) {
            object["scale_factor"] = result.nScaleFactor;
            if (!result.bOffsetOutOfRange) {
                object["offset"] = result.nOffset;
            }
            object["constant"] = result.nConstant;
        }
        object["status"] = verdict.svName;
        out << DumpJsonLine(object) << '\n';
    } else if (!noValues) {
        // The Solution window's labels and order; the values without its
        // padding, and "ERROR" where it shows ERROR.
        // Written by FormatIntText, so that no stream locale can group digits.
        out << FillMessage(kMsgCliScaleFactorLine, FormatIntText(result.nScaleFactor)) << '\n';
        out << FillMessage(kMsgCliOffsetLine, result.bOffsetOutOfRange
                                                  ? std::string(kMsgOffsetError)
                                                  : FormatIntText(result.nOffset))
            << '\n';
        out << FillMessage(kMsgCliConstantLine, FormatIntText(result.nConstant)) << '\n';
    }

    // An offset error alone already shows as ERROR in the lines, or as null in JSON, so only other
    // unusable verdicts get a message on err. The exit status below depends on IsUsable alone.
    if (!verdict.IsUsable() && verdict.nStatus != CalibrationStatus::OffsetError) {
        ReportError(err, verdict.strMessage);
    }
    return verdict.IsUsable() ? kExitOk : kExitNoCalibration;
}

/*
 * Opens the form with zero fields and turns one press of Calculate into a FormStep. A read refusal
 * or a satellite below the horizon gives Refused. A too-close solve clears the satellite fields
 * and asks for a write-back. Any other result gives the Solution window's fields.
 */
#include "ui/model/FormModel.h"

#include "ui/model/AboutModel.h"
#include "ui/model/Messages.h"
#include "ui/model/ResourceIds.h"

FormOpening OpenForm()
{
    return {WriteFormEntries(FormValues{}), IDC_SITE_LAT_DEG};
}

FormStep RefusedStep(const FormRefusal& refusal)
{
    FormStep step;
    step.kind = FormStep::Refused;
    step.message.text = refusal.message;
    step.focusId = refusal.controlId;
    step.selectAll = true;
    return step;
}

FormRefusal HorizonRefusal(int satellite)
{
    // Any number other than 2 is taken as satellite 1.
    return {satellite == 2 ? IDC_SAT2_LON_DEG : IDC_SAT1_LON_DEG,
            FillMessage(kMsgSatelliteBelowHorizon, satellite == 2 ? "2" : "1")};
}

FormStep CalculateAfterRead(FormValues& values, HorizonJudge belowHorizon)
{
    // A satellite that the site cannot see would still give three
    // good-looking numbers, so it is refused like an entry.
    const AzimuthCalibrationInput input = MakeCalibrationInput(values);
    // The horizon is judged before the solver, so a satellite the site cannot see never reaches
    // SolveAzimuthCalibration.
    if (const int satellite = belowHorizon(input); satellite != 0)
        return RefusedStep(HorizonRefusal(satellite));

    const AzimuthCalibrationResult result = SolveAzimuthCalibration(input);
    FormStep step;
    if (result.nStatus == AzCalSatellitesTooClose) {
        step.kind = FormStep::TooClose;
        step.message.text = kMsgSatellitesTooClose;
        ClearSatelliteFields(values);
        // Only this branch writes back, so that the cleared fields reach the boxes.
        step.writeBack = true;
        step.focusId = IDC_SAT1_LON_DEG;
        return step;
    }
    step.kind = FormStep::Solved;
    step.solution = MakeSolutionFields(result);
    step.focusId = IDC_SITE_LAT_DEG;
    return step;
}

FormCalculation CalculateForm(const FormEntries& entries, FormValues& values,
                              HorizonJudge belowHorizon)
{
    FormCalculation calculation;
    const FormRefusal refusal = ReadFormEntries(entries, values);
    calculation.step =
        refusal.controlId != 0 ? RefusedStep(refusal) : CalculateAfterRead(values, belowHorizon);
    if (calculation.step.writeBack)
        calculation.written = WriteFormEntries(values);
    return calculation;
}

FormMenuChoice ChooseFormSystemCommand(unsigned systemCommand)
{
    if (OpensAbout(systemCommand))
        return FormMenuChoice::About;
    // The command is compared with its low four bits cleared; About is tried before either.
    if ((systemCommand & 0xFFF0u) == IDM_POINTING)
        return FormMenuChoice::Pointing;
    if ((systemCommand & 0xFFF0u) == IDM_FIT)
        return FormMenuChoice::Fit;
    return FormMenuChoice::Default;
}

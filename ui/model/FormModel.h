#pragma once
// The input form's window model: how it opens, and the flow that
// Calculate starts, written once below both front ends. The desktop form
// reads its boxes with its field transfer (which tells the first refusal
// itself) and runs the step after the read; the web form reads its texts
// by the same list of fields and runs the same step. Either then does what
// the step says, in its order, and decides nothing.

#include "ui/model/FormEntries.h"
#include "ui/model/FormFields.h"
#include "ui/model/MessageModel.h"
#include "ui/model/SolutionModel.h"

/// Judges the case's satellites at its site before the solver: 1 or 2 for
/// the first that the site cannot see, 0 when it sees both.
/// FirstSatelliteBelowHorizon (ui/model/PointingReport.h) is the one judge;
/// it is passed in because it rests on GeographicLib, which ui_core does
/// not.
using HorizonJudge = int (*)(const AzimuthCalibrationInput&);

/// The form as it opens: every box and pair as the zero fields write them,
/// and the box that has the focus.
struct FormOpening {
    FormEntries entries;
    int focusId = 0;
};
FormOpening OpenForm();

/// What one press of Calculate asks of the window, in this order: tell the
/// operator (message), write every field back into its box (writeBack),
/// run the Solution window over these texts (kind Solved), then put the
/// focus into focusId, its whole text selected when selectAll is set.
struct FormStep {
    enum Kind { Refused, TooClose, Solved };
    Kind kind = Refused;
    MessageModel message;
    bool writeBack = false;
    SolutionFields solution;
    int focusId = 0;
    bool selectAll = false;
};

/// A refused entry as a step: its message, then its box focused with its
/// text selected.
FormStep RefusedStep(const FormRefusal& refusal);

/// The step after a read that accepted every entry into values: a
/// satellite that belowHorizon judges below the horizon is refused like an
/// entry; else the case is solved. Too close: the six satellite fields are
/// cleared (the step then writes them back and focuses satellite 1's
/// degrees). Solved: the Solution window's texts, then the site latitude's
/// degrees; the operator's own texts stay in the boxes.
FormStep CalculateAfterRead(FormValues& values, HorizonJudge belowHorizon);

/// One press of Calculate on the boxes' texts, as the web form has them:
/// read by the list, a refusal as RefusedStep gives it, else the step
/// after the read. written: what every box and pair shows after the step's
/// write back.
struct FormCalculation {
    FormStep step;
    FormEntries written;
};
FormCalculation CalculateForm(const FormEntries& entries, FormValues& values,
                              HorizonJudge belowHorizon);

/// The refusal of a case whose satellite 1 or 2 is below the horizon: its
/// longitude degree box, and the message naming it.
FormRefusal HorizonRefusal(int satellite);

/// What a system command of the form opens: the About window, the Pointing
/// window, the window that calibrates from more satellites, or nothing of
/// the program's own (the dialog's default processing).
enum class FormMenuChoice { About, Pointing, Fit, Default };
FormMenuChoice ChooseFormSystemCommand(unsigned systemCommand);

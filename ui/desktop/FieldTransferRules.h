#pragma once
// The program's field-transfer entries: how each kind of field is read from
// its control (with checks) and written back. A window's TransferFields
// runs them in order; the first refusal tells the operator once, puts the
// focus into the refused box and ends the transfer.

#include "platform/FieldTransfer.h"

#include <string>
#include <string_view>

/// Decimal box: read with the number-text rules, written with 15 digits.
void TransferDouble(CFieldTransfer& fx, int id, double& value);
/// Integer box.
void TransferInt(CFieldTransfer& fx, int id, int& value);
/// Radio group named by its first button: the index of the checked button
/// among the group's radio buttons, -1 when none is checked.
void TransferRadio(CFieldTransfer& fx, int firstButtonId, int& value);
/// Text box, read and written whole.
void TransferText(CFieldTransfer& fx, int id, std::string& value);

/// In read, refuses a value outside minimum..maximum (or not a number).
void CheckDoubleRange(CFieldTransfer& fx, double value, double minimum, double maximum);
void CheckIntRange(CFieldTransfer& fx, int value, int minimum, int maximum);
/// In read, refuses a longer text; in both directions limits typing into
/// the last prepared box to maxChars.
void CheckMaxChars(CFieldTransfer& fx, const std::string& value, int maxChars);

/// Runs a list of fields (the form's, ui/model/FormFields.h, or the Pointing
/// window's, ui/model/PointingEntries.h) through a transfer:
/// each field's transfer entry, then directly its range check. A refusal
/// ends the transfer by throwing, so every entry returns true.
struct FieldTransferVisitor {
    CFieldTransfer& fx;

    bool Double(int id, double& value, double minimum, double maximum)
    {
        TransferDouble(fx, id, value);
        CheckDoubleRange(fx, value, minimum, maximum);
        return true;
    }
    bool Int(int id, int& value, int minimum, int maximum)
    {
        TransferInt(fx, id, value);
        CheckIntRange(fx, value, minimum, maximum);
        return true;
    }
    bool Radio(int firstButtonId, int& value)
    {
        TransferRadio(fx, firstButtonId, value);
        return true;
    }
    bool Text(int id, std::string& value)
    {
        TransferText(fx, id, value);
        return true;
    }
    bool Reading() const { return fx.m_bRead; }
};

/*
 * Implements the transfer entries that move a window's fields to and from its controls, reading
 * when fx.m_bRead is set and writing otherwise. Numbers pass through a fixed text buffer and the
 * shared number-text parsers. Radio groups are walked forward through the window's controls from
 * their first button. Range and length checks act only when reading. A failed parse or check shows
 * its message and calls FailTransfer, which does not return, so later entries in a TransferFields
 * list are not reached.
 */
#include "ui/desktop/FieldTransferRules.h"

#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/ResourceIds.h"
#include "platform/Resources.h"
#include "ui/model/FormFields.h"
#include "ui/model/Messages.h"
#include "ui/model/NumberText.h"

#include <array>
#include <cstdio>

namespace {

[[noreturn]] void Refuse(CFieldTransfer& fx, const std::string& message)
{
    ShowMessage(message);
    fx.FailTransfer();
}

// Both number kinds: read through the fixed buffer and refuse with their own
// message, or write in their own form.
template <class T>
void TransferNumber(CFieldTransfer& fx, int id, T& value, bool (*parse)(std::string_view, T&),
                    std::string (*format)(T), unsigned refusal)
{
    CWnd* box = fx.PrepareEditControl(id);
    if (fx.m_bRead) {
        // The buffer has one slot beyond kMaxNumberTextChars, and only the n characters that
        // GetWindowText reports are parsed.
        std::array<char, kMaxNumberTextChars + 1> text;
        const std::size_t n = box->GetWindowText(text);
        if (!parse(std::string_view(text.data(), n), value))
            Refuse(fx, LoadStringResource(refusal));
    } else {
        box->SetWindowText(format(value));
    }
}

} // namespace

void TransferDouble(CFieldTransfer& fx, int id, double& value)
{
    TransferNumber(fx, id, value, ParseDoubleText, FormatDoubleText, AFX_IDP_PARSE_REAL);
}

void TransferInt(CFieldTransfer& fx, int id, int& value)
{
    TransferNumber(fx, id, value, ParseIntText, FormatIntText, AFX_IDP_PARSE_INT);
}

void TransferRadio(CFieldTransfer& fx, int firstButtonId, int& value)
{
    CWnd* first = fx.PrepareControl(firstButtonId);
    CDialog& window = *fx.m_pWindow;
    const auto controls = window.GetControls();
    // start is the first button's position in the window's control order, and the walk runs
    // forward from there.
    const int start = window.IndexOfControl(first);

    // Reading starts at -1, so a group with nothing checked reads -1; if several buttons are
    // checked, the last one wins.
    if (fx.m_bRead)
        value = -1;
    int index = 0;
    for (std::size_t i = static_cast<std::size_t>(start); i < controls.size(); ++i) {
        CWnd* control = controls[i].get();
        // The group ends before the next control that starts one of its own.
        if (i != static_cast<std::size_t>(start) && control->StartsGroup())
            break;
        if (!control->IsRadioButton())
            continue;
        if (fx.m_bRead) {
            if (control->GetCheck())
                value = index;
        } else {
            control->SetCheck(index == value);
        }
        // index counts radio buttons only, so other controls inside the group do not shift it:
        // button, label, button gives the second button index 1.
        ++index;
    }
}

void TransferText(CFieldTransfer& fx, int id, std::string& value)
{
    CWnd* box = fx.PrepareEditControl(id);
    if (fx.m_bRead)
        value = box->GetWindowText();
    else
        box->SetWindowText(value);
}

void CheckDoubleRange(CFieldTransfer& fx, double value, double minimum, double maximum)
{
    if (!fx.m_bRead)
        return;
    if (std::string refusal = DoubleRangeRefusal(value, minimum, maximum); !refusal.empty())
        Refuse(fx, refusal);
}

void CheckIntRange(CFieldTransfer& fx, int value, int minimum, int maximum)
{
    if (!fx.m_bRead)
        return;
    if (std::string refusal = IntRangeRefusal(value, minimum, maximum); !refusal.empty())
        Refuse(fx, refusal);
}

void CheckMaxChars(CFieldTransfer& fx, const std::string& value, int maxChars)
{
    if (fx.m_bRead && value.size() > static_cast<std::size_t>(maxChars)) {
        Refuse(fx,
               FillMessage(LoadStringResource(AFX_IDP_PARSE_STRING_SIZE), FormatIntText(maxChars)));
    }
    // The typing limit applies in both directions, but only to the most recently prepared control
    // and only when that control was an edit box.
    if (fx.m_bLastIsEdit && fx.m_pLastControl)
        fx.m_pLastControl->LimitText(maxChars);
}

/*
 * Runs the window that fits a line through several satellites' readings, opened from the main
 * form's window menu. OpenFromForm reads the form's angles with the normal checks and reads the
 * two count boxes quietly. OpenFit then either fills the window or returns a refusal, and the
 * window runs modally. Calculate reads the rows and asks CalculateFit for a result. It then either
 * refuses into a box or passes the shown texts to Show, which changes control text and accessible
 * names only where they differ.
 */
#include "ui/desktop/FitDlg.h"

#include "platform/Controls.h"
#include "platform/MessageBox.h"
#include "ui/desktop/AzimuthCalDlg.h"
#include "ui/desktop/FieldTransferRules.h"
#include "ui/model/FormEntries.h"
#include "ui/model/ResourceIds.h"
#include "ui/model/SolutionModel.h"

#include <QString>
#include <QWidget>

#include <algorithm>

namespace {

const MessageMapEntry kFitEntries[] = {
    OnCommandEntry(BN_CLICKED, IDC_FIT_CALCULATE, &CFitDlg::OnCalculate),
    OnCommandEntry(BN_CLICKED, IDC_FIT_HELP, &CFitDlg::OnHelpButton),
    kEndOfMessageMap,
};

QString Utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void Refuse(CDialog& window, const FormRefusal& refusal)
{
    ShowMessage(refusal.message);
    if (CWnd* box = window.GetDlgItem(refusal.controlId)) {
        box->SetFocus();
        box->SelectAllText();
    }
}

} // namespace

const MessageMap CFitDlg::messageMap{&CDialog::messageMap, kFitEntries};

const MessageMap* CFitDlg::GetMessageMap() const
{
    return &messageMap;
}

CFitDlg::CFitDlg(CDialog* parent) : CDialog(IDD_FIT, parent) {}

CFitDlg::~CFitDlg() = default;

void CFitDlg::OpenFromForm(CAzimuthCalDlg& form)
{
    // The flag makes the form's TransferFields stop after the angles, so unread counts cannot
    // refuse here; it is cleared before the result is checked, whether or not the read succeeded.
    form.m_bReadAnglesOnly = true;
    const bool read = form.UpdateFields(true);
    form.m_bReadAnglesOnly = false;
    if (!read)
        return;
    // The counts by the model's quiet reader, over the boxes' texts.
    FormEntries counts;
    // The count boxes' raw texts are copied so the quiet reader can judge them without showing any
    // message.
    for (const int id : {IDC_SAT1_AZ_COUNT, IDC_SAT2_AZ_COUNT}) {
        if (CWnd* box = form.GetDlgItem(id))
            counts.Text(id) = box->GetWindowText();
    }
    FormValues values = form;
    const bool countsRead = ReadFormCountsQuietly(counts, values);
    CFitDlg fit(&form);
    // A controlId of 0 means no refusal; any other id names a box on the form, not in this window,
    // which gets the message and the focus.
    if (const FormRefusal refusal = OpenFit(values, countsRead, fit); refusal.controlId != 0) {
        Refuse(form, refusal);
        return;
    }
    fit.DoModal();
}

void CFitDlg::TransferFields(CFieldTransfer& fx)
{
    CDialog::TransferFields(fx);
    FieldTransferVisitor transfer{fx};
    VisitFitFields(*this, transfer);
}

bool CFitDlg::OnInitDialog()
{
    const bool focusFirst = CDialog::OnInitDialog();
    for (const int id : FitResultIds()) {
        if (CWnd* control = GetDlgItem(id)) {
            // Only edit-box widgets get the hook, which maps selected text through
            // CopiedResultText; other result controls are left as they are.
            if (auto* box = dynamic_cast<EditControl*>(control->GetSafeHwnd())) {
                box->copiedText = [](const QString& selected) {
                    return Utf8(CopiedResultText(selected.toStdString()));
                };
            }
        }
    }
    // Before any calculation the window shows FitShownEmpty's texts, so the result boxes start in
    // a defined state.
    Show(FitShownEmpty());
    return focusFirst;
}

void CFitDlg::OnOK()
{
    OnCalculate();
}

void CFitDlg::OnCalculate()
{
    // The field transfer tells the first refused entry and focuses its box.
    if (!UpdateFields(true))
        return;
    const FitCalculation calc = CalculateFit(*this);
    if (calc.refusal.controlId != 0) {
        Refuse(*this, calc.refusal);
        return;
    }
    Show(calc.shown);
}

void CFitDlg::OnHelpButton()
{
    IssueHelpCommand(this);
}

void CFitDlg::Show(const ShownTexts& shown)
{
    for (const ShownText& entry : shown) {
        QWidget* widget = nullptr;
        // kShownWindow stands for the window itself, so an entry can set the window's accessible
        // name without touching any control's text.
        if (entry.controlId == kShownWindow) {
            widget = GetSafeHwnd();
        } else if (CWnd* control = GetDlgItem(entry.controlId)) {
            widget = control->GetSafeHwnd();
            // A figure that stays as it was keeps its selection, and a
            // screen reader hears only what changed.
            if (control->GetWindowText() != entry.text)
                control->SetWindowText(entry.text);
        }
        if (widget == nullptr)
            continue;
        // An empty name or description leaves the existing one in place rather than clearing it.
        if (!entry.name.empty() && widget->accessibleName() != Utf8(entry.name))
            widget->setAccessibleName(Utf8(entry.name));
        if (!entry.description.empty() &&
            widget->accessibleDescription() != Utf8(entry.description))
            widget->setAccessibleDescription(Utf8(entry.description));
    }
}

#include "ui/desktop/SolutionDlg.h"

#include "platform/Controls.h"
#include "ui/desktop/FieldTransferRules.h"

#include <QString>
#include <QWidget>

namespace {

// The model's list run through the transfer: each text, then its length
// check. A refusal ends the transfer by throwing.
struct TextTransfer {
    CFieldTransfer& fx;

    bool Text(int id, std::string& text, int maxChars)
    {
        TransferText(fx, id, text);
        CheckMaxChars(fx, text, maxChars);
        return true;
    }
};

QString Utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Each shown entry onto its control: the transfer has put the text in
// already, so only what a screen reader says goes with it here, and a
// result box copies by the model's rule.
void ApplyShown(CDialog& window, const ShownTexts& shown)
{
    for (const ShownText& entry : shown) {
        QWidget* widget = nullptr;
        if (entry.controlId == kShownWindow) {
            widget = window.GetSafeHwnd();
        } else if (CWnd* control = window.GetDlgItem(entry.controlId)) {
            widget = control->GetSafeHwnd();
            if (auto* box = dynamic_cast<EditControl*>(widget)) {
                box->copiedText = [](const QString& selected) {
                    return Utf8(CopiedResultText(selected.toStdString()));
                };
            }
        }
        if (widget == nullptr)
            continue;
        if (!entry.name.empty() && widget->accessibleName() != Utf8(entry.name))
            widget->setAccessibleName(Utf8(entry.name));
        if (!entry.description.empty() &&
            widget->accessibleDescription() != Utf8(entry.description))
            widget->setAccessibleDescription(Utf8(entry.description));
    }
}

} // namespace

CSolutionDlg::CSolutionDlg(CDialog* parent) : CDialog(IDD_SOLUTION, parent), SolutionFields() {}

CSolutionDlg::~CSolutionDlg() = default;

void CSolutionDlg::TransferFields(CFieldTransfer& fx)
{
    CDialog::TransferFields(fx);
    TextTransfer transfer{fx};
    VisitSolutionFields(*this, transfer);
    if (!fx.m_bRead)
        ApplyShown(*this, SolutionShown(*this));
}

void CSolutionDlg::OnOK()
{
    CDialog::OnOK();
}

#include "ui/desktop/SolutionDlg.h"

#include "ui/desktop/FieldTransferRules.h"
#include "ui/model/ResourceIds.h"

namespace {
// Longest text a result box takes; "%7ld" of any 32-bit value fits in 11.
constexpr int kMaxResultChars = 20;
} // namespace

CSolutionDlg::CSolutionDlg(CDialog* parent) : CDialog(IDD_SOLUTION, parent) {}

CSolutionDlg::~CSolutionDlg() = default;

void CSolutionDlg::TransferFields(CFieldTransfer& fx)
{
    CDialog::TransferFields(fx);
    TransferText(fx, IDC_AZ_OFFSET, m_strAzOffset);
    CheckMaxChars(fx, m_strAzOffset, kMaxResultChars);
    TransferText(fx, IDC_AZ_SCALE_FACTOR, m_strAzScaleFactor);
    CheckMaxChars(fx, m_strAzScaleFactor, kMaxResultChars);
    TransferText(fx, IDC_AZ_CONSTANT, m_strAzConstant);
    CheckMaxChars(fx, m_strAzConstant, kMaxResultChars);
}

void CSolutionDlg::OnOK()
{
    CDialog::OnOK();
}

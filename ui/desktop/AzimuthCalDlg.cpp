#include "ui/desktop/AzimuthCalDlg.h"

#include "platform/MessageBox.h"
#include "platform/PaintDC.h"
#include "platform/Resources.h"
#include "ui/desktop/AboutDlg.h"
#include "ui/desktop/FieldTransferRules.h"
#include "ui/desktop/FitDlg.h"
#include "ui/desktop/PointingDlg.h"
#include "ui/desktop/SolutionDlg.h"
#include "ui/model/EntryRanges.h"
#include "ui/model/FormEntries.h"
#include "ui/model/FormFields.h"
#include "ui/model/FormModel.h"
#include "ui/model/NumberText.h"
#include "ui/model/PointingReport.h"
#include "ui/model/ResourceIds.h"
#include "ui/model/SignedAngle.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

const MessageMapEntry kFormEntries[] = {
    OnSysCommandEntry(&CAzimuthCalDlg::OnSysCommand),
    OnPaintEntry(&CAzimuthCalDlg::OnPaint),
    OnQueryDragIconEntry(&CAzimuthCalDlg::OnQueryDragIcon),
    OnCommandEntry(BN_CLICKED, IDC_CALCULATE, &CAzimuthCalDlg::OnCalculate),
    kEndOfMessageMap,
};

} // namespace

const MessageMap CAzimuthCalDlg::messageMap{&CDialog::messageMap, kFormEntries};

const MessageMap* CAzimuthCalDlg::GetMessageMap() const
{
    return &messageMap;
}

CAzimuthCalDlg::CAzimuthCalDlg(CDialog* parent)
    : CDialog(IDD_CAL_FORM, parent), FormValues(), m_hIcon(LoadIconResource(IDI_APP))
{
}

void CAzimuthCalDlg::TransferFields(CFieldTransfer& fx)
{
    CDialog::TransferFields(fx);
    FieldTransferVisitor transfer{fx};
    VisitFormAngles(*this, transfer);
    if (m_bReadAnglesOnly)
        return;
    VisitFormCounts(*this, transfer);
}

void CAzimuthCalDlg::OnOK() {}

AzimuthCalibrationInput CAzimuthCalDlg::MakeInput() const
{
    return MakeCalibrationInput(*this);
}

void CAzimuthCalDlg::OnCalculate()
{
    // The field transfer tells the first refusal and focuses its box.
    if (!UpdateFields(true))
        return;
    RunStep(CalculateAfterRead(*this, FirstSatelliteBelowHorizon));
}

void CAzimuthCalDlg::RunStep(const FormStep& step)
{
    if (step.message.Shows())
        ShowMessage(step.message.text);
    if (step.writeBack)
        UpdateFields(false);
    // The Solution window lives until the focus has moved, as the form's
    // own stack object would.
    std::optional<CSolutionDlg> solution;
    if (step.kind == FormStep::Solved) {
        solution.emplace();
        static_cast<SolutionFields&>(*solution) = step.solution;
        solution->DoModal();
    }
    if (CWnd* box = GetDlgItem(step.focusId)) {
        box->SetFocus();
        if (step.selectAll)
            box->SelectAllText();
    }
}

// The parts of the form that belong to the window rather than to the
// calibration: the About entry, the icons and the minimised drawing.

bool CAzimuthCalDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    if (CMenu* systemMenu = GetSystemMenu(false)) {
        // The Pointing window's entry stands before the About entry's
        // separator, so that the menu still ends with About.
        const std::string pointingText = LoadStringResource(IDS_POINTING_MENU);
        if (!pointingText.empty()) {
            systemMenu->AppendMenu(MF_SEPARATOR);
            systemMenu->AppendMenu(MF_STRING, IDM_POINTING, pointingText.c_str());
        }
        const std::string fitText = LoadStringResource(IDS_FIT_MENU);
        if (!fitText.empty())
            systemMenu->AppendMenu(MF_STRING, IDM_FIT, fitText.c_str());
        const std::string aboutText = LoadStringResource(IDS_ABOUT_MENU);
        if (!aboutText.empty()) {
            systemMenu->AppendMenu(MF_SEPARATOR);
            systemMenu->AppendMenu(MF_STRING, IDM_ABOUT, aboutText.c_str());
        }
    }

    // One handle serves as both the big and the small icon.
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    return true;
}

void CAzimuthCalDlg::OnSysCommand(UINT id, LPARAM param)
{
    switch (ChooseFormSystemCommand(id)) {
    case FormMenuChoice::About: {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
        break;
    }
    case FormMenuChoice::Pointing:
        OnPointing();
        break;
    case FormMenuChoice::Fit:
        CFitDlg::OpenFromForm(*this);
        break;
    case FormMenuChoice::Default:
        CDialog::OnSysCommand(id, param);
        break;
    }
}

namespace {

// The count half of the form's list, read by the form's rules but silently:
// the Pointing window opens before the counts are known and only notes
// whether they are there.
struct QuietCountReader {
    CDialog& form;

    bool Int(int id, int& value, int minimum, int maximum)
    {
        CWnd* box = form.GetDlgItem(id);
        if (box == nullptr)
            return false;
        std::array<char, kMaxNumberTextChars + 1> text{};
        const std::size_t length = box->GetWindowText(text);
        int read = 0;
        if (!ParseIntText(std::string_view(text.data(), length), read) ||
            !IntRangeRefusal(read, minimum, maximum).empty())
            return false;
        value = read;
        return true;
    }
};

} // namespace

void CAzimuthCalDlg::OnPointing()
{
    m_bReadAnglesOnly = true;
    const bool read = UpdateFields(true);
    m_bReadAnglesOnly = false;
    if (!read)
        return;
    FormValues form = *this;
    QuietCountReader reader{*this};
    const bool countsRead = VisitFormCounts(form, reader);
    CPointingDlg pointing;
    if (const FormRefusal refusal = OpenPointing(form, countsRead, pointing);
        refusal.controlId != 0) {
        ShowMessage(refusal.message);
        if (CWnd* box = GetDlgItem(refusal.controlId)) {
            box->SetFocus();
            box->SelectAllText();
        }
        return;
    }
    pointing.DoModal();
}

int IconOffset(int clientExtent, int iconExtent)
{
    return (clientExtent - iconExtent + 1) / 2;
}

void CAzimuthCalDlg::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, dc.GetSafeHdc(), 0);
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        dc.DrawIcon(IconOffset(rect.Width(), cxIcon), IconOffset(rect.Height(), cyIcon), m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CAzimuthCalDlg::OnQueryDragIcon()
{
    return m_hIcon;
}

/*
 * Runs the calibration form: TransferFields moves the site and satellite entries between boxes and
 * members with range checks, MakeInput turns each degrees, minutes and side triple into one signed
 * angle, and OnCalculate passes that to SolveAzimuthCalibration and shows the three results in a
 * modal solution dialog. The system menu gains Pointing and About entries; Pointing reads only the
 * angle boxes, so it can open before the counts are entered. While the window is minimised,
 * OnPaint draws the application icon itself.
 */
#include "ui/AzimuthCalDlg.h"

#include "platform/MessageBox.h"
#include "platform/PaintDC.h"
#include "platform/Resources.h"
#include "ui/AboutDlg.h"
#include "ui/EntryRanges.h"
#include "ui/FieldTransferRules.h"
#include "ui/FormEntries.h"
#include "ui/NumberText.h"
#include "ui/PointingDlg.h"
#include "ui/ResourceIds.h"
#include "ui/SignedAngle.h"
#include "ui/SolutionDlg.h"

#include <array>
#include <cmath>

namespace {

// Routes system commands, painting, the drag icon and the Calculate button to this class; the end
// marker closes the table.
const MessageMapEntry kFormEntries[] = {
    OnSysCommandEntry(&CAzimuthCalDlg::OnSysCommand),
    OnPaintEntry(&CAzimuthCalDlg::OnPaint),
    OnQueryDragIconEntry(&CAzimuthCalDlg::OnQueryDragIcon),
    OnCommandEntry(BN_CLICKED, IDC_CALCULATE, &CAzimuthCalDlg::OnCalculate),
    kEndOfMessageMap,
};

} // namespace

// Chained to CDialog's map, so any message not listed above falls through to the base dialog.
const MessageMap CAzimuthCalDlg::messageMap{&CDialog::messageMap, kFormEntries};

const MessageMap* CAzimuthCalDlg::GetMessageMap() const
{
    return &messageMap;
}

// One icon handle, loaded once here, serves the title bar, the minimised drawing and the drag
// cursor.
CAzimuthCalDlg::CAzimuthCalDlg(CDialog* parent)
    : CDialog(IDD_CAL_FORM, parent), m_dSiteLatDeg(0.0), m_nSiteLatMin(0), m_dSiteLonDeg(0.0),
      m_nSiteLonMin(0), m_dSat2LonDeg(0.0), m_dSat1LonDeg(0.0), m_nSat1LonMin(0), m_nSat2LonMin(0),
      m_nSiteLatHemisphere(0), m_nSiteLonSide(0), m_nSat1LonSide(0), m_nSat2LonSide(0),
      m_nSat1AzCount(0), m_nSat2AzCount(0), m_hIcon(LoadIconResource(IDI_APP))
{
}

// The boxes are handled in this exact order, satellite 2's degrees before satellite 1's;
// ReadFormEntries repeats it step for step, so a change here belongs there too. Degrees and
// minutes are range-checked separately, and the sign comes only from the radio buttons.
void CAzimuthCalDlg::TransferFields(CFieldTransfer& fx)
{
    CDialog::TransferFields(fx);
    TransferDouble(fx, IDC_SITE_LAT_DEG, m_dSiteLatDeg);
    CheckDoubleRange(fx, m_dSiteLatDeg, 0.0, kMaxLatitudeDegrees);
    TransferInt(fx, IDC_SITE_LAT_MIN, m_nSiteLatMin);
    CheckIntRange(fx, m_nSiteLatMin, 0, kMaxMinutes);
    TransferDouble(fx, IDC_SITE_LON_DEG, m_dSiteLonDeg);
    CheckDoubleRange(fx, m_dSiteLonDeg, 0.0, kMaxLongitudeDegrees);
    TransferInt(fx, IDC_SITE_LON_MIN, m_nSiteLonMin);
    CheckIntRange(fx, m_nSiteLonMin, 0, kMaxMinutes);
    TransferDouble(fx, IDC_SAT2_LON_DEG, m_dSat2LonDeg);
    CheckDoubleRange(fx, m_dSat2LonDeg, 0.0, kMaxLongitudeDegrees);
    TransferDouble(fx, IDC_SAT1_LON_DEG, m_dSat1LonDeg);
    CheckDoubleRange(fx, m_dSat1LonDeg, 0.0, kMaxLongitudeDegrees);
    TransferInt(fx, IDC_SAT1_LON_MIN, m_nSat1LonMin);
    CheckIntRange(fx, m_nSat1LonMin, 0, kMaxMinutes);
    TransferInt(fx, IDC_SAT2_LON_MIN, m_nSat2LonMin);
    CheckIntRange(fx, m_nSat2LonMin, 0, kMaxMinutes);
    TransferRadio(fx, IDC_SITE_NORTH, m_nSiteLatHemisphere);
    TransferRadio(fx, IDC_SITE_EAST, m_nSiteLonSide);
    TransferRadio(fx, IDC_SAT1_EAST, m_nSat1LonSide);
    TransferRadio(fx, IDC_SAT2_EAST, m_nSat2LonSide);
    // Set only while OnPointing reads, so the counts, which that window does not need yet, are
    // neither read nor checked.
    if (m_bReadAnglesOnly)
        return;
    TransferInt(fx, IDC_SAT1_AZ_COUNT, m_nSat1AzCount);
    CheckIntRange(fx, m_nSat1AzCount, kMinAzimuthCount, kMaxAzimuthCount);
    TransferInt(fx, IDC_SAT2_AZ_COUNT, m_nSat2AzCount);
    CheckIntRange(fx, m_nSat2AzCount, kMinAzimuthCount, kMaxAzimuthCount);
}

// Kept empty, so the base dialog's OK handling does not run from here.
void CAzimuthCalDlg::OnOK() {}

AzimuthCalibrationInput CAzimuthCalDlg::MakeInput() const
{
    return {SignedDegrees(m_dSiteLatDeg, m_nSiteLatMin, m_nSiteLatHemisphere),
            SignedDegrees(m_dSiteLonDeg, m_nSiteLonMin, m_nSiteLonSide),
            SignedDegrees(m_dSat1LonDeg, m_nSat1LonMin, m_nSat1LonSide),
            SignedDegrees(m_dSat2LonDeg, m_nSat2LonMin, m_nSat2LonSide),
            m_nSat1AzCount,
            m_nSat2AzCount};
}

// A refused entry makes UpdateFields(true) return false, and nothing is calculated.
void CAzimuthCalDlg::OnCalculate()
{
    if (!UpdateFields(true))
        return;

    const AzimuthCalibrationResult result = SolveAzimuthCalibration(MakeInput());

    // When the satellites are too close, both satellites' degrees, minutes and counts are zeroed,
    // written back to the boxes, and the cursor goes to satellite 1's degrees for a new entry.
    if (result.nStatus == AzCalSatellitesTooClose) {
        ShowMessage(LoadStringResource(IDS_SATELLITES_TOO_CLOSE));
        m_dSat1LonDeg = 0.0;
        m_nSat1LonMin = 0;
        m_nSat1AzCount = 0;
        m_dSat2LonDeg = 0.0;
        m_nSat2LonMin = 0;
        m_nSat2AzCount = 0;
        UpdateFields(false);
        // GetDlgItem can return null, so focus is set only when the box exists.
        if (CWnd* box = GetDlgItem(IDC_SAT1_LON_DEG))
            box->SetFocus();
        return;
    }

    CSolutionDlg solution;
    const SolutionTexts texts = MakeSolutionTexts(result);
    solution.m_strAzScaleFactor = texts.scaleFactor;
    solution.m_strAzOffset = texts.offset;
    solution.m_strAzConstant = texts.constant;
    solution.DoModal();
    // The operator's own texts stay in the boxes: nothing is written back.
    if (CWnd* box = GetDlgItem(IDC_SITE_LAT_DEG))
        box->SetFocus();
}

// The parts of the form that belong to the window rather than to the
// calibration: the About entry, the icons and the minimised drawing.

bool CAzimuthCalDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // Each entry is added, with its own separator, only when its string resource is non-empty, so
    // a missing text drops that entry alone.
    if (CMenu* systemMenu = GetSystemMenu(false)) {
        // The Pointing window's entry stands before the About entry's
        // separator, so that the menu still ends with About.
        const std::string pointingText = LoadStringResource(IDS_POINTING_MENU);
        if (!pointingText.empty()) {
            systemMenu->AppendMenu(MF_SEPARATOR);
            systemMenu->AppendMenu(MF_STRING, IDM_POINTING, pointingText.c_str());
        }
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
    // The low four bits of a system command id are used by the system, so they are masked off;
    // IDM_ABOUT and IDM_POINTING must keep those bits zero to match.
    if ((id & 0xFFF0) == IDM_ABOUT) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else if ((id & 0xFFF0) == IDM_POINTING) {
        OnPointing();
    } else {
        // Every other command, such as move or close, goes to the base dialog.
        CDialog::OnSysCommand(id, param);
    }
}

namespace {

// A count box read by the form's rules, silently: the Pointing window opens
// before the counts are known and only notes whether they are there.
bool ReadCountQuietly(CDialog& form, int id, int& count)
{
    // Unlike UpdateFields, no message is shown and no focus moves; a missing box, unparsable text
    // or a count outside kMinAzimuthCount to kMaxAzimuthCount returns false and leaves count as it
    // was.
    CWnd* box = form.GetDlgItem(id);
    if (box == nullptr)
        return false;
    // One char beyond the longest number text; length is what GetWindowText actually copied.
    std::array<char, kMaxNumberTextChars + 1> text{};
    const std::size_t length = box->GetWindowText(text);
    int value = 0;
    if (!ParseIntText(std::string_view(text.data(), length), value) || value < kMinAzimuthCount ||
        value > kMaxAzimuthCount)
        return false;
    count = value;
    return true;
}

} // namespace

void CAzimuthCalDlg::OnPointing()
{
    // The flag is cleared before the result is tested, so a refusal cannot leave later reads
    // skipping the counts.
    m_bReadAnglesOnly = true;
    const bool read = UpdateFields(true);
    m_bReadAnglesOnly = false;
    if (!read)
        return;
    const AzimuthCalibrationInput angles = MakeInput();
    // The degree box allows up to kMaxLatitudeDegrees and the minute box adds to it, so once
    // MakeInput has combined them the latitude can pass the limit although each box passed its own
    // check; such a site is refused here.
    if (std::fabs(angles.dSiteLatitude) > kMaxLatitudeDegrees) {
        ShowMessage(LoadStringResource(IDS_POINTING_PAST_POLE));
        if (CWnd* box = GetDlgItem(IDC_SITE_LAT_DEG)) {
            box->SetFocus();
            box->SelectAllText();
        }
        return;
    }
    CPointingDlg pointing;
    pointing.m_dSiteLatitude = angles.dSiteLatitude;
    pointing.m_dSiteLongitude = angles.dSiteLongitude;
    pointing.m_dSat1Longitude = angles.dSat1Longitude;
    pointing.m_dSat2Longitude = angles.dSat2Longitude;
    // The && stops at the first failure, so satellite 2's count is read only when satellite 1's is
    // valid; m_bCountsRead is true only when both are.
    pointing.m_bCountsRead = ReadCountQuietly(*this, IDC_SAT1_AZ_COUNT, pointing.m_nSat1AzCount) &&
                             ReadCountQuietly(*this, IDC_SAT2_AZ_COUNT, pointing.m_nSat2AzCount);
    pointing.DoModal();
}

// Centres an extent, rounding up: client 37 and icon 32 give (37 - 32 + 1) / 2 = 3; a client
// narrower than the icon gives a negative offset.
int IconOffset(int clientExtent, int iconExtent)
{
    return (clientExtent - iconExtent + 1) / 2;
}

void CAzimuthCalDlg::OnPaint()
{
    // While minimised, the icon background is erased and the icon drawn centred in the client
    // area; otherwise normal painting runs.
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

// The same icon handle is shown while the minimised window is dragged.
HCURSOR CAzimuthCalDlg::OnQueryDragIcon()
{
    return m_hIcon;
}

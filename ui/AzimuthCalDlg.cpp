#include "AzimuthCalDlg.h"

#include "FieldTransferRules.h"
#include "MessageBox.h"
#include "ResourceIds.h"
#include "Resources.h"
#include "SolutionDlg.h"

#include <array>
#include <cstdio>

namespace {

// The double nearest 1/60: the minutes are multiplied by it, not divided by
// 60, which differs in the last bit for 23, 31 and 46 minutes.
constexpr double kDegreesPerMinute = 0.016666666666666666;

const MessageMapEntry kFormEntries[] = {
    OnSysCommandEntry(&CAzimuthCalDlg::OnSysCommand),
    OnPaintEntry(&CAzimuthCalDlg::OnPaint),
    OnQueryDragIconEntry(&CAzimuthCalDlg::OnQueryDragIcon),
    OnCommandEntry(BN_CLICKED, IDC_CALCULATE, &CAzimuthCalDlg::OnCalculate),
    kEndOfMessageMap,
};

/// "%7ld" of the 32-bit value widened to long.
std::string FormatResult(std::int32_t value)
{
    std::array<char, 24> text{};
    std::snprintf(text.data(), text.size(), "%7ld", static_cast<long>(value));
    return text.data();
}

}  // namespace

const MessageMap CAzimuthCalDlg::messageMap{&CDialog::messageMap, kFormEntries};

const MessageMap* CAzimuthCalDlg::GetMessageMap() const
{
    return &messageMap;
}

CAzimuthCalDlg::CAzimuthCalDlg(CDialog* parent)
    : CDialog(IDD_CAL_FORM, parent), m_dSiteLatDeg(0.0), m_nSiteLatMin(0), m_dSiteLonDeg(0.0), m_nSiteLonMin(0),
      m_dSat2LonDeg(0.0), m_dSat1LonDeg(0.0), m_nSat1LonMin(0), m_nSat2LonMin(0), m_nSiteLatHemisphere(0),
      m_nSiteLonSide(0), m_nSat1LonSide(0), m_nSat2LonSide(0), m_nSat1AzCount(0), m_nSat2AzCount(0),
      m_hIcon(LoadIconResource(IDI_APP))
{
}

void CAzimuthCalDlg::TransferFields(CFieldTransfer& fx)
{
    CDialog::TransferFields(fx);
    TransferDouble(fx, IDC_SITE_LAT_DEG, m_dSiteLatDeg);
    CheckDoubleRange(fx, m_dSiteLatDeg, 0.0, 90.0);
    TransferInt(fx, IDC_SITE_LAT_MIN, m_nSiteLatMin);
    CheckIntRange(fx, m_nSiteLatMin, 0, 59);
    TransferDouble(fx, IDC_SITE_LON_DEG, m_dSiteLonDeg);
    CheckDoubleRange(fx, m_dSiteLonDeg, 0.0, 180.0);
    TransferInt(fx, IDC_SITE_LON_MIN, m_nSiteLonMin);
    CheckIntRange(fx, m_nSiteLonMin, 0, 59);
    TransferDouble(fx, IDC_SAT2_LON_DEG, m_dSat2LonDeg);
    CheckDoubleRange(fx, m_dSat2LonDeg, 0.0, 180.0);
    TransferDouble(fx, IDC_SAT1_LON_DEG, m_dSat1LonDeg);
    CheckDoubleRange(fx, m_dSat1LonDeg, 0.0, 180.0);
    TransferInt(fx, IDC_SAT1_LON_MIN, m_nSat1LonMin);
    CheckIntRange(fx, m_nSat1LonMin, 0, 59);
    TransferInt(fx, IDC_SAT2_LON_MIN, m_nSat2LonMin);
    CheckIntRange(fx, m_nSat2LonMin, 0, 59);
    TransferRadio(fx, IDC_SITE_NORTH, m_nSiteLatHemisphere);
    TransferRadio(fx, IDC_SITE_EAST, m_nSiteLonSide);
    TransferRadio(fx, IDC_SAT1_EAST, m_nSat1LonSide);
    TransferRadio(fx, IDC_SAT2_EAST, m_nSat2LonSide);
    TransferInt(fx, IDC_SAT1_AZ_COUNT, m_nSat1AzCount);
    CheckIntRange(fx, m_nSat1AzCount, 40, 65000);
    TransferInt(fx, IDC_SAT2_AZ_COUNT, m_nSat2AzCount);
    CheckIntRange(fx, m_nSat2AzCount, 40, 65000);
}

void CAzimuthCalDlg::OnOK() {}

double CAzimuthCalDlg::SignedDegrees(double degrees, int minutes, int choice)
{
    const double sign = static_cast<double>(1 - 2 * choice);
    return (degrees + static_cast<double>(minutes) * kDegreesPerMinute) * sign;
}

AzimuthCalibrationInput CAzimuthCalDlg::MakeInput() const
{
    return {SignedDegrees(m_dSiteLatDeg, m_nSiteLatMin, m_nSiteLatHemisphere),
            SignedDegrees(m_dSiteLonDeg, m_nSiteLonMin, m_nSiteLonSide),
            SignedDegrees(m_dSat1LonDeg, m_nSat1LonMin, m_nSat1LonSide),
            SignedDegrees(m_dSat2LonDeg, m_nSat2LonMin, m_nSat2LonSide),
            m_nSat1AzCount,
            m_nSat2AzCount};
}

void CAzimuthCalDlg::OnCalculate()
{
    if (!UpdateFields(true))
        return;

    const AzimuthCalibrationResult result = SolveAzimuthCalibration(MakeInput());

    if (result.nStatus == AzCalSatellitesTooClose) {
        ShowMessage(LoadStringResource(IDS_SATELLITES_TOO_CLOSE));
        m_dSat1LonDeg = 0.0;
        m_nSat1LonMin = 0;
        m_nSat1AzCount = 0;
        m_dSat2LonDeg = 0.0;
        m_nSat2LonMin = 0;
        m_nSat2AzCount = 0;
        UpdateFields(false);
        if (CWnd* box = GetDlgItem(IDC_SAT1_LON_DEG))
            box->SetFocus();
        return;
    }

    CSolutionDlg solution;
    solution.m_strAzScaleFactor = FormatResult(result.nScaleFactor);
    solution.m_strAzOffset = result.bOffsetOutOfRange ? std::string("ERROR") : FormatResult(result.nOffset);
    solution.m_strAzConstant = FormatResult(result.nConstant);
    solution.DoModal();
    // The operator's own texts stay in the boxes: nothing is written back.
    if (CWnd* box = GetDlgItem(IDC_SITE_LAT_DEG))
        box->SetFocus();
}

#pragma once
// The calibration input form, the program's main window: a site and two
// satellites in, the three controller settings out through the Solution
// window.

#include "engine/AzimuthCalibration.h"
#include "platform/Dialog.h"
#include "ui/model/FormFields.h"
#include "ui/model/FormModel.h"

/// The entry fields (m_dSiteLatDeg to m_nSat2AzCount, in transfer order)
/// are FormValues', whose list TransferFields runs.
class CAzimuthCalDlg : public CDialog, public FormValues {
  public:
    explicit CAzimuthCalDlg(CDialog* parent = nullptr);

    void TransferFields(CFieldTransfer& fx) override;
    /// Writes the fields, adds the About entry to the system menu and sets
    /// the window icons.
    bool OnInitDialog() override;
    /// Enter must never close the form: it runs Calculate instead.
    void OnOK() override;

    /// The Calculate flow: read and check with the field transfer, then
    /// the form's model's step after the read, run by RunStep.
    void OnCalculate();
    /// Does what a step of the form's model asks, in its order: the
    /// message, the write back, the Solution window, the focus.
    void RunStep(const FormStep& step);
    /// The About entry opens the About window; every other command gets
    /// the dialog's default processing.
    void OnSysCommand(UINT id, LPARAM param);
    /// The window-menu entry "Pointing and check...": reads the angles
    /// (not the counts) with the form's rules and opens the Pointing window.
    void OnPointing();
    /// Minimised, the form draws its icon centred on an erased background.
    void OnPaint();
    /// The icon shown while the minimised form is dragged.
    HCURSOR OnQueryDragIcon();

    /// The case that the fields describe, as the solver takes it.
    AzimuthCalibrationInput MakeInput() const;

    HICON m_hIcon;
    /// While set, a read stops after the angles: the Pointing window comes
    /// before the counts are known.
    bool m_bReadAnglesOnly = false;

  protected:
    const MessageMap* GetMessageMap() const override;
    static const MessageMap messageMap;
};

/// Where the minimised form draws its icon: centred, in signed arithmetic
/// truncating toward zero.
int IconOffset(int clientExtent, int iconExtent);

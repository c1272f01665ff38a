#pragma once
// The window "Calibrate from more satellites...": the readings of up to
// eight satellites in, the three integers of the best line through them,
// each reading's differences and the verdict out. It reads the site and the
// form's two satellites from the form as it opens. Its fields, its flow and
// what it shows are its model's (ui/model/FitModel.h).

#include "platform/Dialog.h"
#include "ui/model/FitModel.h"

class CAzimuthCalDlg;

class CFitDlg : public CDialog, public FitValues {
  public:
    explicit CFitDlg(CDialog* parent = nullptr);
    ~CFitDlg() override;

    /// The form's window-menu entry: reads the form's angles by its rules
    /// (the counts silently, as for the Pointing window) and runs the
    /// window, or tells the refusal and focuses its box.
    static void OpenFromForm(CAzimuthCalDlg& form);

    void TransferFields(CFieldTransfer& fx) override;
    /// Writes the rows and gives every control its name.
    bool OnInitDialog() override;
    /// Reads the rows with their checks and shows the fit, or tells the
    /// refusal and focuses its box.
    void OnCalculate();
    /// Opens the window's own topic in the manual, as F1 does.
    void OnHelpButton();
    /// Enter runs Calculate; the window closes only by Close or Escape.
    void OnOK() override;

  protected:
    const MessageMap* GetMessageMap() const override;
    static const MessageMap messageMap;

  private:
    void Show(const ShownTexts& shown);
};

#pragma once
// The Solution window: shows the three result texts that the input form
// made. It computes and formats nothing and hands nothing back; its fields,
// their list and what it shows are its model's (ui/model/SolutionModel.h).

#include "platform/Dialog.h"
#include "ui/model/SolutionModel.h"

#include <string>

/// The three texts (m_strAzOffset, m_strAzScaleFactor, m_strAzConstant, in
/// transfer order) are SolutionFields', assigned by the caller between
/// construction and DoModal.
class CSolutionDlg : public CDialog, public SolutionFields {
  public:
    explicit CSolutionDlg(CDialog* parent = nullptr);
    ~CSolutionDlg() override;

    /// Runs the model's list; when it writes, the boxes and the window also
    /// take the names and descriptions that the model gives with the texts.
    void TransferFields(CFieldTransfer& fx) override;
    void OnOK() override;
};

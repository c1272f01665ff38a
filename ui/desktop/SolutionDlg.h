#pragma once
// The Solution window: shows the three result texts that the input form
// made. It computes and formats nothing and hands nothing back.

#include "platform/Dialog.h"

#include <string>

class CSolutionDlg : public CDialog {
  public:
    explicit CSolutionDlg(CDialog* parent = nullptr);
    ~CSolutionDlg() override;

    void TransferFields(CFieldTransfer& fx) override;
    void OnOK() override;

    // Assigned by the caller between construction and DoModal.
    std::string m_strAzOffset;
    std::string m_strAzScaleFactor;
    std::string m_strAzConstant;
};

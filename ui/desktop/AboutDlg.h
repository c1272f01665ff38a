#pragma once

#include "platform/Dialog.h"

/// The About window, opened from the form's system menu.
class CAboutDlg : public CDialog {
  public:
    CAboutDlg();
    ~CAboutDlg() override;
    /// Nothing to move between controls and fields.
    void TransferFields(CFieldTransfer& fx) override;

  protected:
    const MessageMap* GetMessageMap() const override;
    static const MessageMap messageMap;
};

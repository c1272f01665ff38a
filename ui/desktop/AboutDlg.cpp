/*
 * The About window: a dialog on template IDD_ABOUT with no handlers of its own, so every message
 * falls through to CDialog's map.
 */
#include "ui/desktop/AboutDlg.h"

#include "ui/model/ResourceIds.h"

namespace {
const MessageMapEntry kAboutEntries[] = {kEndOfMessageMap};
}

const MessageMap CAboutDlg::messageMap{&CDialog::messageMap, kAboutEntries};

const MessageMap* CAboutDlg::GetMessageMap() const
{
    return &messageMap;
}

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUT) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::TransferFields(CFieldTransfer& fx)
{
    CDialog::TransferFields(fx);
}

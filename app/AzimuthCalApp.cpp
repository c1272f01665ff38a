#include "app/AzimuthCalApp.h"

#include "app/AppResources.h"
#include "app/Version.h"
#include "ui/desktop/AzimuthCalDlg.h"

namespace {
const MessageMapEntry kAppEntries[] = {
    OnCommandEntry(0, ID_HELP, &CWinApp::OnHelp),
    kEndOfMessageMap,
};
} // namespace

const MessageMap CAzimuthCalApp::messageMap{&CCmdTarget::messageMap, kAppEntries};

const MessageMap* CAzimuthCalApp::GetMessageMap() const
{
    return &messageMap;
}

CAzimuthCalApp theApp;

CAzimuthCalApp::CAzimuthCalApp()
{
    SetInstalledManual(OSTRAVEN_MANUAL_FROM_BINDIR, OSTRAVEN_INSTALLED_MANUAL);
}

CAzimuthCalApp::~CAzimuthCalApp() = default;

bool CAzimuthCalApp::InitInstance()
{
    RegisterAppResources();
    CAzimuthCalDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The form's window is gone; the reference must not outlive the object.
    m_pMainWnd = nullptr;
    return false;
}

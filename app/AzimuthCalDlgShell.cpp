// The parts of the input form that belong to the window rather than to the
// calibration: the About entry, the icons and the minimised drawing.
#include "AboutDlg.h"
#include "AzimuthCalDlg.h"
#include "PaintDC.h"
#include "ResourceIds.h"
#include "Resources.h"

bool CAzimuthCalDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    if (CMenu* systemMenu = GetSystemMenu(false)) {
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
    if ((id & 0xFFF0) == IDM_ABOUT) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(id, param);
    }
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

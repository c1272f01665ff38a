// Shared main for the window tests: one QApplication for the whole run,
// offscreen unless a display platform was asked for explicitly, with the
// program's resources registered and its title formed from this test
// executable's own path, as the program forms its own.
#include "AppResources.h"
#include "WinApp.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterAppResources();
    AfxGetApp()->SetExecutablePath(AfxGetExecutablePath());
    return RUN_ALL_TESTS();
}

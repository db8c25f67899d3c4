// Program start: loads and shows the calculator window, centred on the
// screen. The program ends when its last window is closed.

#include "app/start_application.h"
#include "ui/main/frmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    const auto application = app::StartApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);

    auto* window = new frmMain; // deletes itself when closed
    window->Form_Load();
    window->show();
    return QApplication::exec();
}

// Program start: loads and shows the calculator window, centred on the
// screen. The program ends when its last window is closed.

#include "app/standard_streams.h"
#include "app/start_application.h"
#include "ui/main/frm_main.h"
#include "ui/window_states.h"

#include <QApplication>

int main(int argc, char** argv) {
    app::OpenStandardStreams();
    const auto application = app::StartApplication(argc, argv);
    ui::NameToDesktop();

    auto* window = new frmMain; // deletes itself when closed
    window->Form_Load();
    app::LiftBoundWhenPainted(*window);
    window->show();
    return QApplication::exec();
}

// Program start: loads and shows the calculator window, centred on the
// screen. The program ends when its last window is closed.

#include "app/start_application.h"
#include "ui/main/frm_main.h"

#include <QApplication>

#if CALCULATOR_PRELOAD_FONTS
#include "app/font_preload.h"
#endif

int main(int argc, char** argv) {
#if CALCULATOR_PRELOAD_FONTS
    // The font configuration is read while the application connects to
    // the window system.
    app::FontPreload fonts;
#endif
    const auto application = app::StartApplication(argc, argv);
#if CALCULATOR_PRELOAD_FONTS
    fonts.Finish();
#endif

    auto* window = new frmMain; // deletes itself when closed
    window->Form_Load();
    window->show();
    return QApplication::exec();
}

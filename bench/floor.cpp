// The floor for start-up and memory: a bare Qt Widgets window with the
// calculator window's controls (a readout label, the 19 keys of the keypad,
// About, Exit, a label with a 352 x 200 picture and the host label) and
// nothing else: no engine, no fonts of its own, no icon, no handlers.
// Escape closes it, so it can be ended the same way as the calculator.
//
// Built with FLOOR_DESIGNED_FACES, the same window draws its text in the
// calculator's three designed faces (Liberation Sans Bold at 9.75 and 12
// points, Regular at 8.25) instead of the desktop's default face: the cost
// of the designed look alone, beside the bare floor.

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <array>

namespace {

// Sets a designed face on a control; the bare floor keeps the default face.
void SetFace([[maybe_unused]] QWidget* widget, [[maybe_unused]] double points,
             [[maybe_unused]] bool bold) {
#ifdef FLOOR_DESIGNED_FACES
    QFont face(QStringLiteral("Liberation Sans"));
    face.setPointSizeF(points);
    face.setBold(bold);
    widget->setFont(face);
#endif
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    QWidget window;
    window.setFixedSize(517, 215);
    SetFace(&window, 9.75, true);

    auto* readout = new QLabel(QStringLiteral("0."), &window);
    readout->setGeometry(8, 7, 200, 25);
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetFace(readout, 12.0, true);

    // The keypad's 19 keys: 4 rows of 5 columns, 32 pixels square with 8
    // pixel gaps, 0 two columns wide.
    struct Key {
        const char* caption;
        int column, row, columns;
    };
    constexpr std::array<Key, 19> keys{{
        {"7", 0, 0, 1}, {"8", 1, 0, 1}, {"9", 2, 0, 1}, {"C", 3, 0, 1}, {"CE", 4, 0, 1},
        {"4", 0, 1, 1}, {"5", 1, 1, 1}, {"6", 2, 1, 1}, {"+", 3, 1, 1}, {"-", 4, 1, 1},
        {"1", 0, 2, 1}, {"2", 1, 2, 1}, {"3", 2, 2, 1}, {"X", 3, 2, 1}, {"/", 4, 2, 1},
        {"0", 0, 3, 2}, {".", 2, 3, 1}, {"=", 3, 3, 1}, {"%", 4, 3, 1},
    }};
    for (const Key& key : keys) {
        auto* button = new QPushButton(QString::fromLatin1(key.caption), &window);
        button->setGeometry(8 + (key.column * 40) + (key.column >= 3 ? 8 : 0), 40 + (key.row * 40),
                            (key.columns * 40) - 8, 32);
    }

    QPixmap logo(352, 200);
    logo.fill(QColor(0x20, 0x60, 0xa0));
    {
        QPainter painter(&logo);
        painter.fillRect(20, 20, 312, 160, QColor(0xf0, 0xc0, 0x30));
    }
    auto* picture = new QLabel(&window);
    picture->setGeometry(216, 8, 297, 169);
    picture->setFrameShape(QFrame::Box);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(logo);

    auto* about = new QPushButton(QStringLiteral("&About"), &window);
    about->setGeometry(344, 184, 73, 25);
    auto* exit = new QPushButton(QStringLiteral("E&xit"), &window);
    exit->setGeometry(432, 184, 73, 25);
    exit->setShortcut(Qt::Key_Escape);
    QObject::connect(exit, &QPushButton::clicked, &window, &QWidget::close);

    auto* host = new QLabel(QStringLiteral(PARTNER_HOST_TEXT), &window);
    host->setGeometry(221, 188, 105, 17);
    host->setAlignment(Qt::AlignCenter);
    SetFace(host, 8.25, false);

    window.show();
    return QApplication::exec();
}

// Draws the partner logo at its own size, 352 x 200 pixels, and at twice
// that size for high-density screens. Run at build time; the pictures it
// writes are embedded in the program. Usage: draw_logo OUT.pam OUT@2x.pam
//
// Each is written as a PAM (P7) whose tuples are the 32-bit pixels of a
// QImage::Format_RGB32 image in this machine's byte order (see
// resources/pictures.h): the pixel format of the window itself, so that the
// program paints the logo with a plain copy, straight from the pixels built
// into it.

#include "resources/pictures.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cstdio>

namespace {

constexpr int LogoWidth = 352;
constexpr int LogoHeight = 200;

// A band of moorland: a smooth ridge from the left edge to the right edge,
// filled down to the bottom of the picture.
QPainterPath Ridge(qreal left, qreal peak1, qreal dip, qreal peak2, qreal right) {
    QPainterPath path;
    path.moveTo(0, left);
    path.cubicTo(60, peak1, 120, peak1, 170, dip);
    path.cubicTo(220, peak2 + 30, 280, peak2, LogoWidth, right);
    path.lineTo(LogoWidth, LogoHeight);
    path.lineTo(0, LogoHeight);
    path.closeSubpath();
    return path;
}

void DrawLogo(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 0, 150);
    sky.setColorAt(0.0, QColor(0x16, 0x2f, 0x5e));
    sky.setColorAt(0.55, QColor(0x5a, 0x4b, 0x8c));
    sky.setColorAt(1.0, QColor(0xf0, 0xa2, 0x5c));
    painter.fillRect(0, 0, LogoWidth, LogoHeight, sky);

    QRadialGradient sun(232, 112, 36);
    sun.setColorAt(0.0, QColor(0xff, 0xf4, 0xb0));
    sun.setColorAt(0.7, QColor(0xff, 0xc8, 0x4a));
    sun.setColorAt(1.0, QColor(0xf5, 0x8a, 0x2a));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(232, 112), 34, 34);

    painter.setBrush(QColor(0x7a, 0x4f, 0x8e)); // heather on the far hills
    painter.drawPath(Ridge(118, 96, 112, 100, 104));
    painter.setBrush(QColor(0x3f, 0x7d, 0x4c));
    painter.drawPath(Ridge(140, 120, 132, 128, 122));
    painter.setBrush(QColor(0x22, 0x52, 0x37));
    painter.drawPath(Ridge(160, 146, 154, 150, 144));

    // A path winding over the near hill.
    QPainterPath track;
    track.moveTo(40, LogoHeight);
    track.cubicTo(70, 175, 150, 168, 176, 150);
    painter.setPen(QPen(QColor(0xe8, 0xd8, 0xa8), 3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(track);

    // The wordmark and its line underneath.
    QFont wordmark(QStringLiteral("Liberation Serif"));
    wordmark.setPixelSize(46);
    wordmark.setBold(true);
    wordmark.setItalic(true);
    painter.setFont(wordmark);
    painter.setPen(QColor(0x10, 0x1c, 0x38, 120));
    painter.drawText(QPointF(18, 62), QStringLiteral("Quenmoor"));
    painter.setPen(Qt::white);
    painter.drawText(QPointF(16, 60), QStringLiteral("Quenmoor"));

    painter.setPen(QPen(QColor(0xff, 0xc8, 0x4a), 2));
    painter.drawLine(QPointF(18, 70), QPointF(210, 70));

    QFont tagline(QStringLiteral("Liberation Sans"));
    tagline.setPixelSize(12);
    tagline.setBold(true);
    tagline.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    painter.setFont(tagline);
    painter.setPen(QColor(0xf6, 0xe7, 0xc8));
    painter.drawText(QPointF(19, 88), QStringLiteral("FIGURES ACROSS THE MOOR"));
}

bool Write(int scale, const char* path) {
    QImage image(LogoWidth * scale, LogoHeight * scale, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        DrawLogo(painter);
    }
    QByteArray header = "P7\nWIDTH " + QByteArray::number(image.width()) + "\nHEIGHT " +
                        QByteArray::number(image.height()) + "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE " +
                        resources::PixelMapTupleType + "\n";
    // The pixels start at a multiple of four bytes from the start of the
    // file, so that they can be used in place as 32-bit words: a comment
    // fills the header up.
    constexpr qsizetype EndLength = 7; // "ENDHDR\n"
    const qsizetype fill = (4 - (header.size() + 2 + EndLength) % 4) % 4;
    header += "#" + QByteArray(fill, ' ') + "\nENDHDR\n";
    QFile file(QString::fromLocal8Bit(path));
    bool written = file.open(QIODevice::WriteOnly) && file.write(header) == header.size();
    const auto lineBytes = static_cast<qint64>(image.width()) * 4;
    for (int y = 0; written && y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const char*>(image.constScanLine(y));
        written = file.write(line, lineBytes) == lineBytes;
    }
    if (!written) {
        std::fprintf(stderr, "draw_logo: cannot write %s\n", path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_logo OUT.pam OUT@2x.pam\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    return Write(1, argv[1]) && Write(2, argv[2]) ? 0 : 1;
}

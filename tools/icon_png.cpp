// Writes the calculator icon as PNG files for the desktop's icon theme:
// icon_png ICON.xpm SIZE OUT.png [SIZE OUT.png ...]. Sizes that are whole
// multiples of the icon's own size are enlarged pixel by pixel, so the
// 16-colour picture stays sharp rather than blurred.

#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: icon_png ICON SIZE OUT.png [SIZE OUT.png ...]\n");
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "icon_png: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i + 1 < argc; i += 2) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size % icon.width() != 0 || icon.width() != icon.height()) {
            std::fprintf(stderr, "icon_png: %s is not a whole multiple of the square icon\n", argv[i]);
            return 1;
        }
        const QImage scaled = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                  .convertToFormat(QImage::Format_ARGB32);
        if (!scaled.save(QString::fromLocal8Bit(argv[i + 1]), "PNG")) {
            std::fprintf(stderr, "icon_png: cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}

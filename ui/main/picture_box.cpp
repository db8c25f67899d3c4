#include "ui/main/picture_box.h"

#include "resources/pictures.h"
#include "resources/resource_paths.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPen>

namespace ui {

namespace {

// The logical DPI at which the logo is drawn one of its pixels to a pixel.
constexpr int PictureDpi = 96;

QAccessibleInterface* PictureBoxFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(PictureBox::staticMetaObject.className())) {
        if (auto* box = qobject_cast<PictureBox*>(object)) {
            return new QAccessibleWidget(box, QAccessible::Graphic);
        }
    }
    return nullptr;
}

} // namespace

void InstallPictureBoxAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&PictureBoxFactory);
        return true;
    }();
    static_cast<void>(installed);
}

PictureBox::PictureBox(QWidget* parent)
    : QFrame(parent),
      picture_(resources::ReadPixelMap(QString::fromLatin1(resources::LogoImage))) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

QSize PictureBox::PictureSize() const { return picture_.size(); }

const QImage& PictureBox::DensePicture() {
    if (!picture2xRead_) {
        picture2xRead_ = true;
        picture2x_ = resources::ReadPixelMap(QString::fromLatin1(resources::LogoImage2x));
        picture2x_.setDevicePixelRatio(2.0);
    }
    return picture2x_;
}

void PictureBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.save();
    painter.setClipRect(inside);
    // The picture's pixels are pixels of the layout at 96 DPI: at a larger
    // logical DPI it grows with the box, as it does under Qt's own scaling.
    const int dpiX = logicalDpiX();
    const int dpiY = logicalDpiY();
    // The twice-as-large logo is read only where the screen shows the
    // picture larger than its pixels.
    const bool dense = devicePixelRatioF() * dpiX / PictureDpi > 1.0 && !DensePicture().isNull();
    const QImage& picture = dense ? picture2x_ : picture_;
    if (dpiX == PictureDpi && dpiY == PictureDpi) {
        painter.drawImage(inside.topLeft(), picture);
    } else {
        const QSizeF size(picture_.width() * dpiX / double{PictureDpi},
                          picture_.height() * dpiY / double{PictureDpi});
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(inside.topLeft(), size), picture);
    }
    painter.restore();
    drawFrame(&painter);
    if (hasFocus()) {
        // The style's own focus frame is too faint to see on the picture.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(inside).adjusted(1, 1, -1, -1));
    }
}

} // namespace ui

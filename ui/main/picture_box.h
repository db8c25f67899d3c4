#pragma once

// Picture1: the partner logo in a bordered box. The picture is drawn at its
// own size from the top-left corner of the box and cut off by the box, never
// scaled; on a high-density screen its twice-as-large rendering is used.
// The box takes the focus in the tab order but does nothing with keys, so
// Enter there reaches the window (and its default button). Screen readers
// see it as a picture, named by its spoken name.
//
// The logo is read from its embedded PNG when the box is made; an opaque PNG
// reads as 32-bit RGB, the windows' own pixel format, so painting it is a
// plain copy.

#include <QFrame>
#include <QImage>

namespace ui {

class PictureBox : public QFrame {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& DensePicture();

    QImage picture_;
    QImage picture2x_;
    bool picture2xRead_ = false;
};

} // namespace ui

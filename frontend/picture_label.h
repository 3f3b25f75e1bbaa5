#ifndef FAROVI_PICTURE_LABEL_H
#define FAROVI_PICTURE_LABEL_H

#include <QLabel>
#include <QPixmap>

// A picture of the window, drawn from its high-resolution variant (the file
// "<name>@2x.jpg" beside "<name>.jpg") wherever the screen has more than one
// device pixel per pixel, so that it stays sharp on a scaled desktop; at one
// device pixel it shows the picture itself. The window's layout sees the
// picture's own size either way (pixmap() is the picture itself).
class PictureLabel : public QLabel {
public:
    PictureLabel(const QString& resource, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap sharp;
};

#endif

// The toolbar's button pictures and the program icon, drawn from SVG resources of our own.
#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

namespace shs::ui {

// The picture `name` (":/pictures/<name>.svg") at `size`, drawn for screens of one and two
// device pixels per pixel, with its greyed image for the disabled button.
QIcon ButtonPicture(const QString& name, QSize size);

// The program icon: a white padlock whose round body carries a combination dial, at 16, 32, 48
// and 64 pixels.
QIcon ProgramIcon();

// The greyed look of a picture: its shape embossed in the desktop's shadow and light colours.
QImage DisabledLook(const QImage& picture);

}  // namespace shs::ui

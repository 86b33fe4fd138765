#include "ui/widgets/ButtonPictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

// The resources sit in a static library: the linker keeps them only when referenced.
static void InitPictureResources() {
  static const bool done = [] {
    Q_INIT_RESOURCE(pictures);
    return true;
  }();
  (void)done;
}

namespace shs::ui {

namespace {

QImage Render(const QString& name, QSize size, qreal ratio) {
  InitPictureResources();
  QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QSvgRenderer renderer(QStringLiteral(":/pictures/%1.svg").arg(name));
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

}  // namespace

QImage DisabledLook(const QImage& picture) {
  // Every visible pixel of the picture becomes the shadow colour, with a light copy one
  // pixel down and to the right beneath it, as greyed toolbar pictures look.
  const QPalette palette = QGuiApplication::palette();
  const qreal ratio = picture.devicePixelRatio();
  QImage mask = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < mask.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(mask.scanLine(y));
    for (int x = 0; x < mask.width(); ++x) {
      const QRgb pixel = line[x];
      // Light pixels (the white of a page) drop out, as they would in a 16-colour picture.
      const bool shown = qAlpha(pixel) > 96 && qGray(pixel) < 192;
      line[x] = shown ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0);
    }
  }
  auto tinted = [&](const QColor& colour) {
    QImage copy = mask;
    QPainter painter(&copy);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(copy.rect(), colour);
    return copy;
  };
  QImage result(mask.size(), QImage::Format_ARGB32_Premultiplied);
  result.setDevicePixelRatio(ratio);
  result.fill(Qt::transparent);
  {
    QPainter painter(&result);
    painter.drawImage(QPointF(1, 1), tinted(palette.color(QPalette::Light)));
    painter.drawImage(QPointF(0, 0), tinted(palette.color(QPalette::Dark)));
  }
  return result;
}

QIcon ButtonPicture(const QString& name, QSize size) {
  QIcon icon;
  for (const qreal ratio : {1.0, 2.0}) {
    const QImage picture = Render(name, size, ratio);
    icon.addPixmap(QPixmap::fromImage(picture), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(DisabledLook(picture)), QIcon::Disabled);
  }
  return icon;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (const int side : {16, 32, 48, 64}) {
    icon.addPixmap(QPixmap::fromImage(Render(QStringLiteral("shroudscript"), QSize(side, side), 1.0)));
  }
  return icon;
}

}  // namespace shs::ui

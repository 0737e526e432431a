#include "DesktopIdentity.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon IconFromSvg(const QString& path) {
  QSvgRenderer renderer(path);
  if (!renderer.isValid()) return {};
  // Drawn once per size rather than through the SVG icon engine plugin, so
  // that the program links the SVG library and needs no plugin at run time.
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

void SetDesktopIdentity(const QString& id) {
  QGuiApplication::setDesktopFileName(id);
  const QIcon icon = IconFromSvg(QStringLiteral(":/icons/") + id + QStringLiteral(".svg"));
  if (!icon.isNull()) QGuiApplication::setWindowIcon(icon);
}

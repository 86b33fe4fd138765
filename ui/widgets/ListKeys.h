// A one-line field with a list beside it, worked from the keyboard alone: the arrow and page
// keys typed in the field move the list's current item, as they would in the list itself.
#pragma once

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace shs::ui {

class TListKeys : public QObject {
 public:
  // Up, Down, Page Up and Page Down typed in `field` go to `list`; every other key stays in
  // the field. The forwarding belongs to the field and goes with it.
  static void Forward(QWidget* field, QAbstractItemView* list) {
    field->installEventFilter(new TListKeys(list, field));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
          QCoreApplication::sendEvent(fList, event);
          return true;
        default:
          break;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  TListKeys(QAbstractItemView* list, QObject* parent) : QObject(parent), fList(list) {}

  QAbstractItemView* fList;
};

}  // namespace shs::ui

// A window's parts reached by their object names, as the window's header names them.
#pragma once

#include <QApplication>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>
#include <stdexcept>
#include <string>

namespace shs::test_support {

// The child of `parent` (at any depth) named `name`, of type T. Throws when there is none, so
// the test stops there with the name in its failure.
template <class T>
T* Named(const QObject& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr)
    throw std::runtime_error(std::string("no ") + T::staticMetaObject.className() + " named " + name);
  return child;
}

// The top-level widget named `name`, or nullptr when there is none.
inline QWidget* TopLevelNamed(const char* name) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String(name)) return widget;
  }
  return nullptr;
}

// Every widget of type T that exists now, wherever it sits.
template <class T>
QList<T*> Living() {
  QList<T*> found;
  for (QWidget* widget : QApplication::allWidgets()) {
    if (auto* t = qobject_cast<T*>(widget)) found << t;
  }
  return found;
}

}  // namespace shs::test_support

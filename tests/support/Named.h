// A window's parts reached by their object names, as the window's header names them.
#pragma once

#include <QObject>
#include <QString>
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

}  // namespace shs::test_support

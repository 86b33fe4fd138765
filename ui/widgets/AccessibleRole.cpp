#include "ui/widgets/AccessibleRole.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace shs::ui {

namespace {

constexpr const char* kRoleProperty = "shsAccessibleRole";

// Asked before Qt's own factories, for each class of the object from the most derived one.
QAccessibleInterface* RoleFromProperty(const QString& /*className*/, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  const QVariant role = object->property(kRoleProperty);
  if (!role.isValid()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
  static const bool installed = [] {
    QAccessible::installFactory(RoleFromProperty);
    return true;
  }();
  (void)installed;
  widget->setProperty(kRoleProperty, static_cast<int>(role));
  // An interface made before (setting a name announces the change, which may make one) is
  // dropped, so that the next one is made with the role.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
      made && made->role() != role)
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace shs::ui

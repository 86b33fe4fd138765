#include "ui/widgets/AccessibleRole.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace shs::ui {

namespace {

constexpr const char* kRoleProperty = "shsAccessibleRole";
constexpr const char* kNamedComboProperty = "shsNamedCombo";

// A combo box named by its accessible name, its current text as its value; its list is its one
// child, and showing the list is its action.
class TNamedComboInterface : public QAccessibleWidget {
 public:
  explicit TNamedComboInterface(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return Combo()->accessibleName();
      case QAccessible::Value:
        return Combo()->isEditable() && Combo()->lineEdit() ? Combo()->lineEdit()->text()
                                                            : Combo()->currentText();
      default:
        return QAccessibleWidget::text(t);
    }
  }
  int childCount() const override { return Combo()->view() ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && Combo()->view() ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && Combo()->view() && child->object() == Combo()->view() ? 0 : -1;
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      Combo()->showPopup();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  QComboBox* Combo() const { return static_cast<QComboBox*>(object()); }
};

// Asked before Qt's own factories, for each class of the object from the most derived one.
QAccessibleInterface* RoleFromProperty(const QString& /*className*/, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  if (auto* combo = qobject_cast<QComboBox*>(object); combo && combo->property(kNamedComboProperty).toBool())
    return new TNamedComboInterface(combo);
  const QVariant role = object->property(kRoleProperty);
  if (!role.isValid()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), static_cast<QAccessible::Role>(role.toInt()));
}

void InstallFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(RoleFromProperty);
    return true;
  }();
  (void)installed;
}

// Drops an interface made before (setting a name announces the change, which may make one), so
// that the next one comes from the factory.
void DropInterface(QWidget* widget) {
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
  InstallFactory();
  widget->setProperty(kRoleProperty, static_cast<int>(role));
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
      made && made->role() != role)
    DropInterface(widget);
}

void SetAccessibleComboName(QComboBox* combo, const QString& name) {
  InstallFactory();
  combo->setProperty(kNamedComboProperty, true);
  combo->setAccessibleName(name);
  DropInterface(combo);
}

}  // namespace shs::ui

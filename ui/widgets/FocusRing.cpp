#include "ui/widgets/FocusRing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusFrame>

namespace shs::ui {

namespace {

constexpr const char* kRingName = "focusRing";

// The ring of `window`, made on first use; it moves from parent to parent with the view it
// frames, but stays inside the window.
QFocusFrame* RingOf(QWidget* window, bool make) {
  // Not a ring of a dialog that the window owns: those are children too.
  for (QFocusFrame* ring : window->findChildren<QFocusFrame*>(QString::fromLatin1(kRingName))) {
    if (ring->window() == window) return ring;
  }
  if (!make) return nullptr;
  auto* ring = new QFocusFrame(window);
  ring->setObjectName(QString::fromLatin1(kRingName));
  return ring;
}

void FollowFocus(QWidget* before, QWidget* now) {
  if (auto* left = qobject_cast<QAbstractItemView*>(before)) {
    if (QFocusFrame* ring = RingOf(left->window(), false); ring != nullptr && ring->widget() == left)
      ring->setWidget(nullptr);
  }
  if (now == nullptr) return;
  auto* view = qobject_cast<QAbstractItemView*>(now);
  QFocusFrame* ring = RingOf(now->window(), view != nullptr);
  if (ring != nullptr) ring->setWidget(view);
}

}  // namespace

void ShowFocusAroundItemViews(QApplication& app) {
  QObject::connect(&app, &QApplication::focusChanged, &app, &FollowFocus);
}

}  // namespace shs::ui

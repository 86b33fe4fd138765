#include "ui/widgets/ProgressBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace shs::ui {

TProgressBox::TProgressBox(const QString& text, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frm_Progress"));
  setWindowTitle(QStringLiteral("Shroudscript"));
  setWindowModality(Qt::ApplicationModal);

  fLabel = new QLabel(text, this);
  fLabel->setObjectName(QStringLiteral("lab_Progress"));
  fLabel->setTextFormat(Qt::PlainText);

  fBar = new QProgressBar(this);
  fBar->setObjectName(QStringLiteral("bar_Progress"));
  fBar->setRange(0, 0);  // no end known: the bar moves to and fro
  fBar->setTextVisible(false);
  // The label says the text; the bar says only what it is, so nothing is read twice.
  fBar->setAccessibleName(QStringLiteral("Progress"));
  fBar->setMinimumWidth(240);

  fCancel = new QPushButton(QStringLiteral("Cancel"), this);
  fCancel->setObjectName(QStringLiteral("cmd_Cancel"));
  // Only a click or Escape cancels: the button never takes the focus (so Space cannot press
  // it) and is never the default (so Enter cannot).
  fCancel->setFocusPolicy(Qt::NoFocus);
  fCancel->setAutoDefault(false);
  fCancel->setDefault(false);
  connect(fCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(fCancel);
  auto* column = new QVBoxLayout(this);
  column->addWidget(fLabel);
  column->addWidget(fBar);
  column->addLayout(buttons);
  setFixedSize(sizeHint());
  // The box itself holds the focus, so every key comes to it.
  setFocusPolicy(Qt::StrongFocus);
  setFocus(Qt::OtherFocusReason);
}

bool TProgressBox::event(QEvent* event) {
  // No key is anybody's shortcut while the box shows: each comes to keyPressEvent instead.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  return QDialog::event(event);
}

bool TProgressBox::focusNextPrevChild(bool) {
  return true;  // Tab and Shift+Tab leave the focus where it is.
}

void TProgressBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    reject();
    return;
  }
  event->accept();
}

}  // namespace shs::ui

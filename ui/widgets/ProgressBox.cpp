#include "ui/widgets/ProgressBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace shs::ui {

TProgressBox::TProgressBox(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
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
  fBar->setAccessibleName(text);
  fBar->setMinimumWidth(240);

  fCancel = new QPushButton(QStringLiteral("Cancel"), this);
  fCancel->setObjectName(QStringLiteral("cmd_Cancel"));
  // Enter must not cancel: the button is never the default.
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
  fCancel->setFocus(Qt::OtherFocusReason);
}

void TProgressBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    reject();
    return;
  }
  // Space on the focused Cancel button reaches the button itself; everything else stops here.
  event->accept();
}

}  // namespace shs::ui

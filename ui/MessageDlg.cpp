/*
 * Builds a modal message box with an icon, a plain-text message and a row of buttons chosen by bit
 * flags; each button closes the dialog with its own result. Build derives a default result and an
 * escape result from the flags. Enter, Escape, the close box and the Y, N and R keys go to those
 * results or to matching buttons through ButtonFor, which finds a button by its stored modalResult
 * property. The box fits its content and is centred on a screen each time it is shown, and Run
 * returns exec's result.
 */
#include "ui/MessageDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace shs::ui {

namespace {

// Links a flag bit to the result its button returns, its caption with an access-key marker, and
// its object name.
struct TButtonInfo {
  TMsgButton button;
  int result;
  const char* caption;
  const char* name;
};

// Left to right, whatever the set asked for.
constexpr TButtonInfo kButtonOrder[] = {
    {mbYes, mrYes, "&Yes", "Yes"},
    {mbNo, mrNo, "&No", "No"},
    {mbOK, mrOk, "OK", "OK"},
    {mbCancel, mrCancel, "Cancel", "Cancel"},
    {mbRetry, mrRetry, "&Retry", "Retry"},
};

// Widest the message label may be, in pixels; longer lines wrap.
constexpr int kMaxTextWidth = 420;

}  // namespace

// Example: "Disk full" becomes "Disk full.".
QString GeneralErrorText(const QString& message) { return message + u'.'; }

QString TMessageDialog::TitleFor(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Warning:
      return QStringLiteral("Warning");
    case TMsgKind::Error:
      return QStringLiteral("Error");
    case TMsgKind::Confirmation:
      return QStringLiteral("Confirm");
  }
  // Reached only for a value outside the three kinds, giving an empty title.
  return {};
}

QStyle::StandardPixmap TMessageDialog::IconFor(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Warning:
      return QStyle::SP_MessageBoxWarning;
    case TMsgKind::Error:
      return QStyle::SP_MessageBoxCritical;
    case TMsgKind::Confirmation:
      return QStyle::SP_MessageBoxQuestion;
  }
  return QStyle::SP_MessageBoxInformation;
}

TMessageDialog::TMessageDialog(const QString& text, TMsgKind kind, unsigned buttons, QWidget* parent)
    : QDialog(parent) {
  Build(TitleFor(kind), IconFor(kind), text, buttons);
}

TMessageDialog::TMessageDialog(const QString& title, QStyle::StandardPixmap icon, const QString& text,
                               unsigned buttons, QWidget* parent)
    : QDialog(parent) {
  Build(title, icon, text, buttons);
}

void TMessageDialog::Build(const QString& title, QStyle::StandardPixmap icon, const QString& text,
                           unsigned buttons) {
  setObjectName(QStringLiteral("MessageDlg"));
  setWindowTitle(title);
  setModal(true);
  // Title and close box only, with no minimize or maximize box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* iconLabel = new QLabel(this);
  iconLabel->setObjectName(QStringLiteral("Image"));
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(iconSize, iconSize));
  iconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  // A carriage return, alone or before a line feed, breaks the line.
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Example: "a\r\nb\rc" shows as three lines, "a", "b" and "c".
  shown.replace(u'\r', u'\n');
  fText = new QLabel(shown, this);
  fText->setObjectName(QStringLiteral("Message"));
  fText->setTextFormat(Qt::PlainText);
  fText->setWordWrap(true);
  fText->setTextInteractionFlags(Qt::NoTextInteraction);
  int widest = 0;
  const QFontMetrics metrics(fText->font());
  // Measures the widest unwrapped line in the label's own font.
  for (const QString& line : shown.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  fText->setFixedWidth(std::clamp(widest + 2, 1, kMaxTextWidth));
  // The minimum height is the wrapped height at that fixed width, so wrapped lines are not cut
  // off.
  fText->setMinimumHeight(fText->heightForWidth(fText->width()));

  auto* top = new QHBoxLayout;
  top->setSpacing(16);
  top->addWidget(iconLabel, 0, Qt::AlignTop);
  top->addWidget(fText, 1, Qt::AlignVCenter);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (const TButtonInfo& info : kButtonOrder) {
    // Flags not asked for are skipped, and the rest keep kButtonOrder's order, so Cancel sits to
    // the right of OK whatever the flags' order.
    if ((buttons & info.button) == 0) continue;
    auto* button = new QPushButton(QString::fromLatin1(info.caption), this);
    button->setObjectName(QString::fromLatin1(info.name));
    // ButtonFor finds buttons by this property.
    button->setProperty("modalResult", info.result);
    button->setAutoDefault(true);
    const int result = info.result;
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    fButtons.push_back(button);
    row->addWidget(button);
  }
  row->addStretch(1);

  auto has = [buttons](TMsgButton b) { return (buttons & b) != 0; };
  // Example: Yes|No gives default Yes and escape No, and Retry|Cancel gives Retry and Cancel. A
  // set with none of OK, Yes or Retry has no default button, and its escape result is still
  // mrCancel when no Cancel, No or OK is present.
  fDefaultResult = has(mbOK) ? mrOk : has(mbYes) ? mrYes : has(mbRetry) ? mrRetry : mrNone;
  fEscapeResult = has(mbCancel) ? mrCancel : has(mbNo) ? mrNo : has(mbOK) ? mrOk : mrCancel;
  if (QPushButton* button = ButtonFor(fDefaultResult)) {
    button->setDefault(true);
    button->setFocus();
  } else if (!fButtons.empty()) {
    // Without a default button, the leftmost button takes the focus.
    fButtons.front()->setFocus();
  }

  auto* layout = new QVBoxLayout(this);
  // The dialog takes exactly its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(top);
  layout->addSpacing(8);
  layout->addLayout(row);
}

QPushButton* TMessageDialog::ButtonFor(int result) const {
  for (QPushButton* button : fButtons) {
    if (button->property("modalResult").toInt() == result) return button;
  }
  return nullptr;
}

QString TMessageDialog::Text() const { return fText->text(); }

void TMessageDialog::reject() {
  // Escape and the close box give the escape button's answer.
  done(fEscapeResult);
}

void TMessageDialog::keyPressEvent(QKeyEvent* event) {
  // The keypad flag is masked off, so the keypad Enter key counts as a plain key.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    // Enter presses the button that has the focus, else the default button.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    // Only a push button belonging to this dialog counts as focused.
    if (focused != nullptr && focused->parent() == this) {
      focused->click();
    } else if (QPushButton* button = ButtonFor(fDefaultResult)) {
      button->click();
    }
    return;
  }
  if (plain || event->modifiers() == Qt::AltModifier) {
    // The underlined letter of "&Yes", "&No" and "&Retry" answers without Alt, too.
    const std::pair<int, int> keys[] = {{Qt::Key_Y, mrYes}, {Qt::Key_N, mrNo}, {Qt::Key_R, mrRetry}};
    for (const auto& [key, result] : keys) {
      if (event->key() == key) {
        if (QPushButton* button = ButtonFor(result)) {
          button->click();
          return;
        }
      }
    }
  }
  QDialog::keyPressEvent(event);
}

void TMessageDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Recentred on every show, after the base class has handled the event.
  CentreOnScreen();
}

void TMessageDialog::CentreOnScreen() {
  // adjustSize runs first so the frame used for centring has its final size.
  adjustSize();
  QScreen* screen = nullptr;
  if (QWidget* window = QApplication::activeWindow(); window != nullptr && window != this)
    screen = window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect frame = frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

int TMessageDialog::Run() { return exec(); }

}  // namespace shs::ui

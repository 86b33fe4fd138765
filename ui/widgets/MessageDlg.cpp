#include "ui/widgets/MessageDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace shs::ui {

namespace {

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

// Sentences wrap at this width; a longer name widens the box up to two thirds of the screen.
constexpr int kSentenceWidth = 420;
constexpr int kIconSpacing = 16;

// The screen the box stands on: the active window's, else the primary one.
QScreen* BoxScreen(const QWidget* box) {
  if (QWidget* window = QApplication::activeWindow(); window != nullptr && window != box)
    return window->screen();
  return QGuiApplication::primaryScreen();
}

// The runs of a line without blanks, each with the blanks after it (the first also with
// the blanks before it).
QStringList Words(const QString& line) {
  static const QRegularExpression word(QStringLiteral("\\s*\\S+\\s*"));
  QStringList words;
  for (const QRegularExpressionMatch& match : word.globalMatch(line)) words << match.captured();
  return words;
}

QString WithoutTrailingBlanks(QString text) {
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return text;
}

// The pieces of a word wider than `width`: broken where a line may break (after "/", "-"),
// else anywhere.
QStringList BrokenWord(const QString& word, const QFont& font, qreal width) {
  QTextLayout layout(word, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList pieces;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    pieces << word.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return pieces;
}

// The lines the box shows for `text`, none wider than `width` pixels: broken at blanks, and
// inside a word only where the word alone is wider; the blanks at a break are left out.
QString BrokenForWidth(const QString& text, const QFont& font, qreal width) {
  const QFontMetricsF metrics(font);
  const auto fits = [&](const QString& line) {
    return metrics.horizontalAdvance(WithoutTrailingBlanks(line)) <= width;
  };
  QStringList lines;
  for (const QString& paragraph : text.split(u'\n')) {
    QString line;
    for (const QString& word : Words(paragraph)) {
      if (fits(line + word)) {
        line += word;
        continue;
      }
      if (!line.isEmpty()) lines << WithoutTrailingBlanks(line);
      line = word;
      if (fits(line)) continue;
      QStringList pieces = BrokenWord(line, font, width);
      line = pieces.takeLast();
      for (const QString& piece : pieces) lines << WithoutTrailingBlanks(piece);
    }
    lines << WithoutTrailingBlanks(line);
  }
  return lines.join(u'\n');
}

// The widest line of `text`, or with `perWord` its widest run without blanks.
qreal Widest(const QString& text, const QFont& font, bool perWord) {
  const QFontMetricsF metrics(font);
  qreal widest = 0;
  for (const QString& line : text.split(u'\n')) {
    for (const QString& part : perWord ? Words(line) : QStringList{line})
      widest = std::max(widest, metrics.horizontalAdvance(part.trimmed()));
  }
  return widest;
}

}  // namespace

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
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* iconLabel = new QLabel(this);
  iconLabel->setObjectName(QStringLiteral("Image"));
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(iconSize, iconSize));
  iconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  // A carriage return, alone or before a line feed, breaks the line.
  fShownText = text;
  fShownText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  fShownText.replace(u'\r', u'\n');
  fText = new QLabel(this);
  fText->setObjectName(QStringLiteral("Message"));
  fText->setTextFormat(Qt::PlainText);
  fText->setTextInteractionFlags(Qt::NoTextInteraction);
  // The box breaks the lines itself, so that a name without blanks is broken too instead of
  // running past the edge.
  const QFont font = fText->font();
  int widestBox = kSentenceWidth;
  if (const QScreen* screen = BoxScreen(this)) widestBox = screen->availableGeometry().width() * 2 / 3;
  const int chrome = style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this) +
                     style()->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, this) + iconSize +
                     kIconSpacing + 2;
  const qreal widestText = std::max(widestBox - chrome, 1);
  const qreal wanted = std::max<qreal>(kSentenceWidth, Widest(fShownText, font, true));
  const qreal width = std::min({Widest(fShownText, font, false), wanted, widestText});
  fText->setText(BrokenForWidth(fShownText, font, std::max<qreal>(width, 1)));
  fText->setMinimumWidth(static_cast<int>(std::ceil(Widest(fText->text(), font, false))));

  auto* top = new QHBoxLayout;
  top->setSpacing(16);
  top->addWidget(iconLabel, 0, Qt::AlignTop);
  top->addWidget(fText, 1, Qt::AlignVCenter);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (const TButtonInfo& info : kButtonOrder) {
    if ((buttons & info.button) == 0) continue;
    auto* button = new QPushButton(QString::fromLatin1(info.caption), this);
    button->setObjectName(QString::fromLatin1(info.name));
    button->setProperty("modalResult", info.result);
    button->setAutoDefault(true);
    const int result = info.result;
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    fButtons.push_back(button);
    row->addWidget(button);
  }
  row->addStretch(1);

  auto has = [buttons](TMsgButton b) { return (buttons & b) != 0; };
  fDefaultResult = has(mbOK) ? mrOk : has(mbYes) ? mrYes : has(mbRetry) ? mrRetry : mrNone;
  fEscapeResult = has(mbCancel) ? mrCancel : has(mbNo) ? mrNo : has(mbOK) ? mrOk : mrCancel;
  if (QPushButton* button = ButtonFor(fDefaultResult)) {
    button->setDefault(true);
    button->setFocus();
  } else if (!fButtons.empty()) {
    fButtons.front()->setFocus();
  }

  auto* layout = new QVBoxLayout(this);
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

QString TMessageDialog::Text() const { return fShownText; }

void TMessageDialog::reject() {
  // Escape and the close box give the escape button's answer.
  done(fEscapeResult);
}

void TMessageDialog::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    // Enter presses the button that has the focus, else the default button.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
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
  CentreOnScreen();
}

void TMessageDialog::CentreOnScreen() {
  adjustSize();
  const QScreen* screen = BoxScreen(this);
  if (screen == nullptr) return;
  QRect frame = frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

int TMessageDialog::Run() { return exec(); }

}  // namespace shs::ui

#include "ui/window/PhraseDialog.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QValidator>
#include <algorithm>
#include <utility>

#include "MessageBoxes.h"
#include "engine/Messages.h"
#include "engine/Phrase.h"
#include "ui/exchange/UserExchange.h"
#include "ui/platform/Help.h"
#include "ui/widgets/AccessibleRole.h"

namespace shs::ui {

namespace {

std::u16string_view Utf16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// Every other form of what is typed (its characters, capitals and UTF-8, the phrase itself) is
// made in guarded memory, read straight from the field's string: no copy of a phrase is left
// behind in ordinary memory but the field's own strings.
TSecretBytes Utf8(const QString& text) { return Utf8OfUtf16(Utf16(text)); }

bool Fits(const QString& phrase) { return PhraseFits(TTypedPhrase(Utf8(phrase).View())); }

// The number of characters in well-formed UTF-8: its bytes that begin one.
std::size_t CharacterCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(
      utf8.begin(), utf8.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

QString Capitals(const QString& text) {
  TSecretChars chars = CharactersOfUtf16(Utf16(text));
  for (std::size_t i = 0; i < chars.Size(); ++i) chars[i] = PhraseCapital(chars[i]);
  return QString::fromUcs4(chars.Data(), static_cast<qsizetype>(chars.Size()));
}

// The UTF-16 lengths of the common start and the common end of `before` and `after`,
// never splitting a surrogate pair and never overlapping. The end stops at `cursor`, where
// an insertion ends, so that typing a letter next to the same letter is placed right.
std::pair<qsizetype, qsizetype> CommonEnds(const QString& before, const QString& after, qsizetype cursor) {
  const qsizetype shorter = std::min(before.size(), after.size());
  const qsizetype endLimit = std::min(shorter, after.size() - std::clamp<qsizetype>(cursor, 0, after.size()));
  qsizetype end = 0;
  while (end < endLimit && before[before.size() - 1 - end] == after[after.size() - 1 - end]) ++end;
  if (end > 0 && end < after.size() && after[after.size() - end].isLowSurrogate()) --end;
  qsizetype start = 0;
  while (start < shorter - end && before[start] == after[start]) ++start;
  if (start > 0 && start < after.size() && after[start].isLowSurrogate()) --start;
  return {start, end};
}

// Judges every change of the phrase field, typed, pasted, dropped or set.
class TPhraseValidator : public QValidator {
 public:
  explicit TPhraseValidator(TPhraseEdit& edit) : QValidator(&edit), fEdit(edit) {}

  State validate(QString& input, int& pos) const override {
    bool refused = false;
    input = FitPhraseEdit(fEdit.AcceptedText(), input, pos, refused);
    // Said once the edit is over: a message box must not open inside the field's own change.
    if (refused) QMetaObject::invokeMethod(&fEdit, &TPhraseEdit::RefusedCharacter, Qt::QueuedConnection);
    return Acceptable;
  }

 private:
  TPhraseEdit& fEdit;
};

}  // namespace

QString FitPhraseEdit(const QString& before, const QString& after, int& cursor, bool& refused) {
  refused = false;
  if (after == before) return after;
  const auto [startLength, endLength] = CommonEnds(before, after, cursor);
  const QString start = Capitals(after.left(startLength));
  const QString end = Capitals(after.right(endLength));
  const QString piece = after.mid(startLength, after.size() - startLength - endLength);
  // No part of an insertion that holds a character no phrase may hold is kept: cutting it there
  // would leave a phrase the user did not mean without a word.
  const TSecretBytes pieceUtf8 = Utf8(piece);
  const TTypedPhrase typed(pieceUtf8.View());
  if (PhraseHoldsRefusedCharacter(typed)) {
    refused = true;
    cursor = static_cast<int>(std::min(startLength, before.size()));
    return before;
  }
  // A piece that does not fit alone cannot fit between others, so the cut starts there: the
  // characters it keeps are the piece's first, each inserted as its capital. They take at most
  // two UTF-16 units each.
  const std::size_t fitting = CharacterCount(TruncatePhraseToFit(typed).View());
  const TSecretChars pieceChars = CharactersOfUtf16(Utf16(piece).substr(0, 2 * fitting));
  QString kept;
  for (std::size_t i = 0; i < fitting; ++i) {
    const char32_t ch = PhraseCapital(pieceChars[i]);
    const QString next = kept + QString::fromUcs4(&ch, 1);
    if (!Fits(start + next + end)) break;
    kept = next;
  }
  cursor = static_cast<int>(start.size() + kept.size());
  return start + kept + end;
}

TPhraseEdit::TPhraseEdit(QWidget* parent) : QLineEdit(parent) {
  setEchoMode(QLineEdit::Password);
  setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
  setValidator(new TPhraseValidator(*this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { fAccepted = text; });
}

TPhraseDialog::TPhraseDialog(TUserExchange& exchange, QWidget* owner, const QString& helpFile)
    : QDialog(owner, kPhraseDialogFlags), fExchange(exchange), fHelpFile(helpFile) {
  setObjectName(QStringLiteral("frm_PWord"));
  setWindowTitle(QStringLiteral("Password Protection"));
  setWindowModality(Qt::WindowModal);
  setFixedSize(300, 118);

  // The design's 8-point dialog font: 11 pixels high, bold; the prompt is regular.
  QFont dialogFont = font();
  dialogFont.setPixelSize(11);
  dialogFont.setBold(true);
  setFont(dialogFont);
  QFont promptFont = dialogFont;
  promptFont.setBold(false);

  lab_PWord = new QLabel(this);
  lab_PWord->setObjectName(QStringLiteral("lab_PWord"));
  lab_PWord->setFont(promptFont);
  lab_PWord->setTextFormat(Qt::PlainText);
  lab_PWord->move(24, 24);

  txt_PWord = new TPhraseEdit(this);
  txt_PWord->setObjectName(QStringLiteral("txt_PWord"));
  txt_PWord->setGeometry(24, 40, 249, 20);
  // The field is named by the prompt, whatever the caller sets there.
  lab_PWord->setBuddy(txt_PWord);

  cmd_OK = new QPushButton(QStringLiteral("OK"), this);
  cmd_OK->setObjectName(QStringLiteral("cmd_OK"));
  cmd_OK->setGeometry(222, 84, 70, 27);
  cmd_OK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  cmd_OK->setDefault(true);

  cmd_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmd_Cancel->setObjectName(QStringLiteral("cmd_Cancel"));
  cmd_Cancel->setGeometry(146, 84, 70, 27);
  cmd_Cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::Panel);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(8, 8, 284, 65);
  Bevel1->lower();
  SetAccessibleRole(Bevel1, QAccessible::Grouping);  // drawn only; not a window frame

  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  HelpBtn->setGeometry(8, 84, 70, 27);
  HelpBtn->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));

  // From the field over the buttons as they stand, left to right.
  setTabOrder(txt_PWord, HelpBtn);
  setTabOrder(HelpBtn, cmd_Cancel);
  setTabOrder(cmd_Cancel, cmd_OK);

  connect(cmd_OK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(cmd_Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(HelpBtn, &QPushButton::clicked, this, &TPhraseDialog::HelpBtnClick);
  connect(txt_PWord, &TPhraseEdit::RefusedCharacter, this, &TPhraseDialog::ShowRefusedCharacter);
}

void TPhraseDialog::ShowRefusedCharacter() { Refuse(fExchange, Text(msg::kPhraseRefusedCharacter)); }

TPhrase TPhraseDialog::Phrase() const { return TPhrase(Utf16(txt_PWord->text())); }

QString TPhraseDialog::HelpTopicForPrompt(const QString& prompt) {
  if (prompt.contains(QStringLiteral("This text"), Qt::CaseSensitive))
    return QStringLiteral("Help_Password2");
  if (prompt.contains(QStringLiteral("Re-enter"), Qt::CaseSensitive)) return QStringLiteral("Help_Password3");
  return QStringLiteral("Help_Password1");
}

// Escape, and any other way of closing that is not OK, answers Cancel.
void TPhraseDialog::reject() { done(mrCancel); }

// Runs at every showing of the dialog, also of an instance shown before. Coming back from
// the help window does not show the dialog again, so what was typed stays.
void TPhraseDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  FitPrompt();
  CentreOnScreen();
  FormActivate();
}

// The label is sized to its prompt; a desktop font wider than the design's is made smaller
// until the prompt stays inside the frame.
void TPhraseDialog::FitPrompt() {
  QFont promptFont = font();
  promptFont.setBold(false);
  lab_PWord->setFont(promptFont);
  lab_PWord->adjustSize();
  const int right = Bevel1->geometry().right() - 4;
  while (lab_PWord->geometry().right() > right && promptFont.pixelSize() > 8) {
    promptFont.setPixelSize(promptFont.pixelSize() - 1);
    lab_PWord->setFont(promptFont);
    lab_PWord->adjustSize();
  }
}

void TPhraseDialog::FormActivate() {
  txt_PWord->clear();
  txt_PWord->setFocus(Qt::OtherFocusReason);
}

void TPhraseDialog::HelpBtnClick() {
  ShowHelpTopic(fExchange, parentWidget(), fHelpFile, HelpTopicForPrompt(lab_PWord->text()));
}

// The dialog itself (not its frame) is placed: a window manager's frame is known only once the
// window was first shown, so a place given for the frame lands one title bar lower at every
// later showing, while the dialog's own place is the same at every showing.
void TPhraseDialog::CentreOnScreen() {
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  setGeometry(QRect(area.center() - QPoint(width() / 2, height() / 2), size()));
}

}  // namespace shs::ui

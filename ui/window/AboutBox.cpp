/*
 * Builds the About box at the design's fixed coordinates, one absolutely placed label per caption,
 * and fills in the program's texts afterwards. The constructor creates every control with its
 * fixed caption. ShowProgramTexts then writes the version and notice lines, the build's word size,
 * the running Qt version and the two contact lines, which it first turns back from their
 * complemented bytes with ComplementText. On each show, showEvent places the two platform labels
 * for their current texts, centres the box on its screen and gives OKButton the focus.
 */
#include "ui/window/AboutBox.h"

#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QSvgRenderer>
#include <QSysInfo>
#include <QtGlobal>
#include <algorithm>

#include "shs/Version.h"
#include "ui/widgets/AccessibleRole.h"

// Resources of a static library must be registered by name, outside any namespace.
static void InitAboutResources() { Q_INIT_RESOURCE(about); }

namespace shs::ui {

namespace {

// The About box's contact lines, complemented (see ComplementText).
constexpr std::string_view kStoredMailAddress =
    "\x8c\x97\x8d\x90\x8a\x9b\x8c\x9c\x8d\x96\x8f\x8b\xbf\x9a\x87\x9e\x92\x8f\x93\x9a\xd1\x90\x8d\x98";
constexpr std::string_view kStoredWebAddress =
    "\x97\x8b\x8b\x8f\x8c\xc5\xd0\xd0\x88\x88\x88\xd1\x9a\x87\x9e\x92\x8f\x93\x9a"
    "\xd1\x90\x8d\x98\xd0\x8c\x97\x8d\x90\x8a\x9b\x8c\x9c\x8d\x96\x8f\x8b\xd0";

// SHS_VERSION and SHS_RELEASE_DATE must expand to string literals, because the compiler joins them
// with the surrounding pieces into one literal.
constexpr const char* kVersionLine = "Version " SHS_VERSION " - " SHS_RELEASE_DATE;
// What each way to encrypt gives, in one line of the box: Encrypt hides a text from casual
// eyes; Encrypt Strongly locks it with a phrase.
constexpr const char* kNoticeLine = "Encrypt hides; Encrypt Strongly locks.";
// The build's own word size: "64-bit" on a 64-bit build.
QString Platform() { return QString::number(QSysInfo::WordSize) + QStringLiteral("-bit"); }

// ComplementText maps each byte b to 255 - b, so applying it to the stored form gives back the
// original bytes. Each byte then becomes one Latin-1 character, so the result has exactly as many
// characters as the stored string has bytes.
QString PlainText(std::string_view stored) {
  const std::string text = ComplementText(stored);
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// These are fixed colours, not palette roles, so these captions keep the design's colours under
// any desktop theme. Only Label1 takes its colour from the palette.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kPurple(128, 0, 128);

// "MS Sans Serif" and "Small Fonts" of the design are shown with the desktop's general font.
QFont GeneralFont(int pixels, bool bold = false) {
  // The family follows the desktop, but the size is set in pixels so the text fits the labels'
  // fixed pixel geometry.
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QFont TitleFont() {
  QFont font(QStringLiteral("Times New Roman"));
  // The Serif hint lets font matching fall back to another serif family wherever the named family
  // is missing.
  font.setStyleHint(QFont::Serif);
  font.setPixelSize(29);
  font.setBold(true);
  font.setItalic(true);
  return font;
}

void SetTextColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

// Captions are plain text, so a '<' or '&' in a filled-in string is shown as it is rather than
// read as markup.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const QFont& font,
                  const QColor& colour, Qt::Alignment alignment = Qt::AlignHCenter | Qt::AlignTop) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(geometry);
  label->setFont(font);
  label->setAlignment(alignment);
  label->setTextFormat(Qt::PlainText);
  SetTextColour(label, colour);
  return label;
}

// The resource must be registered before its path is read. The pixmap is cleared to transparent
// first, because a QPixmap's pixels are undefined until painted. render then draws the SVG over
// the painter's whole area, which is the whole pixmap.
QPixmap AboutPicture(const QSize& size) {
  InitAboutResources();
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QSvgRenderer renderer(QStringLiteral(":/about/About.svg"));
  QPainter painter(&picture);
  renderer.render(&painter);
  return picture;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frm_About"));
  setWindowTitle(QStringLiteral("About"));
  setFixedSize(474, 227);
  QFont formFont(QStringLiteral("Arial"));
  formFont.setStyleHint(QFont::SansSerif);
  formFont.setPixelSize(13);
  setFont(formFont);

  // Created in drawing order: Label2 first, so that Label1 is drawn over it.
  const QColor windowText = palette().color(QPalette::WindowText);
  Label2 = MakeLabel(this, "Label2", QRect(253, 9, 210, 33), TitleFont(), kWhite);
  Label2->setText(QStringLiteral("Shroudscript"));
  // Label1 uses the window-text colour read from the palette above, so the visible title follows
  // the theme while its copy underneath stays white.
  Label1 = MakeLabel(this, "Label1", QRect(252, 8, 210, 33), TitleFont(), windowText);
  Label1->setText(QStringLiteral("Shroudscript"));
  Label3 = MakeLabel(this, "Label3", QRect(248, 48, 217, 17), GeneralFont(11), kBlack);
  Label4 = MakeLabel(this, "Label4", QRect(248, 64, 217, 17), GeneralFont(11), kBlack);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(248, 93, 217, 2);
  SetAccessibleRole(Bevel1, QAccessible::Separator);

  Label5 = MakeLabel(this, "Label5", QRect(248, 112, 217, 17), GeneralFont(11), kBlack);
  Label5->setText(QStringLiteral("By the Shroudscript developers"));
  Label6 = MakeLabel(this, "Label6", QRect(248, 128, 217, 17), GeneralFont(11), kBlack);
  Label6->setText(QStringLiteral("Running on Qt "));
  Label7 = MakeLabel(this, "Label7", QRect(248, 152, 217, 17), GeneralFont(11), kPurple);
  Label12 = MakeLabel(this, "Label12", QRect(248, 168, 217, 17), GeneralFont(9), kPurple);

  // These geometries only fix the labels' starting places: adjustSize fits each label to its text,
  // and PlacePlatformLabels places the pair again on every show.
  Label10 = MakeLabel(this, "Label10", QRect(344, 200, 79, 13), GeneralFont(11), kBlack,
                      Qt::AlignLeft | Qt::AlignTop);
  Label10->setText(QStringLiteral("Version Platform:"));
  Label10->adjustSize();
  Label11 = MakeLabel(this, "Label11", QRect(430, 200, 33, 13), GeneralFont(11, true), kBlack,
                      Qt::AlignLeft | Qt::AlignTop);
  Label11->setText(QStringLiteral("00-bit"));
  Label11->adjustSize();

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  OKButton->setGeometry(191, 194, 90, 27);
  OKButton->setFont(GeneralFont(11));
  OKButton->setDefault(true);
  OKButton->setAutoDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Sunken);
  Panel1->setLineWidth(1);
  // Image1 sits at (1, 1) with size 225 by 175, that is 227 - 2 and 177 - 2, so the picture fills
  // the panel exactly inside its one-pixel frame.
  Panel1->setGeometry(8, 8, 227, 177);
  SetAccessibleRole(Panel1, QAccessible::Grouping);
  Image1 = new QLabel(Panel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(1, 1, 225, 175);
  Image1->setPixmap(AboutPicture(Image1->size()));

  OKButton->setFocus(Qt::OtherFocusReason);
}

// Worked example: suppose Label10 is 86 wide, so its right() is 344 + 86 - 1 = 429. Then 429 + 1 +
// 4 = 434, which is more than 430, so Label11 goes to 434. If Label11 is 40 wide, its right() + 1
// is 474, which passes 474 - 8 = 466 by 8. Both labels then move 8 pixels left, to 336 and 426.
void TAboutBox::PlacePlatformLabels() {
  // Both labels size themselves to their text. The design's places hold for the design's
  // narrow font; a wider desktop font moves the pair left so neither overlaps nor leaves the box.
  constexpr int kGap = 4;
  constexpr int kRightMargin = 8;
  Label10->adjustSize();
  Label11->adjustSize();
  Label10->move(344, 200);
  Label11->move(std::max(430, Label10->geometry().right() + 1 + kGap), 200);
  const int excess = Label11->geometry().right() + 1 - (width() - kRightMargin);
  if (excess > 0) {
    Label10->move(Label10->x() - excess, 200);
    Label11->move(Label11->x() - excess, 200);
  }
}

void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  PlacePlatformLabels();
  // frameGeometry includes the title bar and borders, so the whole window is centred. The
  // available geometry leaves out taskbars and docks.
  if (const QScreen* screen = this->screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  // The focus is set again after showing, so that OKButton answers Enter whichever control showing
  // would otherwise focus.
  OKButton->setFocus(Qt::OtherFocusReason);
}

// Each byte is read as unsigned char before subtracting, so bytes above 127 map within 0 to 255.
// The map undoes itself, so one function both stores and recovers a string. The result always has
// the input's length.
std::string ComplementText(std::string_view text) {
  std::string result(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    result[i] = static_cast<char>(255 - static_cast<unsigned char>(text[i]));
  return result;
}

void TAboutBox::ShowProgramTexts() {
  Label3->setText(QString::fromLatin1(kVersionLine));
  Label4->setText(QString::fromLatin1(kNoticeLine));
  Label11->setText(Platform());
  Label11->adjustSize();
  // The text is appended to the constructor's caption "Running on Qt ". qVersion gives the version
  // of the Qt library loaded at run time.
  Label6->setText(Label6->text() + QString::fromLatin1(qVersion()));
  Label7->setText(PlainText(kStoredMailAddress));
  // Each tooltip repeats its label's text after a spoken-style prefix.
  Label7->setToolTip(QStringLiteral("e-mail: ") + Label7->text());
  Label12->setText(PlainText(kStoredWebAddress));
  Label12->setToolTip(QStringLiteral("world-wide-web: ") + Label12->text());
}

}  // namespace shs::ui

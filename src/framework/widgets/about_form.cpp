/*
 * Builds the window in two stages. The constructor creates the widgets at fixed coordinates, a 600
 * by 311 picture above a 152 pixel panel, and leaves the labels and the memo empty. FormCreate
 * then sets their texts, sizes the labels to them and places them from the picture's bottom edge
 * up. Because the resource strings are read there, it has to run after the translation is loaded
 * for translated texts to appear.
 */
#include "framework/widgets/about_form.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "framework/translation/translation.h"
#include "framework/widgets/help_key.h"

namespace {

const ResourceString SProductLine{"about_form.SProductLine", "Morvane, Zelk Software"};
// A translation must keep both "%s", or BuildTable puts this text back.
const ResourceString SVersionLine{"about_form.SVersionLine", "version %s %s"};
const ResourceString SDisplayDpi{"about_form.SDisplayDpi", "Display dpi: %d"};
const ResourceString SCredits{"about_form.SCredits",
                              "Cephalometric and morphometric analysis of radiographs, "
                              "surface meshes and CT volumes.\r\n"
                              "Built with Qt, zlib and the Independent JPEG Group's library."};
const ResourceString SThanks{"about_form.SThanks", "Thank you for using Morvane."};
const ResourceString SContact{"about_form.SContact",
                              "Zelk Software\r\nsupport@zelk-software.example"};

QString Q(const ResourceString& text)
{
  return QString::fromStdString(text.str());
}

QLabel* BoldLabel(QWidget* parent, const char* name)
{
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  // The labels lie on the picture, which has to show through around the letters.
  label->setAttribute(Qt::WA_TranslucentBackground);
  return label;
}

}  // namespace

TAboutForm::TAboutForm(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(QStringLiteral("About Morvane"));
  setFixedSize(600, 463);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);

  ProgramIcon = new QLabel(this);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  ProgramIcon->setGeometry(0, 0, 600, 311);
  ProgramIcon->setAlignment(Qt::AlignCenter);
  ProgramIcon->setScaledContents(true);
  // Created after ProgramIcon, so Qt stacks the labels above the picture.
  Label2 = BoldLabel(this, "Label2");
  Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label3 = BoldLabel(this, "Label3");

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 311, 600, 463 - 311);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setAutoFillBackground(true);
  Memo1 = new QPlainTextEdit(Panel1);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Coordinates are relative to Panel1: the memo ends at 113, and the button runs from 119 to 144
  // of the panel's 152 pixels.
  Memo1->setGeometry(8, 8, 584, 105);
  OKBut = new QPushButton(QStringLiteral("OK"), Panel1);
  OKBut->setObjectName(QStringLiteral("OKBut"));
  OKBut->setGeometry(262, 119, 75, 25);
  OKBut->setDefault(true);
  connect(OKBut, &QPushButton::clicked, this, &QDialog::accept);
  AddHelpKey(this, HelpContext);
}

QString TAboutForm::VersionLine()
{
  // Followed by a blank and the product version, which is empty here: executables on
  // this platform carry no version resource.
  return QString::fromStdString(Format(SVersionLine.str(), {GetModuleVersionText(""), "64bit"}) +
                                " ");
}

void TAboutForm::FormCreate()
{
  TBaseForm::FormCreate();
  const QRect P = ProgramIcon->geometry();
  // QRect::right() and bottom() would give 599 and 310 here, one less than the edges wanted.
  const int pictureRight = P.left() + P.width(), pictureBottom = P.top() + P.height();

  Label3->setText(Q(SProductLine));
  // The height fits the text only after adjustSize, and the position is derived from it. A height
  // of 15 gives x = 7 and y = 311 - 15 - 5 = 291.
  Label3->adjustSize();
  const int h3 = Label3->height();
  Label3->move(P.left() + h3 / 2, pictureBottom - h3 - h3 / 3);

  const QString version = VersionLine();
  Label2->setText(version);
  Label2->adjustSize();
  const int h = Label2->height();
  // Two line steps up from the bottom, one above the product line: with h = 15, y is 311 - 2 * 20
  // = 271, so the label ends 5 pixels above a Label3 of the same height.
  Label2->move(pictureRight - Label2->width() - h / 2, pictureBottom - 2 * (h + h / 3));

  QPalette panelColour = Panel1->palette();
  panelColour.setColor(QPalette::Window, QColor(240, 250, 250));
  Panel1->setPalette(panelColour);
  setFixedSize(width(), P.height() + Panel1->height());
  OKBut->move((Panel1->width() - OKBut->width()) / 2, OKBut->y());

  const QStringList lines = {
      QStringLiteral("Morvane ") + version,
      Q(SCredits),
      QString(),
      QString::fromStdString(Format(SDisplayDpi.str(), {PixelsPerInch})),
      QString(),
      Q(SThanks),
      Q(SContact),
  };
  Memo1->setPlainText(lines.join(QStringLiteral("\r\n")));
}

void TAboutForm::showEvent(QShowEvent* event)
{
  TBaseForm::showEvent(event);
  // Spontaneous show events come from the window system, such as a restore after minimising, and
  // do not move a window the user has placed.
  if (!event->spontaneous()) CenterInOwner();
}

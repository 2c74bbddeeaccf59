/*
 * Builds the splash window and lays it out in its constructor, before it is first shown. FormShow
 * is an ordinary method that the constructor calls last: it derives all sizes from the picture,
 * the notice text and the fonts, so the children must exist by then. Afterwards DisplayText
 * advances the bar during start-up and SetallLoaded(true) fills it. Both go through gauge_, which
 * wraps ProgressBar1.
 */
#include "app/shell/splash_form.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "framework/program/progress_bar_step.h"
#include "framework/program/version.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/form_translation.h"

TSplashForm* SplashForm = nullptr;

namespace {

const ResourceString SNotice{"splash_form.SNotice",
                             "For Professional Use Only.\r\nPlease read instructions for safe use "
                             "in the User's Manual.\r\nPress F1 anytime for Help."};
const ResourceString SVersion{"splash_form.SVersion", "version %s %s"};
const ResourceString SProduct{"splash_form.SProduct", "Morvane, Zelk Software"};

// The end of the bar's range; SetallLoaded(true) goes there however many steps were made before.
constexpr int ProgressMax = 118;
constexpr int Margin = 4;

// The product picture: drawn, as the program ships no picture files.
QPixmap ProductPicture()
{
  QPixmap picture(480, 270);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, 0, picture.height());
  gradient.setColorAt(0.0, QColor(236, 242, 250));
  gradient.setColorAt(1.0, QColor(160, 186, 220));
  painter.fillRect(picture.rect(), gradient);
  QFont font = painter.font();
  font.setPointSize(36);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(30, 50, 90));
  // Cutting 60 pixels off the bottom centres the name at a height of 105 instead of 135, clear of
  // the version and product lines along the lower edge.
  painter.drawText(picture.rect().adjusted(0, 0, 0, -60), Qt::AlignCenter,
                   QStringLiteral("Morvane"));
  return picture;
}

QString FromText(const std::string& text)
{
  // The English notice becomes three lines, which FormShow counts to size the memo.
  QString q = QString::fromStdString(text);
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return q;
}

}  // namespace

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
  setObjectName(QStringLiteral("SplashForm"));
  setFont(QApplication::font("QMenu"));
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(2);
  Image1 = new QLabel(Panel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(ProductPicture());
  Image1->setScaledContents(true);
  // The label takes the picture's 480 by 270 pixels, and FormShow derives the window's width from
  // it.
  Image1->resize(Image1->pixmap().size());
  // Both labels are made after Image1 under the same parent, so they stack above the picture.
  Label1 = new QLabel(Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(Panel1);
  Label2->setObjectName(QStringLiteral("Label2"));
  ProgressBar1 = new QProgressBar(Panel1);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  Panel2 = new QFrame(Panel1);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFrameStyle(QFrame::Box | QFrame::Plain);
  Panel2->setAutoFillBackground(true);
  QPalette white = Panel2->palette();
  white.setColor(QPalette::Window, Qt::white);
  Panel2->setPalette(white);
  Memo1 = new QPlainTextEdit(Panel2);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setFrameStyle(QFrame::NoFrame);
  Memo1->setFocusPolicy(Qt::NoFocus);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  OKBut = new QPushButton(QStringLiteral("OK"), Panel2);
  OKBut->setObjectName(QStringLiteral("OKBut"));
  OKBut->hide();
  gauge_ = new TProgressBarGauge(ProgressBar1);
  ProgressBar1->setMaximum(ProgressMax);
  TranslateForm(this);
  FormShow();
}

TSplashForm::~TSplashForm()
{
  // The gauge is no child widget, so Qt does not free it. It goes here, while ProgressBar1 still
  // exists: the children are deleted later, by the base class.
  delete gauge_;
}

QString TSplashForm::VersionText()
{
  // The closing blank is added outside the resource text, so a translation cannot drop it.
  return QString::fromStdString(Format(SVersion.str(), {ProgramFileVersion(), "64bit"}) + " ");
}

void TSplashForm::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  // The window already has its final size here. On a 1920 by 1080 area starting at 0, a 484 pixel
  // wide window goes to x = 959 - 241 = 718.
  if (QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::FormShow()
{
  SetallLoaded(false);
  ProgressBar1->setMaximum(ProgressMax);
  ProgressBar1->setValue(0);
  const int b = Panel1->frameWidth();
  Image1->move(b, b);
  const int width = Image1->width() + 2 * b;
  const int p2 = Panel2->frameWidth();
  Memo1->setPlainText(FromText(SNotice.str()));
  const int memoWidth = width - 2 * p2 - 2 * b - OKBut->width() - 2 * Margin;
  // Counts paragraphs, so the text has to be set first, and a wrapped line adds no height.
  const int lines = Memo1->document()->blockCount();
  const int memoHeight =
      lines * Memo1->fontMetrics().height() + 2 * int(Memo1->document()->documentMargin());
  Memo1->resize(memoWidth, memoHeight);
  Panel2->resize(width - 2 * b, memoHeight + 2 * p2);
  // Then the notice fills its panel.
  Memo1->setGeometry(Panel2->contentsRect());
  const int barHeight = ProgressBar1->sizeHint().height();
  // Picture, notice and bar are stacked in this order inside the frame, whose width counts at the
  // top and the bottom.
  const int clientHeight = Image1->height() + barHeight + Panel2->height() + 2 * b;
  resize(width, clientHeight);
  Panel1->setGeometry(0, 0, width, clientHeight);
  Panel2->move(b, b + Image1->height());
  ProgressBar1->setGeometry(b, Panel2->y() + Panel2->height(), width - 2 * b, barHeight);

  QFont labelFont = font();
  labelFont.setPointSize(9);
  labelFont.setBold(true);
  QPalette black = Label1->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  for (QLabel* label : {Label1, Label2}) {
    label->setFont(labelFont);
    label->setPalette(black);
    label->setAttribute(Qt::WA_TranslucentBackground);
  }
  Label1->setText(VersionText());
  Label1->adjustSize();
  // Both labels share this top, 3 pixels above the picture's lower edge. The version line is
  // right-aligned, so its width must be settled by adjustSize before the move.
  const int top = Image1->y() + Image1->height() - Label1->height() - 3;
  Label1->move(width - b - Margin - Label1->width(), top);
  Label2->setText(QString::fromStdString(SProduct.str()));
  Label2->adjustSize();
  Label2->move(b + Margin, top);
}

void TSplashForm::DisplayText()
{
  // Start-up work between two calls handles no events, so the window repaints here; handlers of
  // other waiting events run here too.
  ProgressBarStep(gauge_, ProgressBar1->value() + 1);
  QApplication::processEvents();
}

void TSplashForm::SetallLoaded(bool value)
{
  FAllLoaded = value;
  // False only clears the flag; FormShow empties the bar itself.
  if (value) ProgressBarStep(gauge_, ProgressBar1->maximum());
}

QPixmap TSplashForm::Picture() const
{
  return Image1->pixmap();
}

/*
 * Builds the tablet settings dialog, fills it from a tablet and writes the values back once they
 * have passed the checks. Both OK and the Test button go through Take, which assembles and checks
 * a separate candidate before it changes its target. A test runs on a second tablet held in test_,
 * which the one-shot style polling of Timer1 reads until a read fails, the button is pressed again
 * or the dialog closes. TDigitizer::Properties, at the end, creates the dialog and runs it modally
 * through Edit.
 */
#include "ui/tablet/digitizer_properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include <sys/stat.h>

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "framework/widgets/task_message.h"
#include "ui/tablet/digitizer.h"

namespace {

constexpr int HelpContext = 229;

// Uses the same locale settings as ReadUserNumber, so the decimal separator put into a field is
// the one expected when it is read back.
QString UserNumber(double value)
{
  return Q(FormatFloat("0.0", value, DefaultLocaleFormatSettings()));
}

bool ReadUserNumber(const QLineEdit* edit, double& value)
{
  return TryStrToFloat(edit->text().trimmed().toStdString(), value, DefaultLocaleFormatSettings());
}

// stat follows links, so a link under /dev that leads to a character device counts as one.
bool IsCharacterDevice(const std::string& path)
{
  struct stat info {};
  return path.rfind("/dev/", 0) == 0 && stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// A text that is not in the list gives index -1, which leaves the box without a selection. Take
// refuses that for the baud rate and the port when the serial settings are in use.
void SelectText(QComboBox* combo, const QString& text)
{
  combo->setCurrentIndex(combo->findText(text));
}

}  // namespace

TDigitizerProperties::TDigitizerProperties(QWidget* owner) : TBaseForm(owner)
{
  setObjectName(QStringLiteral("DigitizerProperties"));
  setWindowTitle(QStringLiteral("Properties"));
  auto* layout = new QVBoxLayout(this);

  PropPanel = Named(new QWidget(this), "PropPanel");
  auto* form = new QFormLayout(PropPanel);
  // The buddy makes the letter marked with & in the caption move the focus to the control beside
  // it.
  auto addRow = [form](const char* caption, QWidget* control) {
    auto* label = new QLabel(QString::fromUtf8(caption));
    label->setBuddy(control);
    form->addRow(label, control);
  };
  CBBaud = Named(new QComboBox(PropPanel), "CBBaud");
  for (int baud :
       {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 128000, 256000})
    CBBaud->addItem(QString::number(baud));
  CBData = Named(new QComboBox(PropPanel), "CBData");
  // Item index plus 5 is the number of data bits; Fill and Take both convert by that offset, so
  // the list must stay contiguous from 5.
  for (int bits = 5; bits <= 8; ++bits) CBData->addItem(QString::number(bits));
  CBParity = Named(new QComboBox(PropPanel), "CBParity");
  // The item index itself is stored as the parity code, 0 to 4, and TSerialPort::Configure reads
  // the codes in this order.
  CBParity->addItems({"None", "Odd", "Even", "Mark", "Space"});
  CBStopBits = Named(new QComboBox(PropPanel), "CBStopBits");
  // The index 0, 1 or 2 is what gets stored, not the text, whose decimal separator depends on the
  // locale.
  for (double bits : {1.0, 1.5, 2.0})
    CBStopBits->addItem(Q(Format("%.1f", {bits}, DefaultLocaleFormatSettings())));
  CBPort = Named(new QComboBox(PropPanel), "CBPort");
  EditCtrlString = Named(new QLineEdit(PropPanel), "EditCtrlString");
  MemoInitStr = Named(new QPlainTextEdit(PropPanel), "MemoInitStr");
  MemoInitStr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  EditResolution = Named(new QLineEdit(PropPanel), "EditResolution");
  EditYOrig = Named(new QLineEdit(PropPanel), "EditYOrig");
  addRow("&Baud Rate:", CBBaud);
  addRow("&Data Bits:", CBData);
  addRow("P&arity:", CBParity);
  addRow("&Stop Bits:", CBStopBits);
  addRow("&Port:", CBPort);
  addRow("&Control String:", EditCtrlString);
  addRow("&Initialization\nCommands:", MemoInitStr);
  addRow("&Resolution:", EditResolution);
  addRow("&Y Origin:", EditYOrig);
  layout->addWidget(PropPanel);

  wintabCB = Named(new QCheckBox(QStringLiteral("&Use WinTAB Driver"), this), "wintabCB");
  layout->addWidget(wintabCB);
  PanelWinTab = Named(new QWidget(this), "PanelWinTab");
  auto* wintabLayout = new QVBoxLayout(PanelWinTab);
  wintabLayout->addWidget(new QLabel(QStringLiteral("WinTAB Driver Information:")));
  MemoWinTab = Named(new QPlainTextEdit(PanelWinTab), "MemoWinTab");
  MemoWinTab->setReadOnly(true);
  MemoWinTab->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoWinTab->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoWinTab->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  wintabLayout->addWidget(MemoWinTab);
  layout->addWidget(PanelWinTab);

  PanelTest = Named(new QWidget(this), "PanelTest");
  auto* testLayout = new QHBoxLayout(PanelTest);
  LblX = Named(new QLabel(PanelTest), "LblX");
  LblY = Named(new QLabel(PanelTest), "LblY");
  LblReceivedStr = Named(new QLabel(PanelTest), "LblReceivedStr");
  BitBtnTest = Named(new QPushButton(PanelTest), "BitBtnTest");
  testLayout->addWidget(LblX);
  testLayout->addWidget(LblY);
  testLayout->addWidget(LblReceivedStr, 1);
  testLayout->addWidget(BitBtnTest);
  layout->addWidget(PanelTest);

  auto* buttons = new QHBoxLayout;
  OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
  HelpBtn = Named(new QPushButton(QStringLiteral("&Help"), this), "HelpBtn");
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  layout->addLayout(buttons);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(10);

  // clicked comes from the user and not from setChecked, so Edit has to apply the rule itself
  // after Fill has set the box.
  connect(wintabCB, &QCheckBox::clicked, this, [this] { ApplyWinTabRule(); });
  connect(BitBtnTest, &QPushButton::clicked, this, [this] { BitBtnTestClick(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { MainServices().ShowHelpTopic(HelpContext); });
  AddHelpKey(this, HelpContext);
}

TDigitizerProperties::~TDigitizerProperties() = default;

bool TDigitizerProperties::Edit(TDigitizer& digitizer)
{
  setWindowTitle(QStringLiteral("Properties of %1").arg(Q(digitizer.Name)));
  messages_ = digitizer.MessageFunction();
  Fill(digitizer);
  ResetLabels();
  ApplyWinTabRule();
  RefreshWinTabMemo();
  // The handler holds a reference to the caller's tablet, so it is connected for this run alone
  // and removed after exec. If it stayed, a later Edit would also write to the earlier tablet,
  // which may no longer exist. When Take refuses, accept is not called and the dialog stays open
  // for correction.
  const auto ok = connect(OKBtn, &QPushButton::clicked, this, [this, &digitizer] {
    if (Take(digitizer)) accept();
  });
  const int result = exec();
  disconnect(ok);
  return result == QDialog::Accepted;
}

void TDigitizerProperties::Fill(const TDigitizer& digitizer)
{
  wintabCB->setChecked(digitizer.WinTABDriver);
  SelectText(CBBaud, Q(digitizer.Baud));
  CBPort->clear();
  CBPort->addItems({"COM1", "COM2", "COM3", "COM4"});
  // The ttyS ports are left out because the COM names already stand for them: COM1 opens
  // /dev/ttyS0.
  for (const std::string& port : SerialPortNames())
    if (port.find("ttyS") == std::string::npos) CBPort->addItem(Q(port));
  // A stored device that the list lacks is added if it exists now, so that it can be selected. A
  // stored port that is neither listed nor present leaves the box empty, and the user has to
  // choose one.
  if (CBPort->findText(Q(digitizer.Port)) < 0 && IsCharacterDevice(digitizer.Port))
    CBPort->addItem(Q(digitizer.Port));
  SelectText(CBPort, Q(digitizer.Port));
  // For example, 7 data bits select index 2; a value outside 5 to 8 selects nothing.
  CBData->setCurrentIndex(
      digitizer.DataBits >= 5 && digitizer.DataBits <= 8 ? digitizer.DataBits - 5 : -1);
  CBParity->setCurrentIndex(digitizer.Parity);
  CBStopBits->setCurrentIndex(digitizer.StopBits);
  EditCtrlString->setText(Q(digitizer.CtrlString));
  QStringList lines;
  for (const std::string& line : digitizer.InitString) lines << Q(line);
  MemoInitStr->setPlainText(lines.join('\n'));
  EditResolution->setText(UserNumber(digitizer.Resolution));
  EditYOrig->setText(UserNumber(digitizer.YOrigin));
}

// Changes the target only after every check has passed, so a refusal leaves it as it was. OK
// passes the edited tablet, StartTest a new one.
bool TDigitizerProperties::Take(TDigitizer& digitizer)
{
  auto refuse = [this](const QString& why) {
    ShowTaskMessage(this, why, {}, tdiError, tcbClose, tcbClose);
    return false;
  };
  const bool wintab = wintabCB->isChecked();
  // The serial choices matter only without the WinTAB setting; the two numbers below must parse in
  // either mode.
  if (!wintab &&
      (CBBaud->currentIndex() < 0 || CBData->currentIndex() < 0 || CBPort->currentIndex() < 0))
    return refuse(QStringLiteral("Choose a baud rate, the data bits and a port."));
  double resolution = 0, yOrigin = 0;
  if (!ReadUserNumber(EditResolution, resolution) || !ReadUserNumber(EditYOrig, yOrigin))
    return refuse(QStringLiteral("The resolution and the Y origin must be numbers."));
  TDigitizer candidate;
  candidate.WinTABDriver = wintab;
  candidate.Baud = CBBaud->currentText().toStdString();
  candidate.Port = CBPort->currentText().toStdString();
  // An empty data bits box would give 4 here, which can happen only with the WinTAB box checked,
  // as the test above refuses it otherwise.
  candidate.DataBits = uint8_t(CBData->currentIndex() + 5);
  // An empty parity or stop bits box has index -1, which would wrap to 255 in a uint8_t; it is
  // taken as 0, no parity or one stop bit.
  candidate.Parity = uint8_t(std::max(0, CBParity->currentIndex()));
  candidate.StopBits = uint8_t(std::max(0, CBStopBits->currentIndex()));
  candidate.CtrlString = EditCtrlString->text().toStdString();
  candidate.InitString.clear();
  // Empty lines are dropped, so two commands with a blank line between them are stored as two
  // entries.
  for (const QString& line : MemoInitStr->toPlainText().split('\n'))
    if (!line.isEmpty()) candidate.InitString.push_back(line.toStdString());
  candidate.Resolution = resolution;
  candidate.YOrigin = yOrigin;
  if (const std::string problem = candidate.SettingsProblem(); !problem.empty())
    return refuse(Q(problem));
  const std::string name = digitizer.Name;
  // The values travel as one settings string, the same form in which they are stored. The name is
  // saved before and put back after, so it survives whatever SetProperties does to it.
  digitizer.SetProperties(candidate.PropertiesAsInitStr());
  digitizer.Name = name;
  return true;
}

// Keeps exactly one of the two panels enabled. StartTest overrides this by disabling both, and
// StopTest calls here to restore it.
void TDigitizerProperties::ApplyWinTabRule()
{
  const bool wintab = wintabCB->isChecked();
  PanelWinTab->setEnabled(wintab);
  PropPanel->setEnabled(!wintab);
}

void TDigitizerProperties::ResetLabels()
{
  LblX->setText(QStringLiteral("X: %1").arg(0));
  LblY->setText(QStringLiteral("Y: %1").arg(0));
  LblReceivedStr->setText(QStringLiteral("Received: "));
  BitBtnTest->setText(QStringLiteral("Start &Test"));
}

void TDigitizerProperties::RefreshWinTabMemo()
{
  // A throwaway tablet that carries just the state of the check box answers the query, so the
  // edited tablet is not touched.
  TDigitizer probe;
  probe.WinTABDriver = wintabCB->isChecked();
  QStringList lines;
  for (const std::string& line : probe.WinTabProperties()) lines << Q(line);
  MemoWinTab->setPlainText(lines.join('\n'));
}

void TDigitizerProperties::BitBtnTestClick()
{
  if (test_)
    StopTest();
  else
    StartTest();
}

void TDigitizerProperties::StartTest()
{
  // The new tablet reports through the edited tablet's message function. It moves into test_ only
  // once it is open, so after a refusal or a failed Open the local pointer destroys it and the
  // dialog remains as it was.
  auto test = std::make_unique<TDigitizer>(messages_);
  if (!Take(*test) || !test->Open()) return;
  test_ = std::move(test);
  // The settings are locked during the test, so what is shown stays what the open tablet was
  // given.
  PropPanel->setEnabled(false);
  PanelWinTab->setEnabled(false);
  wintabCB->setEnabled(false);
  ResetLabels();
  BitBtnTest->setText(QStringLiteral("Stop &Test"));
  Timer1->start();
}

void TDigitizerProperties::StopTest()
{
  // Destroying the tablet ends the test, and Testing answers false from here on.
  test_.reset();
  Timer1->stop();
  wintabCB->setEnabled(true);
  ApplyWinTabRule();
  ResetLabels();
}

void TDigitizerProperties::Timer1Timer()
{
  // The timer is stopped during the read and started again only at the end. A bad record can bring
  // up a message box, whose event loop would otherwise let the timer fire and enter this method
  // again in the middle of Read.
  Timer1->stop();
  if (!test_) return;
  const int32_t result = test_->Read();
  if (result == 0) {
    // Rounds to the nearest whole number; in the default rounding mode halves go to the even
    // neighbour, so 2.5 shows as 2 and 3.5 as 4.
    LblX->setText(QStringLiteral("X: %1").arg(static_cast<int32_t>(std::nearbyint(test_->x))));
    LblY->setText(QStringLiteral("Y: %1").arg(static_cast<int32_t>(std::nearbyint(test_->y))));
    LblReceivedStr->setText(QStringLiteral("Received: %1").arg(Q(test_->ReceivedStr)));
  }
  // A result of 1, nothing complete yet, changes no label and just polls again; a negative result
  // ends the test.
  if (result < 0) {
    StopTest();
    return;
  }
  Timer1->start();
}

// QDialog brings accept, reject and closing the window through here. Ending the test first closes
// its tablet before exec returns, so the caller can open the same port, which is held exclusively
// while open.
void TDigitizerProperties::done(int result)
{
  if (test_) StopTest();
  TBaseForm::done(result);
}

// Each call makes a new dialog, so nothing carries over from an earlier edit or test. On false the
// settings are unchanged.
bool TDigitizer::Properties()
{
  TDigitizerProperties dialog;
  dialog.AfterConstruction();
  return dialog.Edit(*this);
}

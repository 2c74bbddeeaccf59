/*
 * Builds the controls for a soft body and serves as the host that soft bodies ask for their pull
 * force. The constructor installs the page in the shared SoftBodyHost and the destructor withdraws
 * it. The force is read from the sliders at each call, so moving one takes effect at the next
 * request without any signal. Read-outs travel the other way, through the showStatus callback.
 */
#include "app/panels/soft_body_page.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include "framework/widgets/control_helpers.h"
#include "softbody/soft_body.h"

TSoftBodyPage::TSoftBodyPage(TOpenPatients& state, TPropertyPageLinks& links,
                             const bool& pageUpdating, QWidget* parent)
    : TPropertyPage(state, links, pageUpdating, parent)
{
  setObjectName(QStringLiteral("TabSoftBd"));
  auto* form = new QFormLayout(this);
  RadAuxSoftBdNameEd = NameEdit("RadAuxSoftBdNameEd");
  RadAuxSoftBdColorP = ColourPanel("RadAuxSoftBdColorP");
  form->addRow(QStringLiteral("Name:"), NameAndColourRow(RadAuxSoftBdNameEd, RadAuxSoftBdColorP));
  TrackBar1 = Named(new QSlider(Qt::Horizontal, this), "TrackBar1");
  TrackBar1->setRange(0, 100);
  TrackBar1->setTickInterval(10);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  form->addRow(QStringLiteral("Pull Down:"), TrackBar1);
  TrackBar2 = Named(new QSlider(Qt::Horizontal, this), "TrackBar2");
  TrackBar2->setRange(0, 20);
  form->addRow(QStringLiteral("Pull Back:"), TrackBar2);
  SoftBdResetBut = Named(new QToolButton(this), "SoftBdResetBut");
  SoftBdRunBut = Named(new QToolButton(this), "SoftBdRunBut");
  SoftBdStopBut = Named(new QToolButton(this), "SoftBdStopBut");
  for (QToolButton* b : {SoftBdRunBut, SoftBdStopBut, SoftBdResetBut}) form->addRow(b);
  SoftBodyHost.Install(this);
}

TSoftBodyPage::~TSoftBodyPage()
{
  // Withdraws only its own registration, so a host installed later is not removed when this page
  // goes.
  if (SoftBodyHost.Installed() == this) SoftBodyHost.Install(nullptr);
}

QString TSoftBodyPage::Caption() const
{
  return QStringLiteral("Soft Body");
}

bool TSoftBodyPage::Shows(const TRadChild& record) const
{
  return dynamic_cast<const TSoftBody*>(&record) != nullptr;
}

void TSoftBodyPage::Fill(TRadChild& record)
{
  RadAuxSoftBdNameEd->setText(QString::fromStdString(record.name));
  ShowPanelColour(RadAuxSoftBdColorP, record.color());
}

vectord3 TSoftBodyPage::PullForce() const
{
  // Both sliders pull towards the negative side: TrackBar1 at 40 and TrackBar2 at 5 give (-5, 0,
  // -40).
  return {-double(TrackBar2->value()), 0.0, -double(TrackBar1->value())};
}

void TSoftBodyPage::ShowReadout(const std::string& text)
{
  // An unset callback drops the read-out; calling an empty std::function would throw.
  if (showStatus) showStatus(text);
}

#include "app/commands/save_prompt.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "app/commands/patient_close.h"
#include "app/commands/patient_save.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/tracing/radiograph.h"
#include "framework/widgets/icon_area_images.h"
#include "image/record/raw_image.h"
#include "platform/bitmap.h"
#include "platform/drawing_graphics.h"
#include "render/shapes2d/shape_canvas.h"
#include "framework/text/date_time.h"
#include "framework/widgets/control_helpers.h"
#include "math/text/age_format.h"

namespace {

// The pack-or-separate choice of the program's run.
TSaveDlgMode RememberedMode = sdmSeparate;

QLabel* BoldLabel(QWidget* parent, const char* name)
{
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}

QPushButton* PromptButton(QWidget* parent, const char* name, const QString& caption)
{
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

QListWidget* PromptList(QWidget* parent, const char* name)
{
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  return list;
}

QLabel* IconLabel(QWidget* parent, const char* name)
{
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setFixedSize(TreeImage::Side, TreeImage::Side);
  return label;
}

// A path shortened inside with an ellipsis to fit the label, 16 pixels kept free.
void ShowPath(QLabel* label, const QString& path, int width)
{
  label->setToolTip(path);
  label->setText(width > 16 ? label->fontMetrics().elidedText(path, Qt::ElideMiddle, width - 16)
                            : path);
}

// The letter a linked object is listed with: image, volume, mesh, point cloud.
QString KindLetter(const TRadChild& record)
{
  if (record.IsImageRecord()) return "I";
  const std::string type = record.XMLTypeName();
  if (type.find("Volume") != std::string::npos) return "V";
  if (type.find("Cloud") != std::string::npos) return "C";
  return "M";
}

QListWidgetItem* ObjectItem(QListWidget* list, TRadChild& record)
{
  auto* item = new QListWidgetItem(Q(record.name), list);
  item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(&record)));
  item->setSizeHint(QSize(0, TreeImage::Side + 4));
  return item;
}

// The picture of a linked object: an image's thumbnail, else its kind's image of the icon
// area (the no-data one for an object without data).
void PaintObjectPicture(QPainter& painter, TRadChild& record, const QPoint& at)
{
  using namespace TreeImage;
  const bool valid = record.HasValidData();
  const QString kind = KindLetter(record);
  if (kind == "I") {
    auto* image = dynamic_cast<TRawImage*>(&record);
    const int w = image ? image->RI_bitmap.Width() : 0, h = image ? image->RI_bitmap.Height() : 0;
    if (!valid || w <= 0 || h <= 0) return PaintIconAreaImage(painter, ImageNoData, at);
    const int tw = w >= h ? Side : std::max(1, int(std::lround(double(Side) * w / h)));
    const int th = w >= h ? std::max(1, int(std::lround(double(Side) * h / w))) : Side;
    Bitmap thumbnail;
    image->DrawTextureOnCanvas(tw, th, &thumbnail);
    const QImage picture(reinterpret_cast<const uchar*>(thumbnail.Bits()), thumbnail.Width(),
                         thumbnail.Height(), QImage::Format_ARGB32);
    painter.drawImage(at + QPoint((Side - tw) / 2, (Side - th) / 2), picture);
    return;
  }
  const int32_t picture = kind == "V"   ? (valid ? Volume : VolumeNoData)
                          : kind == "C" ? (valid ? PointCloud : PointCloudNoData)
                                        : (valid ? Mesh : MeshNoData);
  PaintIconAreaImage(painter, picture, at);
}

// The items of the object lists: the object's picture, its name and, below, its file; a
// selected item on light blue when the object is modified, else on light grey; a modified
// object carries the warning picture at the right.
class TObjectItemDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override
  {
    auto* record = static_cast<TRadChild*>(index.data(Qt::UserRole).value<void*>());
    if (!record) return;
    const QRect r = option.rect;
    painter->save();
    QColor fill(Qt::white);
    if (option.state & QStyle::State_Selected)
      fill = record->Dirty ? QColor(198, 211, 239) : QColor(247, 247, 247);
    painter->fillRect(r, fill);
    PaintObjectPicture(*painter, *record, r.topLeft() + QPoint(2, 0));
    int right = r.right() - 4;
    if (record->Dirty) {
      const QIcon warning = option.widget ? option.widget->style()->standardIcon(QStyle::SP_MessageBoxWarning)
                                          : QIcon();
      const QRect mark(r.right() - 4 - 16, r.top() + (r.height() - 16) / 2, 16, 16);
      warning.paint(painter, mark);
      right = mark.left() - 4;
    }
    const int mid = r.top() + r.height() / 2;
    const QPalette& palette = option.palette;
    painter->setPen(palette.color(QPalette::WindowText));
    painter->drawText(QRect(QPoint(r.left() + 38, r.top()), QPoint(right, mid)),
                      Qt::AlignLeft | Qt::AlignBottom, Q(record->name));
    painter->setPen(palette.color(QPalette::PlaceholderText));
    painter->drawText(QRect(QPoint(r.left() + 38, mid), QPoint(right, r.bottom())),
                      Qt::AlignLeft | Qt::AlignTop, QFileInfo(Q(record->fileName)).fileName());
    painter->restore();
  }
};

void FillStrings(QListWidget* list, const std::vector<std::string>& lines)
{
  list->clear();
  for (const std::string& line : lines) list->addItem(Q(line));
}

}  // namespace

TDirtyAsk::TDirtyAsk(TPatientQuestions& ask, QWidget* owner) : TBaseForm(owner), ask(ask)
{
  setObjectName("DirtyAsk");
  setWindowTitle("Save");
  auto* layout = new QVBoxLayout(this);

  PanelPack = new QWidget(this);
  PanelPack->setObjectName("PanelPack");
  auto* pack = new QVBoxLayout(PanelPack);
  pack->addWidget(
      new QLabel("Save all objects to folder (delete any files already present):", PanelPack));
  SaveLbl1 = new QLabel(PanelPack);
  SaveLbl1->setObjectName("SaveLbl1");
  FileNameLbl1 = BoldLabel(PanelPack, "FileNameLbl1");
  ImageIcon2 = IconLabel(PanelPack, "ImageIcon2");
  TextLbl2 = new QLabel(PanelPack);
  TextLbl2->setObjectName("TextLbl2");
  FolderNameLbl = BoldLabel(PanelPack, "FolderNameLbl");
  SavePackageBut = PromptButton(PanelPack, "SavePackageBut", "Save Patient and Objects");
  auto* changeFile1 = PromptButton(PanelPack, "ChangeFileBut1", "Change File...");
  auto* changeFolder = PromptButton(PanelPack, "ChangeFolderBut", "Change Folder...");
  auto* toSeparate =
      PromptButton(PanelPack, "LinkSeparate", "Alternatively: Specify where and if each object is saved");
  toSeparate->setFlat(true);
  for (QWidget* w :
       std::initializer_list<QWidget*>{SaveLbl1, FileNameLbl1, ImageIcon2, TextLbl2, FolderNameLbl,
                                       SavePackageBut, changeFile1, changeFolder, toSeparate})
    pack->addWidget(w);

  PanelObjects = new QWidget(this);
  PanelObjects->setObjectName("PanelObjects");
  auto* objects = new QVBoxLayout(PanelObjects);
  objects->addWidget(new QLabel("Linked objects (saved in external files)", PanelObjects));
  ListBoxObjects = PromptList(PanelObjects, "ListBoxObjects");
  ListBoxObjects->setItemDelegate(new TObjectItemDelegate(ListBoxObjects));
  objects->addWidget(ListBoxObjects);
  objects->addWidget(new QLabel("Details:", PanelObjects));
  ChangesLB = PromptList(PanelObjects, "ChangesLB");
  objects->addWidget(ChangesLB);
  SaveObjectBut = PromptButton(PanelObjects, "SaveObjectBut", "Save &Object");
  objects->addWidget(SaveObjectBut);
  auto* warning = new QHBoxLayout;
  WarningImObj = IconLabel(PanelObjects, "WarningImObj");
  WarningImObj->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(TreeImage::Side));
  WarningLbl = new QLabel(
      "To ensure that links are valid, save objects first, then save the patient.", PanelObjects);
  WarningLbl->setObjectName("WarningLbl");
  WarningLbl->setWordWrap(true);
  warning->addWidget(WarningImObj);
  warning->addWidget(WarningLbl, 1);
  objects->addLayout(warning);

  PanelPatient = new QWidget(this);
  PanelPatient->setObjectName("PanelPatient");
  auto* patient = new QVBoxLayout(PanelPatient);
  PatientGB = BoldLabel(PanelPatient, "PatientGB");
  ImageIcon = IconLabel(PanelPatient, "ImageIcon");
  TextLbl = new QLabel(PanelPatient);
  TextLbl->setObjectName("TextLbl");
  SaveLbl2 = new QLabel(PanelPatient);
  SaveLbl2->setObjectName("SaveLbl2");
  FileNameLbl2 = BoldLabel(PanelPatient, "FileNameLbl2");
  PatChangesLB = PromptList(PanelPatient, "PatChangesLB");
  SaveTracingBut = PromptButton(PanelPatient, "SaveTracingBut", "&Save Patient");
  auto* changeFile2 = PromptButton(PanelPatient, "ChangeFileBut2", "Change File...");
  auto* toPack = PromptButton(PanelPatient, "LinkPack", "Alternatively: Save all objects in one folder");
  toPack->setFlat(true);
  for (QWidget* w :
       std::initializer_list<QWidget*>{PatientGB, ImageIcon, TextLbl, SaveLbl2, FileNameLbl2, PatChangesLB,
                                       SaveTracingBut, changeFile2, toPack})
    patient->addWidget(w);

  PanelSingleObj = new QWidget(this);
  PanelSingleObj->setObjectName("PanelSingleObj");
  auto* single = new QVBoxLayout(PanelSingleObj);
  ListBoxSingleObject = PromptList(PanelSingleObj, "ListBoxSingleObject");
  ListBoxSingleObject->setItemDelegate(new TObjectItemDelegate(ListBoxSingleObject));
  single->addWidget(ListBoxSingleObject);
  single->addWidget(new QLabel("Details:", PanelSingleObj));
  ChangesObjLB = PromptList(PanelSingleObj, "ChangesObjLB");
  single->addWidget(ChangesObjLB);
  SaveSingleObjectBut = PromptButton(PanelSingleObj, "SaveSingleObjectBut", "Save &Object");
  single->addWidget(SaveSingleObjectBut);

  PanelBottom = new QWidget(this);
  PanelBottom->setObjectName("PanelBottom");
  auto* bottom = new QHBoxLayout(PanelBottom);
  bottom->addStretch();
  CancelBtn = PromptButton(PanelBottom, "CancelBtn", "&Cancel");
  NoBut = PromptButton(PanelBottom, "NoBut", "&Don't Save");
  bottom->addWidget(CancelBtn);
  bottom->addWidget(NoBut);

  for (QWidget* w : {PanelPack, PanelObjects, PanelPatient, PanelSingleObj, PanelBottom})
    layout->addWidget(w);

  connect(SavePackageBut, &QPushButton::clicked, this, &TDirtyAsk::ActionSavePackageExecute);
  connect(SaveTracingBut, &QPushButton::clicked, this, &TDirtyAsk::ActionSavePatientExecute);
  connect(SaveObjectBut, &QPushButton::clicked, this, &TDirtyAsk::ActionSaveObjectExecute);
  connect(SaveSingleObjectBut, &QPushButton::clicked, this, &TDirtyAsk::ActionSaveObjectExecute);
  connect(NoBut, &QPushButton::clicked, this, &TDirtyAsk::ActionDontSaveExecute);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(changeFile1, &QPushButton::clicked, this, &TDirtyAsk::ActionChangeFileExecute);
  connect(changeFile2, &QPushButton::clicked, this, &TDirtyAsk::ActionChangeFileExecute);
  connect(changeFolder, &QPushButton::clicked, this, &TDirtyAsk::ActionChangeObjFolderExecute);
  connect(toSeparate, &QPushButton::clicked, this, [this] {
    FMode = sdmSeparate;
    FormShow();
  });
  connect(toPack, &QPushButton::clicked, this, [this] {
    FMode = sdmPack;
    FormShow();
  });
  connect(ListBoxObjects, &QListWidget::currentRowChanged, this, [this] { ShowSelectedChanges(); });

  chooseFile = [this](const QString& filter, const QString& defaultExt, const QString& start) {
    // "Caption (*.a;*.b)|*.a;*.b|..." pairs as Qt's "Caption (*.a *.b);;..." list.
    QStringList captions;
    const QStringList parts = filter.split('|');
    for (qsizetype i = 0; i < parts.size(); i += 2) captions << QString(parts[i]).replace(';', ' ');
    QFileDialog dialog(this, QString(), start, captions.join(";;"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultExt);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  chooseFolder = [this](const QString& start) {
    return QFileDialog::getExistingDirectory(this, "Select Folder", start);
  };
  SetMode(sdmSeparate, scmClose);
}

void TDirtyAsk::SetMode(TSaveDlgMode aMode, TCallMode aCallMode)
{
  if (aMode == sdmPackOrSeparate) {
    FMode = RememberedMode;
  } else {
    FMode = aMode;
    if (aMode == sdmPack || aMode == sdmSeparate) RememberedMode = aMode;
  }
  FCall = aCallMode;
}

void TDirtyAsk::showEvent(QShowEvent* event)
{
  FormShow();
  TBaseForm::showEvent(event);
}

QString TDirtyAsk::PatientSummary() const
{
  const std::string id = thePat->GetID();
  const std::string who = id.empty() ? thePat->GetName() : id + " - " + thePat->GetName();
  const TFormatSettings locale = DefaultLocaleFormatSettings();
  return Q(who + "\n" + DateToStr(thePat->DateOfBirth, locale) + "  " +
           FormatAge(Date(), thePat->DateOfBirth, AgeFormatMode));
}

void TDirtyAsk::FormShow()
{
  if (!thePat) return;
  PanelPack->setVisible(FMode == sdmPack);
  PanelObjects->setVisible(FMode == sdmSeparate);
  PanelPatient->setVisible(FMode == sdmSeparate || FMode == sdmPatient);
  PanelSingleObj->setVisible(FMode == sdmObject);
  // "Don't Save" is offered for one object only when closing it modified; a patient can
  // always be closed without saving, whatever an earlier showing for an object hid.
  NoBut->setVisible(FMode != sdmObject || !theChild || (FCall == scmClose && theChild->Dirty));
  ShowFileNames();
  FillObjects();
  TextLbl->setText(PatientSummary());
  TextLbl2->setText(TextLbl->text());
  if (thePat->isTemplate) {
    SaveTracingBut->setText("&Save Template");
    SavePackageBut->setText("Save Template and Objects");
    SaveLbl1->setText("Save template to:");
    PatientGB->setText("Template data, slices and links (saved in QXR/QXRX file)");
  } else {
    SaveTracingBut->setText("&Save Patient");
    SavePackageBut->setText("Save Patient and Objects");
    SaveLbl1->setText("Save patient to:");
    PatientGB->setText("Patient data, datasets, slices and links (saved in XML file)");
  }
  SaveLbl2->setText(SaveLbl1->text());
  ShowPatientIcons();
  FillStrings(PatChangesLB, thePat->DirtyStrings());
  CancelBtn->setVisible(!ForceCloseAll);
  if (!ForceCloseAll) CancelBtn->setFocus();
  adjustSize();
}

void TDirtyAsk::ShowFileNames()
{
  const int room = std::max(width(), sizeHint().width());
  ShowPath(FileNameLbl1, Q(thePat->FileName), room);
  ShowPath(FileNameLbl2, Q(thePat->FileName), room);
  ShowPath(FolderNameLbl, Q(thePat->GetObjectFolderName()), room);
}

// A template patient: the template's own icon with the template mark over it; another
// patient: the patient card of the patient's sex.
void TDirtyAsk::ShowPatientIcons()
{
  QPixmap icon(TreeImage::Side, TreeImage::Side);
  icon.fill(palette().color(QPalette::Window));
  QPainter painter(&icon);
  auto* shown = dynamic_cast<TRadiograph*>(thePat->CurrentRad);
  if (thePat->isTemplate && shown) {
    Bitmap picture(TreeImage::Side, TreeImage::Side, 0x00FFFFFFu);
    TGPGraphics graphics(picture);
    shown->DrawMainIcon(TShapeCanvas{&graphics, &picture, 1.0, {}}, 0, 0, TreeImage::Side,
                        TreeImage::Side);
    painter.drawImage(QPoint(0, 0),
                      QImage(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(),
                             picture.Height(), QImage::Format_ARGB32));
    PaintIconAreaImage(painter, TreeImage::TemplateOverlay, QPoint(0, 0));
  } else if (!thePat->isTemplate) {
    PaintIconAreaImage(painter, thePat->Sex ? TreeImage::PatientFemale : TreeImage::PatientMale,
                       QPoint(0, 0));
  }
  painter.end();
  ImageIcon->setPixmap(icon);
  ImageIcon2->setPixmap(icon);
}

void TDirtyAsk::FillObjects()
{
  if (FMode == sdmSeparate) {
    ListBoxObjects->clear();
    for (auto& child : thePat->Children)
      if (child->isExternal) ObjectItem(ListBoxObjects, *child);
    if (ListBoxObjects->count() > 0) ListBoxObjects->setCurrentRow(0);
    SaveObjectBut->setEnabled(ListBoxObjects->count() > 0);
    ShowSelectedChanges();
  } else if (FMode == sdmObject && theChild) {
    ListBoxSingleObject->clear();
    ObjectItem(ListBoxSingleObject, *theChild);
    ListBoxSingleObject->setCurrentRow(0);
    SaveSingleObjectBut->setEnabled(true);
    FillStrings(ChangesObjLB, theChild->DirtyStrings());
  }
  SaveTracingBut->setEnabled(true);
  WarningLbl->setVisible(thePat->GetChildExternalDirty());
  WarningImObj->setVisible(WarningLbl->isVisibleTo(PanelObjects));
}

TRadChild* TDirtyAsk::SelectedObject() const
{
  const QListWidget* list = FMode == sdmObject ? ListBoxSingleObject : ListBoxObjects;
  const QListWidgetItem* item = list->currentItem();
  return item ? static_cast<TRadChild*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

void TDirtyAsk::ShowSelectedChanges()
{
  ChangesLB->clear();
  ChangesObjLB->clear();
  if (TRadChild* record = SelectedObject()) {
    FillStrings(ChangesLB, record->DirtyStrings());
    FillStrings(ChangesObjLB, record->DirtyStrings());
  }
}

void TDirtyAsk::ActionSavePackageExecute()
{
  SavePatientComplete(ask, thePat, true, true, false, true);
  if (!thePat->GetDeepDirty())
    accept();
  else
    FormShow();
}

void TDirtyAsk::ActionSavePatientExecute()
{
  SavePatientComplete(ask, thePat, false, true, false, true);
  FillObjects();
  if (thePat->GetDeepDirty())
    FillStrings(PatChangesLB, thePat->DirtyStrings());
  else
    accept();
}

void TDirtyAsk::ActionSaveObjectExecute()
{
  TRadChild* record = SelectedObject();
  if (!record) return;
  if (saveLinkedObject) saveLinkedObject(*record);
  FormShow();
  const bool done = FMode == sdmObject ? !record->Dirty
                    : FMode == sdmPack ? false
                                       : !thePat->GetDeepDirty();
  if (done) accept();
}

void TDirtyAsk::ActionDontSaveExecute()
{
  accept();
}

void TDirtyAsk::ActionChangeFileExecute()
{
  const QFileInfo current(Q(thePat->FileName));
  const QString chosen =
      thePat->isTemplate
          ? chooseFile(
                "All Morvane Templates (*.qxrx;*.qxr)|*.qxrx;*.qxr|Morvane Templates "
                "(*.qxrx)|*.qxrx|Morvane 3-4.0 Templates (*.qxr)|*.qxr",
                "qxrx", current.filePath())
          : chooseFile("Dataset (*.xml;*.csv)|*.xml;*.csv|All files (*.*)|*.*", "xml",
                       current.filePath());
  if (chosen.isEmpty()) return;
  thePat->FileName = chosen.toStdString();
  ShowFileNames();
}

void TDirtyAsk::ActionChangeObjFolderExecute()
{
  const QString chosen = chooseFolder(Q(thePat->GetObjectFolderName()));
  if (chosen.isEmpty()) return;
  thePat->ObjectsFolder = chosen.toStdString();
  ShowFileNames();
}

#include "app/commands/save_prompt.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/commands/patient_close.h"
#include "app/commands/patient_save.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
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
  const QString modified = record.Dirty ? " *" : "";
  auto* item = new QListWidgetItem(KindLetter(record) + "  " + Q(record.name) + modified + "\n" +
                                       QFileInfo(Q(record.fileName)).fileName(),
                                   list);
  item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(&record)));
  return item;
}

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
       std::initializer_list<QWidget*>{SaveLbl1, FileNameLbl1, TextLbl2, FolderNameLbl,
                                       SavePackageBut, changeFile1, changeFolder, toSeparate})
    pack->addWidget(w);

  PanelObjects = new QWidget(this);
  PanelObjects->setObjectName("PanelObjects");
  auto* objects = new QVBoxLayout(PanelObjects);
  objects->addWidget(new QLabel("Linked objects (saved in external files)", PanelObjects));
  ListBoxObjects = PromptList(PanelObjects, "ListBoxObjects");
  objects->addWidget(ListBoxObjects);
  objects->addWidget(new QLabel("Details:", PanelObjects));
  ChangesLB = PromptList(PanelObjects, "ChangesLB");
  objects->addWidget(ChangesLB);
  SaveObjectBut = PromptButton(PanelObjects, "SaveObjectBut", "Save &Object");
  objects->addWidget(SaveObjectBut);
  WarningLbl = new QLabel(
      "To ensure that links are valid, save objects first, then save the patient.", PanelObjects);
  WarningLbl->setObjectName("WarningLbl");
  objects->addWidget(WarningLbl);

  PanelPatient = new QWidget(this);
  PanelPatient->setObjectName("PanelPatient");
  auto* patient = new QVBoxLayout(PanelPatient);
  PatientGB = BoldLabel(PanelPatient, "PatientGB");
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
       std::initializer_list<QWidget*>{PatientGB, TextLbl, SaveLbl2, FileNameLbl2, PatChangesLB,
                                       SaveTracingBut, changeFile2, toPack})
    patient->addWidget(w);

  PanelSingleObj = new QWidget(this);
  PanelSingleObj->setObjectName("PanelSingleObj");
  auto* single = new QVBoxLayout(PanelSingleObj);
  ListBoxSingleObject = PromptList(PanelSingleObj, "ListBoxSingleObject");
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
  if (FMode == sdmObject && theChild) NoBut->setVisible(FCall == scmClose && theChild->Dirty);
  const QString file = Q(thePat->FileName);
  FileNameLbl1->setText(file);
  FileNameLbl2->setText(file);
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
  FolderNameLbl->setText(Q(thePat->GetObjectFolderName()));
  FillStrings(PatChangesLB, thePat->DirtyStrings());
  CancelBtn->setVisible(!ForceCloseAll);
  if (!ForceCloseAll) CancelBtn->setFocus();
  adjustSize();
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
  FileNameLbl1->setText(chosen);
  FileNameLbl2->setText(chosen);
}

void TDirtyAsk::ActionChangeObjFolderExecute()
{
  const QString chosen = chooseFolder(Q(thePat->GetObjectFolderName()));
  if (chosen.isEmpty()) return;
  thePat->ObjectsFolder = chosen.toStdString();
  FolderNameLbl->setText(Q(thePat->GetObjectFolderName()));
}

#pragma once
// The layout the smoothing and fairing dialogs share: check boxes, the iterations list,
// the effect group, "Recalculate normals" and the Apply, Cancel and Help buttons. Private
// to the mesh option dialogs.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "framework/program/services.h"
#include "framework/widgets/control_helpers.h"
#include "framework/widgets/help_key.h"
#include "ui/mesh/smoothing_effect_group.h"

// A check box with its hint (the tool tip before "|").
inline QCheckBox* HintedCheckBox(QWidget* owner, const char* name, const QString& caption,
                                 bool checked, const QString& hint)
{
  auto* box = Named(new QCheckBox(caption, owner), name);
  box->setChecked(checked);
  if (!hint.isEmpty()) box->setToolTip(hint);
  return box;
}

// "&Iterations:" with its list of counts, the default chosen.
inline QComboBox* IterationsList(QDialog& owner, QVBoxLayout& layout, const char* name,
                                 const QStringList& counts, const QString& chosen)
{
  auto* row = new QHBoxLayout;
  auto* label = Named(new QLabel(QStringLiteral("&Iterations:"), &owner), "Label1");
  auto* list = Named(new QComboBox(&owner), name);
  list->addItems(counts);
  list->setCurrentText(chosen);
  list->setToolTip(QStringLiteral("Iterations"));
  label->setBuddy(list);
  row->addWidget(label);
  row->addWidget(list, 1);
  layout.addLayout(row);
  return list;
}

// "Help", opening the help topic helpContext, which F1 anywhere in owner opens too.
inline QPushButton* HelpButton(QWidget& owner, int helpContext)
{
  auto* help = Named(new QPushButton(QStringLiteral("Help"), &owner), "HelpBut");
  help->setAutoDefault(false);
  QObject::connect(help, &QPushButton::clicked, &owner,
                   [helpContext] { MainServices().ShowHelpTopic(helpContext); });
  AddHelpKey(&owner, helpContext);
  return help;
}

// Apply (default, accepts), Cancel (rejects) and Help (topic helpContext).
inline void ApplyCancelRow(QDialog& owner, QVBoxLayout& layout, QPushButton*& ok,
                           QPushButton*& cancel, int helpContext)
{
  auto* row = new QHBoxLayout;
  row->addStretch();
  ok = Named(new QPushButton(QStringLiteral("Apply"), &owner), "OKBut");
  ok->setDefault(true);
  cancel = Named(new QPushButton(QStringLiteral("Cancel"), &owner), "CancelBut");
  row->addWidget(ok);
  row->addWidget(cancel);
  row->addWidget(HelpButton(owner, helpContext));
  layout.addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, &owner, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &owner, &QDialog::reject);
}

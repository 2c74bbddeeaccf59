/*
 * Turns the menu commands and the list choice into calls on the form's movie, which owns the
 * keyframes, their labels and the chosen label. The commands that alter keyframes end in
 * KeyframesChanged, which copies the labels back into the list and has the frames recalculated.
 * Choosing a label changes no keyframe and just moves the slider.
 */
#include "stats/widgets/viewer/pca_keyframes.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "document/elements/value_text.h"
#include "document/measure/shape_model.h"
#include "framework/widgets/control_helpers.h"
#include "stats/widgets/viewer/pca_view_form.h"
#include "stats/widgets/viewer/pca_view_movie.h"

namespace {

QAction* NamedAction(QObject* owner, const char* name, const char* caption)
{
  auto* a = new QAction(QString::fromUtf8(caption), owner);
  a->setObjectName(QString::fromUtf8(name));
  return a;
}

}  // namespace

TPCAKeyframes::TPCAKeyframes(TPCAViewForm& form) : QObject(&form), form_(form)
{
  setObjectName(QStringLiteral("Keyframes"));
  popupGuard_ = NewPopupGuard(this);
  PopupMenuKeyframes = Named(new QMenu(&form), "PopupMenuKeyframes");
  PopupMenuKeyframes->addSection(QStringLiteral("Keyframes"));
  ActionKeyframeSet = NamedAction(this, "ActionKeyframeSet", "Add");
  ActionKeyframeDelete = NamedAction(this, "ActionKeyframeDelete", "Delete");
  ActionKeyFrameClear = NamedAction(this, "ActionKeyFrameClear", "Clear All");
  PopupMenuKeyframes->addActions({ActionKeyframeSet, ActionKeyframeDelete, ActionKeyFrameClear});

  connect(form.KeyframesBut, &QPushButton::clicked, this, [this] { KeyframesButClick(); });
  connect(ActionKeyframeSet, &QAction::triggered, this, [this] { ActionKeyframeSetExecute(); });
  connect(ActionKeyframeDelete, &QAction::triggered, this, [this] { ActionKeyframeDeleteExecute(); });
  connect(ActionKeyFrameClear, &QAction::triggered, this, [this] { ActionKeyFrameClearExecute(); });
  // activated comes from the user's choice alone, even of the entry already shown, so picking a
  // keyframe again returns the movie to it.
  connect(form.KeyframesCB, &QComboBox::activated, this, [this](int index) { KeyframesCBChange(index); });
}

void TPCAKeyframes::KeyframesButClick()
{
  PopupGuardedMenu(*popupGuard_, *PopupMenuKeyframes, *form_.KeyframesBut);
}

void TPCAKeyframes::ActionKeyframeSetExecute()
{
  const TXRPCA* m = form_.ActivePCA();
  // When AddFromControls returns false, the list, the frames and the slider stay as they are.
  if (!m || !form_.movie.AddFromControls(form_.PCNumCB->currentIndex(), form_.pcaPCValue,
                                         form_.pcaPCValues, m->NumOfPCs(), ValueFormatSettings))
    return;
  KeyframesChanged(true);
}

void TPCAKeyframes::ActionKeyframeDeleteExecute()
{
  const int chosen = form_.KeyframesCB->currentIndex();
  if (chosen < 0 || form_.movie.Keyframes.empty()) return;
  // The list row is used as the keyframe's index, so the list must follow the order of
  // movie.labels.
  form_.movie.Delete(chosen);
  KeyframesChanged(false);
}

void TPCAKeyframes::ActionKeyFrameClearExecute()
{
  form_.movie.Clear();
  KeyframesChanged(false);
}

void TPCAKeyframes::KeyframesCBChange(int index)
{
  // Stored before the early returns, since KeyframesChanged restores the list's selection from it.
  form_.movie.chosenLabel = index;
  if (index < 0 || form_.movie.Keyframes.empty()) return;
  const int32_t position = form_.movie.FramePosition(index);
  if (position == 0) return;
  // setValue signals only a real change, so with the slider already there the handler is called
  // directly to show the keyframe.
  if (form_.MovieTrackBar->value() != position) form_.MovieTrackBar->setValue(position);
  else MovieTrackBarChange(form_, position);
}

void TPCAKeyframes::KeyframesChanged(bool toLast)
{
  // The frame position holds a value per component of a keyframe.
  if (!form_.movie.Keyframes.empty())
    form_.pcaFramePosition.resize(form_.movie.Keyframes.back().size(), 0.0f);
  QComboBox& list = *form_.KeyframesCB;
  {
    // Keeps clear, addItem and setCurrentIndex from announcing index changes while the list is
    // half filled.
    const QSignalBlocker block(&list);
    list.clear();
    for (const std::string& label : form_.movie.labels) list.addItem(QString::fromStdString(label));
    list.setCurrentIndex(form_.movie.chosenLabel);
  }
  FitComboDropDownWidth(&list, 0);
  // With frames the slider plays one and redraws; without, the keyframe markers go.
  if (!CalcMovieFrames(form_, toLast)) form_.DrawDisplay();
}

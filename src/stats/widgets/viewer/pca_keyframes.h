#pragma once
// The PCA viewer's keyframe controls on its bottom bar: the button "Keyframes:..." with
// its menu (Add the shape set with the component controls, Delete the keyframe chosen
// in the list, Clear All) and the list of keyframe labels, whose choice moves the movie
// to that keyframe. Every change rebuilds the movie frames on the movie slider.

#include <QObject>

class QAction;
class QMenu;
class QTimer;
class TPCAViewForm;

class TPCAKeyframes : public QObject {
  Q_OBJECT
public:
  explicit TPCAKeyframes(TPCAViewForm& form);

  QMenu* PopupMenuKeyframes;
  QAction *ActionKeyframeSet, *ActionKeyframeDelete, *ActionKeyFrameClear;

  void KeyframesButClick();
  void ActionKeyframeSetExecute();
  void ActionKeyframeDeleteExecute();
  void ActionKeyFrameClearExecute();
  void KeyframesCBChange(int index);
  // After the keyframes changed: their labels listed, the frames rebuilt, the slider at
  // the last frame (toLast) or the first, the view redrawn.
  void KeyframesChanged(bool toLast);

private:
  TPCAViewForm& form_;
  QTimer* popupGuard_;
};

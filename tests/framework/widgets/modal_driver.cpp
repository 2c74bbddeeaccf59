#include "modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <memory>

void WhenModalShown(std::function<void(QWidget* dialog)> act)
{
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog && dialog->isVisible()) {
      timer->stop();
      timer->deleteLater();
      act(dialog);
    } else if (++*tries > 200) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
}

void ClickWhenShown(const QString& name)
{
  WhenModalShown([name](QWidget* dialog) {
    if (auto* button = dialog->findChild<QAbstractButton*>(name)) button->click();
  });
}

void AnswerModals(const std::function<void()>& run, const std::function<void(QWidget*)>& answer)
{
  QTimer timer;
  QWidget* last = nullptr;
  QObject::connect(&timer, &QTimer::timeout, [&last, &answer] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible() || dialog == last) return;
    last = dialog;
    answer(dialog);
  });
  timer.start(10);
  run();
}

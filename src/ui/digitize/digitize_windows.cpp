/*
 * Keeps one digitizing window per dataset and passes calls on to it by record. Lookups go through
 * FormOf, which first releases windows whose record has gone. A closed window leaves forms_ at
 * once but is deleted later, and closing_ tracks it so that the destructor can delete whatever the
 * event loop has not.
 */
#include "ui/digitize/digitize_windows.h"

#include "document/tracing/xray.h"
#include "ui/digitize/digitize_form.h"

TDigitizeWindows::TDigitizeWindows(QWidget* owner, TDigitizeLinks& links)
    : owner_(owner), links_(links)
{}

TDigitizeWindows::~TDigitizeWindows()
{
  for (TDigitizeForm* form : forms_.TakeAll()) delete form;
  // A window the event loop already deleted reads as null here, and deleting null does nothing.
  for (const QPointer<TDigitizeForm>& form : closing_) delete form.data();
}

void TDigitizeWindows::Open(TRadChild& aRecord, int32_t flag)
{
  auto* dataset = dynamic_cast<TXRay*>(&aRecord);
  if (!dataset || !dataset->xRType) return;
  // Opening a dataset again replaces its window, which keeps one per record.
  Close(aRecord);
  TDigitizeForm* form =
      CreateForm<TDigitizeForm>(owner_, *dataset, flag, links_);
  forms_.Add(aRecord, form);
  form->show();
}

void TDigitizeWindows::Point(TRadChild& aRecord, double X, double Y, double Z, TRadChild* aChild,
                             bool shift)
{
  TDigitizeForm* form = FormOf(aRecord);
  if (!form) return;
  if (form->DigMode() == xrDigSnake)
    form->AddPointForSnake(X, Y, Z, shift);
  else
    form->AddPoint(X, Y, Z, aChild);
}

void TDigitizeWindows::Show(TRadChild& aRecord, bool visible)
{
  if (TDigitizeForm* form = FormOf(aRecord)) form->setVisible(visible);
}

void TDigitizeWindows::Close(TRadChild& aRecord)
{
  CloseGone();
  if (std::optional<TDigitizeForm*> form = forms_.Take(aRecord)) Release(*form);
}

void TDigitizeWindows::CloseGone()
{
  for (TDigitizeForm* form : forms_.TakeGone()) Release(form);
}

void TDigitizeWindows::Release(TDigitizeForm* form)
{
  form->hide();
  form->deleteLater();
  // Drops entries already deleted, so the list does not grow with every closed window.
  std::erase_if(closing_, [](const QPointer<TDigitizeForm>& f) { return f.isNull(); });
  closing_.emplace_back(form);
}

TDigSnake* TDigitizeWindows::Curve(TRadChild& aRecord)
{
  TDigitizeForm* form = FormOf(aRecord);
  return form && form->DigMode() == xrDigSnake ? form->CurrentSnake() : nullptr;
}

TDigitizeForm* TDigitizeWindows::FormOf(const TRadChild& aRecord)
{
  CloseGone();
  TDigitizeForm** form = forms_.Find(aRecord);
  return form ? *form : nullptr;
}

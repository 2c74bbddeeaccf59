#pragma once

#include <QApplication>
#include <exception>
#include <functional>
#include <string>

// The program's outermost frames: a command or an event handler that raises ends that
// command or event, never the program. What no one caught is reported the same way
// wherever it was stopped.

// The user's text for an exception: the program's own errors (std::runtime_error and
// its family) keep their messages; a failed allocation is "Out of memory."; another
// standard exception, a programming error, is followed by its class in brackets.
std::string ExceptionText(const std::exception_ptr& error);

// Reports an exception that no command caught: an error line on the console, a line in
// the log, a line on the standard error stream and a message box (only one at a time:
// an exception raised while a box is open is not boxed again). A silent abort (EAbort)
// is reported nowhere. Never throws.
void ReportException(const std::exception_ptr& error);

// Runs `work`; an exception escaping it is reported (ReportException) and goes no
// further. False when `work` raised.
bool RunGuarded(const std::function<void()>& work);

// The program's application object: an exception escaping the handler of an event
// (a key, a click, a paint, a timer, a queued call) is reported and the event loop
// goes on.
class TMorvaneApplication : public QApplication {
public:
  TMorvaneApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

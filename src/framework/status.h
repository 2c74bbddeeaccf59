#pragma once
// How an operation ended, with the reason as the code that failed knew it.
//
// Failures travel one way. Inside an operation a failure is raised as an exception derived
// from std::runtime_error (the file layer's EStreamError carries the errno that caused it,
// std::system_error its error code). The entry point of a reader, a writer or a long
// operation catches it once and answers a TStatus (FromException); the window shows
// Message() as it stands. Nothing on the way drops or rewrites the reason: a caller that
// knows more (which file, which step) puts it in front with Within. Where an entry point
// must keep a bool or int answer, the object keeps its TStatus beside it (a Status() getter).
// To send a status back up through code that raises, throw EStatusError. An entry point that
// makes a value answers TResult<T>: the value, or the status saying why there is none.

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

enum class TStatusCode : uint8_t {
  Ok,
  Failed,  // the operation could not be done; Message() says why
  InvalidInput,  // the input is not what the operation needs (bad values, a malformed file)
};

class TStatus {
public:
  TStatus() = default;  // success

  // A failure with the message shown to the user and, when the system said why, its cause.
  static TStatus Failure(std::string message, std::error_code cause = {});
  static TStatus Invalid(std::string message);
  // The status of a caught exception: its what() unchanged; the cause of an EStreamError
  // (its errno) or a std::system_error; the status itself of an EStatusError.
  static TStatus FromException(const std::exception& e);

  bool Ok() const { return code_ == TStatusCode::Ok; }
  explicit operator bool() const { return Ok(); }
  TStatusCode Code() const { return code_; }
  // The reason, complete as the user reads it; empty for success.
  const std::string& Message() const { return message_; }
  // The system's cause (errno in the generic category); empty when the system gave none.
  std::error_code SystemCause() const { return cause_; }

  // "<context>: <message>", code and cause kept; success stays success.
  TStatus Within(const std::string& context) const;

private:
  TStatus(TStatusCode code, std::string message, std::error_code cause)
      : code_(code), message_(std::move(message)), cause_(cause) {}

  TStatusCode code_ = TStatusCode::Ok;
  std::string message_;
  std::error_code cause_;
};

// A status raised through code that reports by exceptions; what() is its message.
class EStatusError : public std::runtime_error {
public:
  explicit EStatusError(TStatus status)
      : std::runtime_error(status.Message()), status_(std::move(status)) {}
  const TStatus& Status() const { return status_; }

private:
  TStatus status_;
};

// The value an operation made, or the status saying why it made none.
template <class T>
class TResult {
public:
  TResult(T value) : value_(std::move(value)) {}
  // A failure; a success status without a value is taken as "Unknown error".
  TResult(TStatus failure)
      : status_(failure.Ok() ? TStatus::Failure("Unknown error") : std::move(failure)) {}

  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }
  const TStatus& Status() const { return status_; }
  // The value; only when Ok().
  T& Value() { return *value_; }
  const T& Value() const { return *value_; }

private:
  std::optional<T> value_;
  TStatus status_;
};

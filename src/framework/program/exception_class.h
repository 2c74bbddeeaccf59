#pragma once

#include <exception>
#include <string>

// The readable class name of an exception ("EFileReplace", "std::bad_alloc").
std::string ExceptionClassName(const std::exception& error);

// The exception's message, followed by an empty line and its class name when the class
// is not one of the plain ones (std::exception, std::runtime_error).
std::string MessageWithExceptionClass(const std::exception& error);

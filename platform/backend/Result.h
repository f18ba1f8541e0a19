/*
 * Holds either a T or an Error in one variant, so a request can return whichever it got.
 */
#pragma once

#include "backend/Error.h"

#include <utility>
#include <variant>

namespace backend {

// A value or the error that took its place.
template <typename T>
class Result {
public:
    // The constructors are implicit, so a function returning Result<T> can simply return a T or an
    // Error.
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }
    // value() and error() use std::get, which throws std::bad_variant_access when the other side
    // is held.
    T& value() { return std::get<T>(m_state); }
    const T& value() const { return std::get<T>(m_state); }
    const Error& error() const { return std::get<Error>(m_state); }

private:
    std::variant<T, Error> m_state;
};

} // namespace backend

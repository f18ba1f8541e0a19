#pragma once

#include "backend/Error.h"

#include <exception>

namespace backend::store {

// Thrown inside the store to abandon a request (and roll back its transaction); the store's public
// operations turn it into the error they return. It never leaves the store.
class StoreFailure : public std::exception {
public:
    explicit StoreFailure(Error error, int sqliteCode = 0)
        : m_error(std::move(error)), m_sqliteCode(sqliteCode) {}

    const Error& error() const { return m_error; }
    int sqliteCode() const { return m_sqliteCode; }
    const char* what() const noexcept override { return m_error.localizedDescription().c_str(); }

private:
    Error m_error;
    int m_sqliteCode;
};

} // namespace backend::store

#pragma once

namespace backend::store {
class Database {};
} // namespace backend::store

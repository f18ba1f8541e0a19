#pragma once

namespace backend::store {

class Database;

// The store's tables. Records keep their values as one JSON body; every scalar value, and every element
// of a list, is also a row of "terms", so that equality and "list contains" are one index look-up.
class Schema {
public:
    static void create(Database& database);
};

} // namespace backend::store

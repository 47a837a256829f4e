// The store the server's store tests run on (see CMakeLists.txt: ctest runs
// them once on SQLite and once on a PostgreSQL cluster of their own).
#pragma once

#include <string>

#include "server_process.hpp"

namespace lumo::test {

// The store the store tests run on: an SQLite file in `dir`, or, when the
// environment names a PostgreSQL cluster (LUMO_TEST_PG_STATE, set by ctest),
// a fresh database on it.
class StoreUnderTest {
public:
  // Why the store tests skip (PostgreSQL asked for but not runnable here), or empty.
  static std::string skip_reason();
  static bool is_postgres();
  // A --db argument for a new, empty store.
  static std::string fresh(const TempDir& dir, const std::string& name = "store");
};

}  // namespace lumo::test

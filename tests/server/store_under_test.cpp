/*
 * Turns the environment into a --db argument for a test: without LUMO_TEST_PG_STATE a file path in
 * the test's folder, with it the URL of a database just created on the cluster. The variable names
 * a file whose text is either the socket folder or a skip reason. Ask skip_reason() before
 * fresh(), because fresh() takes that text as a folder without looking at it. The state file is
 * read again on each call; only the counter for database names lasts between calls.
 */
#include "store_under_test.hpp"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace lumo::test {

namespace {

// A file that cannot be opened gives an empty string, which pg_state() turns into a skip reason.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The cluster's socket folder, or "skip: why" (written by pg_cluster.sh).
std::string pg_state() {
  const char* state = std::getenv("LUMO_TEST_PG_STATE");
  if (state == nullptr || *state == '\0') return {};
  std::string text = slurp(state);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (text.empty()) return "skip: the PostgreSQL cluster was not started (" + std::string(state) + " is empty or missing)";
  return text;
}

std::string pg_url(const std::string& socket_dir, const std::string& db) {
  return "postgresql:///" + db + "?host=" + socket_dir + "&user=lumo";
}

}  // namespace

bool StoreUnderTest::is_postgres() {
  const char* state = std::getenv("LUMO_TEST_PG_STATE");
  return state != nullptr && *state != '\0';
}

std::string StoreUnderTest::skip_reason() {
  if (!is_postgres()) return {};
  const std::string state = pg_state();
  return state.rfind("skip:", 0) == 0 ? state : std::string();
}

std::string StoreUnderTest::fresh(const TempDir& dir, const std::string& name) {
  if (!is_postgres()) return (dir.path() / (name + ".db")).string();
  const std::string socket_dir = pg_state();
  static std::atomic<int> counter{0};
  // The process id keeps parallel test processes apart, the counter the calls within one.
  // Lower-case letters, digits and underscores need no quoting in CREATE DATABASE.
  const std::string db = "t" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
                         std::to_string(std::random_device{}() % 100000);
  PGconn* admin = PQconnectdb(pg_url(socket_dir, "postgres").c_str());
  if (PQstatus(admin) != CONNECTION_OK) {
    // The message belongs to the connection, so it is copied before PQfinish() frees it.
    const std::string why = PQerrorMessage(admin);
    PQfinish(admin);
    throw std::runtime_error("cannot reach the test cluster: " + why);
  }
  PGresult* r = PQexec(admin, ("CREATE DATABASE " + db).c_str());
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  const std::string why = PQerrorMessage(admin);
  PQclear(r);
  PQfinish(admin);
  if (!ok) throw std::runtime_error("cannot create a test database: " + why);
  return pg_url(socket_dir, db);
}

}  // namespace lumo::test

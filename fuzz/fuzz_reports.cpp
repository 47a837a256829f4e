// The report store and the reports page: any thirteen fields are stored (as
// valid UTF-8), read back the same, and make a whole page.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "report_store.hpp"
#include "reports_page.hpp"
#include "text_util.hpp"

using namespace lumo::server;

namespace {

// Holds what outlives a single input: the scratch folder, the open store and the run count. The
// constructor calls fresh() after the member initialisers, so dir is already set when the database
// path is built from it.
struct World {
  std::filesystem::path dir = lumo::fuzz::scratch_dir("reports");
  std::unique_ptr<ReportStore> store;
  int runs = 0;
  World() { fresh(); }
  void fresh() {
    // Close the old store before its files are removed. The "-wal" and "-shm" files belong to the
    // same SQLite database and must go with it, or a leftover log would sit beside a new, empty
    // database. Removing a file that does not exist is no error, so the first call works too.
    store.reset();
    for (const char* f : {"r.db", "r.db-wal", "r.db-shm"}) std::filesystem::remove(dir / f);
    store = open_report_store((dir / "r.db").string());
  }
};

// Built on the first input and never deleted, so no destructor closes the store at exit.
World& world() {
  static World* w = new World();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = world();
  if (++w.runs % 5000 == 0) w.fresh();
  // The fields, separated by NUL bytes in the input.
  StoredReport r;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (std::size_t i = 0; i < r.fields.size() && !rest.empty(); ++i) {
    // With no NUL left, cut is npos: substr takes all the rest and the loop ends. "a\0\0b" gives
    // "a", "" and "b", and the fields after them stay empty.
    const auto cut = rest.find('\0');
    r.fields[i] = std::string(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  // Then the five origin fields, likewise.
  for (std::size_t i = 0; i < r.origin.size() && !rest.empty(); ++i) {
    const auto cut = rest.find('\0');
    r.origin[i] = std::string(rest.substr(0, cut));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  r.id = 1;
  r.received_at = "2024-05-01T12:34:56.789Z";

  (void)read_report(r);
  // The pages get the raw fields, before any UTF-8 repair, so broken bytes reach the renderers as
  // well.
  const std::string page = render_reports_page({r}, r.fields[12]);
  if (page.size() < 7 || page.compare(page.size() - 8, 8, "</html>\n") != 0) std::abort();
  const GameTitles titles = {{r.origin[1], r.fields[1]}};
  for (const std::string& p : {render_children_page({r}, {{r.origin[0], r.fields[0]}}, titles),
                               render_child_page(r.origin[0], {r}, r.fields[0], titles)}) {
    if (p.size() < 8 || p.compare(p.size() - 8, 8, "</html>\n") != 0) std::abort();
  }
  (void)render_child_csv(r.origin[0], {r});

  const std::int64_t id = w.store->save_report(r.fields, "127.0.0.1", {}, r.origin).id;
  ReportFields expected;
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = valid_utf8(r.fields[i]);
  // Reports of earlier inputs are still in the store, so the check needs the single row returned
  // to be the one just saved.
  const auto back = w.store->reports(true, expected[12], 1);
  OriginFields origin;
  for (std::size_t i = 0; i < origin.size(); ++i) origin[i] = valid_utf8(r.origin[i]);
  if (back.size() != 1 || back[0].id != id || back[0].fields != expected || back[0].origin != origin) std::abort();
  return 0;
}

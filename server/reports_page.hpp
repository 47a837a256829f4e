// The grown-ups' reports page ("/reports"): reports per player id, newest
// first, with a small star chart drawn as inline SVG (no script).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "report_store.hpp"

namespace lumo::server {

// What a report says once its fields are read by the layout of the panel
// that sent it (the panels put the same values in different fields).
struct ReadableReport {
  std::string game;     // the game code the app sent (often empty)
  std::string answers;  // answer list as sent
  std::string time_used;
  std::string count;    // right answers (or mistakes, for the card game)
  int stars = -1;       // 0..3, or -1 when the report carries none
};

ReadableReport read_report(const StoredReport& r);

// The games' Arabic titles by scene name (the content pack's "game-titles.json").
// A scene it does not know is shown by its name, as text.
using GameTitles = std::map<std::string, std::string>;

// Renders the whole page for `reports` (newest first).
std::string render_reports_page(const std::vector<StoredReport>& reports, const std::string& only_student);

// The children's list ("/reports"): one row per player id with its name (if a
// grown-up gave one), games played, stars and the last game; then the page
// of every report as before.
std::string render_children_page(const std::vector<StoredReport>& reports,
                                 const std::map<std::string, std::string>& names, const GameTitles& titles);

// One child's page ("/reports?child=ID"): a form to give the child a name,
// progress per game (by title), the 28 letters with the best and the latest
// stars over all games and again in a table by letter game (a column for
// each game played on a readable letter, latest first; a row per letter),
// charts of games and stars and of minutes per day over the four
// weeks up to the last day played (SVG drawn by the page, time running right
// to left), the letters with the most wrong answers, and the pictures and
// stories done. No script; fits a phone's width and prints.
std::string render_child_page(const std::string& player_id, const std::vector<StoredReport>& reports,
                              const std::string& name, const GameTitles& titles);

// One child's reports as CSV (oldest first): every stored field, a header row.
std::string render_child_csv(const std::string& player_id, const std::vector<StoredReport>& oldest_first);

// True for 127.0.0.0/8, ::1 and IPv4-mapped loopback addresses.
bool is_loopback_address(const std::string& addr);

enum class ReportsAccess { allowed, needs_key, refused };

// The rule of the reports page: loopback callers are let in; others need the
// reports key (HTTP Basic password or Bearer token), and are refused outright
// when the server has no key.
ReportsAccess check_reports_access(const std::string& remote_addr, const std::string& authorization,
                                   const std::string& key);

}  // namespace lumo::server

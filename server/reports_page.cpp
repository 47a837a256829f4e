/*
 * Turns stored reports into Arabic, right-to-left HTML pages and a CSV file, and decides who may
 * read them. read_report first maps the raw fields, whose layout differs by game, to a readable
 * form; the page renderers then group the reports by child or player and add up stars, days and
 * mistakes from it. The HTML renderers count on reports arriving newest first: the first report
 * seen of a group is taken as its latest. Report text goes through escape_html on its way into a
 * page, and ids in links go through link_id. check_reports_access stands apart and only looks at
 * the address, the header and the key.
 */
#include "reports_page.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "text_util.hpp"

namespace lumo::server {

namespace {

// Stored text as HTML text: markup escaped, broken UTF-8 shown as U+FFFD.
std::string escape_html(const std::string& raw) {
  // Repairing comes first, so the loop can go byte by byte: in valid UTF-8 the bytes of a longer
  // character never equal one of these five ASCII characters.
  const std::string s = valid_utf8(raw);
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      // Quotes are escaped as well because the result is also placed inside attributes, such as
      // the name field's value.
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// "mm:ss" as the games write their clock.
bool is_clock_text(const std::string& s) {
  const auto colon = s.find(':');
  // Needs at least one character on each side of the colon. A second colon fails the digit test
  // below, so "1:2:3" is no clock text, while "120:05" is.
  if (colon == std::string::npos || colon == 0 || colon + 1 >= s.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i != colon && (s[i] < '0' || s[i] > '9')) return false;
  }
  return true;
}

// -1 means the report carries no rating, which callers keep apart from a rating of 0 stars. Only a
// single digit counts, so "10" and an empty text both give -1.
int stars_of(const std::string& s) {
  if (s.size() == 1 && s[0] >= '0' && s[0] <= '3') return s[0] - '0';
  return -1;
}

// Stops at the first '=' and gives an empty string when it meets a character outside the alphabet,
// line breaks included.
std::string base64_decode(const std::string& in) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int bits = 0;
  unsigned value = 0;
  for (char c : in) {
    if (c == '=') break;
    const auto pos = alphabet.find(c);
    if (pos == std::string::npos) return {};
    value = (value << 6) | static_cast<unsigned>(pos);
    bits += 6;
    // `bits` counts the bits not yet written. For "TWE=", T (19) and W (22) make 12 bits holding
    // 1238; shifted right by 4 that is 77, an "M", and 4 bits stay for the next round. Higher bits
    // left in `value` are masked off, and leftover bits at the end are dropped.
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

// Compares without an early exit, so the time taken does not tell how much
// of a guessed key was right.
bool same_secret(const std::string& a, const std::string& b) {
  // The difference in length is recorded up front. Missing bytes are read as 0 below, so without
  // it a text and the same text with a NUL after it would compare equal.
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned char>(x ^ y);
  }
  return diff == 0;
}

// A negative count is shown as a dash, for no rating; 2 gives two full stars and one empty one.
std::string star_text(int stars) {
  if (stars < 0) return "—";
  std::string s;
  for (int i = 0; i < 3; ++i) s += i < stars ? "★" : "☆";
  return s;
}

// Stars over time for one player, oldest on the right (the page reads right
// to left, like the app).
std::string star_chart(const std::vector<const StoredReport*>& newest_first) {
  std::vector<int> stars;
  // Walks the list backwards so that index 0 is the oldest rating. Reports without a rating are
  // left out, so the points are spaced evenly by rated game, not by time.
  for (auto it = newest_first.rbegin(); it != newest_first.rend(); ++it) {
    const int s = read_report(**it).stars;
    if (s >= 0) stars.push_back(s);
  }
  if (stars.empty()) return "<p class=\"none\">لا توجد نجوم بعد.</p>";
  const int w = 360, h = 110, pad = 16;
  // Five ratings give a step of (360 - 32) / 4 = 82. A single rating would divide by zero, so it
  // gets step 0 and stands at the right edge.
  const double step = stars.size() > 1 ? double(w - 2 * pad) / double(stars.size() - 1) : 0.0;
  auto x_of = [&](std::size_t i) { return w - pad - step * double(i); };
  // SVG counts y downwards: 0 stars lie at 110 - 16 = 94, 3 stars at 16, and each star is 26
  // units.
  auto y_of = [&](int s) { return h - pad - (h - 2 * pad) * s / 3.0; };
  std::ostringstream svg;
  svg << "<svg class=\"chart line\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
      << "\" viewBox=\"0 0 " << w << ' ' << h << "\" role=\"img\" aria-label=\"النجوم عبر الزمن\">";
  for (int s = 0; s <= 3; ++s) {
    svg << "<line x1=\"" << pad << "\" x2=\"" << w - pad << "\" y1=\"" << y_of(s) << "\" y2=\"" << y_of(s)
        << "\" stroke=\"#e3e6f0\" stroke-width=\"1\"/>";
  }
  svg << "<polyline fill=\"none\" stroke=\"#f5a623\" stroke-width=\"3\" points=\"";
  for (std::size_t i = 0; i < stars.size(); ++i) svg << x_of(i) << ',' << y_of(stars[i]) << ' ';
  svg << "\"/>";
  // Drawn after the line, so the dots lie on top of it.
  for (std::size_t i = 0; i < stars.size(); ++i) {
    svg << "<circle cx=\"" << x_of(i) << "\" cy=\"" << y_of(stars[i]) << "\" r=\"5\" fill=\"#ffd23f\" "
        << "stroke=\"#c47f00\" stroke-width=\"2\"><title>" << stars[i] << "</title></circle>";
  }
  svg << "</svg>";
  return svg.str();
}

}  // namespace

// Tries the layouts in a fixed order: a JSON object in data0, then clock text in data2, data3 or
// data4, then the plain layout. Fields a layout does not supply stay empty.
ReadableReport read_report(const StoredReport& r) {
  auto f = [&](int i) -> const std::string& { return r.fields[static_cast<std::size_t>(i)]; };
  ReadableReport out;
  // The rating is in data9 in every layout, so it is read before the layout is known.
  out.stars = stars_of(f(9));
  // Game status records (mole game) carry JSON in data0. What a stored
  // document holds is outside input: a member of another type than the
  // page expects is shown as the JSON text it is.
  if (!f(0).empty() && f(0)[0] == '{') {
    // With exceptions turned off, malformed JSON gives a discarded value that is not an object,
    // and the text falls through to the layouts below.
    const nlohmann::json doc = nlohmann::json::parse(f(0), nullptr, false);
    if (doc.is_object()) {
      // Strings are taken without their quotes, other types as JSON text. The replace handler
      // matters because dump would otherwise throw on invalid UTF-8.
      auto text_of = [](const nlohmann::json& v) {
        return v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      };
      // A null game code leaves the game empty, which the report table shows as a dash.
      if (auto it = doc.find("game_code"); it != doc.end() && !it->is_null()) out.game = text_of(*it);
      if (auto it = doc.find("answers"); it != doc.end()) {
        if (it->is_array()) {
          for (const auto& a : *it) {
            // The commas are a format render_child_page relies on: it splits the answers at them
            // to count the wrong ones.
            if (!out.answers.empty()) out.answers += ",";
            out.answers += text_of(a);
          }
        } else {
          out.answers = text_of(*it);
        }
      }
      // The " s" ending is what seconds_of looks for; a time_period of 45 becomes "45 s" and is
      // read back as 45 seconds.
      if (auto it = doc.find("time_period"); it != doc.end()) out.time_used = text_of(*it) + " s";
      if (auto it = doc.find("result"); it != doc.end()) out.count = text_of(*it);
      return out;
    }
  }
  // The letter-game panels put the clock text in data2, data3 or data4; where
  // it stands tells which layout the panel used.
  if (is_clock_text(f(2))) {
    // The clock text goes third in each of these lists. The list is built in full before it is
    // assigned, so out.stars keeps the rating read above. Should several fields look like a clock,
    // the lowest one decides.
    out = {f(0), f(1), f(2), f(3), out.stars};
  } else if (is_clock_text(f(3))) {
    out = {f(1), f(2), f(3), f(4), out.stars};
  } else if (is_clock_text(f(4))) {
    // Two layouts have their clock in data4; an empty data0 tells them apart.
    if (f(0).empty()) {
      out = {f(1), "", f(4), f(3), out.stars};  // memory cards: data3 counts mistakes
    } else {
      out = {f(0), f(3), f(4), f(2), out.stars};
    }
  } else {
    out.game = f(0);  // jigsaw and story panels: a bare number of seconds or hours
    out.time_used = f(2);
  }
  return out;
}

namespace {

// Letters are numbered from 1 and this array from 0, so letter n is kLetters[n - 1].
constexpr const char* kLetters[28] = {"ا", "ب", "ت", "ث", "ج", "ح", "خ", "د", "ذ", "ر", "ز", "س", "ش", "ص",
                                      "ض", "ط", "ظ", "ع", "غ", "ف", "ق", "ك", "ل", "م", "ن", "ه", "و", "ي"};

// Phone first: one column that fits a narrow screen, tables that scroll
// sideways in their own box, charts that scale to the width. Printed, the
// page drops its shadows, forms and links, and keeps the charts' colours.
const char* const kStyle =
    "body{font-family:'Noto Kufi Arabic','Noto Sans Arabic',sans-serif;background:#f7f9ff;color:#2d2d44;"
    "margin:0;padding:24px;line-height:1.5}h1{color:#5b3cc4;margin:.3em 0}section{background:#fff;"
    "border-radius:16px;padding:16px 20px;margin:0 0 20px;box-shadow:0 2px 8px rgba(60,60,120,.12)}"
    ".wide{overflow-x:auto}table{border-collapse:collapse;width:100%}"
    "th,td{padding:6px 10px;border-bottom:1px solid #e3e6f0;text-align:right;vertical-align:top}"
    "th{background:#eef1ff}.stars{color:#f5a623;white-space:nowrap}.none{color:#888}.scene{color:#666}"
    "td.answers{max-width:28em;overflow-wrap:anywhere}details{color:#666;font-size:.85em}"
    ".bar{display:inline-block;height:14px;background:#7c5cf0;border-radius:4px;vertical-align:middle}"
    ".letters{display:grid;grid-template-columns:repeat(auto-fill,minmax(92px,1fr));"
    "gap:8px}.letter{border:2px solid #e3e6f0;border-radius:12px;padding:6px;text-align:center}"
    ".letter b{display:block;font-size:2em}.letter.played{border-color:#ffc93c;background:#fffaf0}"
    "#letters-by-game{width:auto}#letters-by-game th,#letters-by-game td{text-align:center;padding:2px 10px;"
    "line-height:1.3}#letters-by-game th.glyph{position:sticky;right:0;background:#fff;font-size:1.25em;z-index:1;"
    "padding:2px 12px}#letters-by-game thead th{background:#eef1ff;font-size:.9em;min-width:6em}"
    "#letters-by-game thead th.glyph{font-size:.9em;min-width:0}#letters-by-game td.none{color:#bbb}"
    "#letters-by-game td.played{background:#fffaf0}"
    ".stars.latest{font-size:.8em;opacity:.8}"
    "svg.chart{display:block;width:100%;max-width:720px;height:auto}svg.chart.line{max-width:360px}"
    ".legend span{display:inline-block;width:12px;height:12px;border-radius:3px;margin:0 6px 0 2px}"
    ".legend .games{background:#7c5cf0}.legend .stars{background:#ffb400}.legend .minutes{background:#22a39f}"
    "@media (max-width:600px){body{padding:8px}section{padding:10px 12px;border-radius:12px}"
    "th,td{padding:4px 6px}.letters{grid-template-columns:repeat(auto-fill,minmax(64px,1fr));gap:6px}"
    ".letter b{font-size:1.6em}}"
    "@media print{body{background:#fff;padding:0 4mm;color:#000}section{box-shadow:none;border:1px solid #bbb;"
    "break-inside:avoid}form,.links{display:none}a{color:inherit;text-decoration:none}"
    "*{-webkit-print-color-adjust:exact;print-color-adjust:exact}.wide{overflow:visible}}";

// The title is inserted as it is and must already be escaped. The body element stays open; whoever
// calls this has to close it.
std::string page_head(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"ar\" dir=\"rtl\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
         title + " — عالم لومو</title><style>" + kStyle + "</style></head><body>";
}

// The letter number 1..28 a game was played on ("003"), or 0.
int letter_number(const std::string& played_on) {
  // The limit of three characters also keeps n at 999 or less, so the sum cannot overflow. "003"
  // gives 3, while "29" and "000" give 0.
  if (played_on.empty() || played_on.size() > 3) return 0;
  int n = 0;
  for (char c : played_on) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 28 ? n : 0;
}

// "YYYY-MM-DD" at the start of `text` as a day, when it is a real one.
std::optional<std::chrono::sys_days> day_at_start(const std::string& text) {
  // The length is tested first, so the fixed positions read here and below exist. Anything after
  // the tenth character, such as the time, is ignored.
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int y = 0, m = 0, d = 0;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[static_cast<std::size_t>(i)] < '0' || text[static_cast<std::size_t>(i)] > '9') return std::nullopt;
  // The loop has shown these positions to be digits, so stoi cannot throw.
  y = std::stoi(text.substr(0, 4));
  m = std::stoi(text.substr(5, 2));
  d = std::stoi(text.substr(8, 2));
  const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                        std::chrono::day{static_cast<unsigned>(d)}};
  // Rejects days the calendar does not have, such as 2024-02-30.
  if (!ymd.ok()) return std::nullopt;
  return std::chrono::sys_days{ymd};
}

// The day of a report: the device's day when it gives a readable one, else the server's.
std::chrono::sys_days day_of(const StoredReport& r) {
  // origin[4] is ended_at. Its date part is taken as written, without applying the offset, so a
  // game counts for the day the child's device showed.
  if (auto d = day_at_start(r.origin[4])) return *d;
  if (auto d = day_at_start(r.received_at)) return *d;
  // With neither date readable the report falls on 1970-01-01.
  return std::chrono::sys_days{};
}

// A day as Arabic readers write it, day first: "3/1", or "3/1/2027" with
// the year. The caller keeps it a left-to-right run of its own (<bdi>).
std::string day_text(std::chrono::sys_days day, bool with_year = false) {
  const std::chrono::year_month_day ymd{day};
  std::string s = std::to_string(static_cast<unsigned>(ymd.day())) + "/" +
                  std::to_string(static_cast<unsigned>(ymd.month()));
  if (with_year) s += "/" + std::to_string(static_cast<int>(ymd.year()));
  return s;
}

// Isolated as a left-to-right run, so the right-to-left page does not reorder the numbers around
// the slashes.
std::string day_html(std::chrono::sys_days day) { return "<bdi dir=\"ltr\">" + day_text(day, true) + "</bdi>"; }

// Seconds of play of a report's time text ("mm:ss" or "N s"), or 0.
int seconds_of(const std::string& t) {
  const auto colon = t.find(':');
  try {
    // "02:35" gives 2 * 60 + 35 = 155.
    if (colon != std::string::npos) return std::stoi(t.substr(0, colon)) * 60 + std::stoi(t.substr(colon + 1));
    // stoi stops at the first character that is not part of the number, so the " s" needs no
    // cutting. Text without a number, or one too large, throws and ends up as 0.
    if (t.size() > 2 && t.compare(t.size() - 2, 2, " s") == 0) return std::stoi(t);
  } catch (const std::exception&) {
  }
  return 0;
}

std::string bar(int value, int most) {
  // The largest value gets 160 pixels and the others their share: 3 of 12 gives 40. The minimum of
  // 4 keeps small counts visible, and the test on `most` avoids dividing by zero.
  const int width = most > 0 ? std::max(4, 160 * value / most) : 4;
  return "<span class=\"bar\" style=\"width:" + std::to_string(width) + "px\"></span> " + std::to_string(value);
}

// A game by its Arabic title from the pack, or, for a scene the titles do
// not know, by its scene name as text.
std::string game_html(const std::string& scene, const GameTitles& titles) {
  if (scene.empty()) return "—";
  const auto it = titles.find(scene);
  // The scene name stays available as a tooltip when a title replaces it.
  if (it != titles.end()) return "<bdi title=\"" + escape_html(scene) + "\">" + escape_html(it->second) + "</bdi>";
  return "<bdi class=\"scene\" dir=\"ltr\">" + escape_html(scene) + "</bdi>";
}

// The result is already HTML and must not be escaped again. An empty stored name counts as no
// name.
std::string shown_name(const std::string& id, const std::map<std::string, std::string>& names) {
  const auto it = names.find(id);
  return it != names.end() && !it->second.empty() ? escape_html(it->second) : "طفل رقم " + escape_html(id);
}

// Percent-encodes byte by byte for a query string: "a b" becomes "a%20b".
std::string link_id(const std::string& id) {
  std::string out;
  static const char* hex = "0123456789ABCDEF";
  // The unsigned type is needed twice: isalnum is undefined for negative values, and c >> 4 must
  // stay within the 16 digits.
  for (unsigned char c : id) {
    if (std::isalnum(c) || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// What a child did on one day.
struct Day {
  int played = 0, stars = 0, seconds = 0;
  // Rounds up, so any play at all shows as a minute: 61 seconds give 2, and 0 stays 0. Rounding
  // once per day, not per game, makes two games of 40 seconds 2 minutes.
  int minutes() const { return (seconds + 59) / 60; }
};

// One measure drawn per day: a bar of its own colour in each day's slot.
struct Series {
  // The same word also becomes the name of a data- attribute on each day's group, so it has to be
  // valid there too.
  const char* css;    // its class ("games", "stars", "minutes") and the legend's
  const char* fill;
  const char* name;   // Arabic, for the bar's tooltip
  // A plain function pointer, so the lambdas passed in cannot capture anything.
  int (*value)(const Day&);
};

// Kept a multiple of 7, since the child page prints kChartDays / 7 as the number of weeks.
constexpr int kChartDays = 28;

// A bar chart of `days`, the kChartDays days up to `last`, drawn as SVG by the
// page itself. Time runs right to left, as the page reads: the oldest day
// stands on the right, `last` on the left; the scale is on the right. Each
// day is a <g class="day"> with its date and values, each bar a <rect> with
// a tooltip; the first day of each week is named under the axis.
std::string day_chart(const char* id, const char* label, std::chrono::sys_days last,
                      const std::map<std::chrono::sys_days, Day>& days, std::initializer_list<Series> series) {
  // The plot spans 6 to 384, so each of the 28 days gets 378 / 28 = 13.5 units. The strip to the
  // right of 384 holds the scale's numbers.
  constexpr int w = 420, h = 210, top = 14, bottom = 170, left = 6, right = 384;
  constexpr double slot = double(right - left) / kChartDays;
  // Both ends belong to the chart, hence one day less than kChartDays.
  const std::chrono::sys_days first = last - std::chrono::days{kChartDays - 1};
  // Starting at 1 keeps top_value above zero when no day has a value, so y_of never divides by
  // zero. Days outside the window do not affect the scale.
  int most = 1;
  for (const auto& [day, d] : days)
    if (day >= first && day <= last)
      for (const Series& s : series) most = std::max(most, s.value(d));
  // A scale of whole steps: 1, 2, 5, 10, 20, 50, ... per grid line, four lines at most.
  int step = 1;
  for (int s : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000}) {
    step = s;
    if (most <= s * 4) break;
  }
  // Rounds up to a whole step, which puts the top grid line at the upper edge. A maximum of 23
  // picks step 10, since 5 * 4 = 20 is too small, and gives 30.
  const int top_value = ((most + step - 1) / step) * step;
  auto y_of = [&](int v) { return bottom - double(bottom - top) * v / top_value; };
  std::ostringstream svg;
  // Writes the computed coordinates with one decimal; whole numbers are not affected.
  svg.setf(std::ios::fixed);
  svg.precision(1);
  svg << "<svg class=\"chart\" id=\"" << id << "\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << w << ' '
      << h << "\" role=\"img\" aria-label=\"" << label << "\">";
  for (int v = 0; v <= top_value; v += step) {
    svg << "<line x1=\"" << left << "\" x2=\"" << right << "\" y1=\"" << y_of(v) << "\" y2=\"" << y_of(v)
        << "\" stroke=\"" << (v == 0 ? "#8a8aa8" : "#e3e6f0") << "\" stroke-width=\"1\"/><text x=\"" << right + 6
        << "\" y=\"" << y_of(v) + 4 << "\" font-size=\"12\" fill=\"#666\" text-anchor=\"start\">" << v << "</text>";
  }
  // Leaves one unit free on each side of the slot: two series get bars of 5.75 units, a single one
  // 11.5.
  const double bar_w = (slot - 2) / double(series.size());
  for (int i = 0; i < kChartDays; ++i) {
    const std::chrono::sys_days day = first + std::chrono::days{i};
    const double slot_right = right - slot * i;
    const auto it = days.find(day);
    // A day without play gets zeros and still has its group with data attributes, so the chart
    // always holds kChartDays groups.
    const Day d = it != days.end() ? it->second : Day{};
    const std::chrono::year_month_day ymd{day};
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    svg << "<g class=\"day\" data-day=\"" << iso << "\"";
    for (const Series& s : series) svg << " data-" << s.css << "=\"" << s.value(d) << "\"";
    svg << '>';
    std::size_t k = 0;
    for (const Series& s : series) {
      const int v = s.value(d);
      // k is raised before use, so the first series stands at the right of the slot and later ones
      // to its left. On the oldest day with two series, the first bar starts at 384 - 1 - 5.75 =
      // 377.25.
      const double x = slot_right - 1 - bar_w * double(++k);
      // Zero draws no bar; the value is still in the group's data attribute.
      if (v > 0) {
        svg << "<rect class=\"" << s.css << "\" x=\"" << x << "\" y=\"" << y_of(v) << "\" width=\"" << bar_w
            << "\" height=\"" << bottom - y_of(v) << "\" rx=\"1.5\" fill=\"" << s.fill << "\"><title>"
            << day_text(day) << ": " << v << ' ' << s.name << "</title></rect>";
      }
    }
    // Counted back from the last day: with 28 days these are i = 6, 13, 20 and 27.
    if ((kChartDays - 1 - i) % 7 == 0) {  // the latest day, and every seventh before it
      svg << "<line x1=\"" << slot_right - slot / 2 << "\" x2=\"" << slot_right - slot / 2 << "\" y1=\"" << bottom
          << "\" y2=\"" << bottom + 5 << "\" stroke=\"#8a8aa8\"/><text x=\"" << slot_right - slot / 2 << "\" y=\""
          << bottom + 20 << "\" font-size=\"12\" fill=\"#444\" text-anchor=\"middle\" direction=\"ltr\">"
          << day_text(day) << "</text>";
    }
    svg << "</g>";
  }
  svg << "</svg>";
  std::string legend = "<p class=\"legend\">";
  // The legend takes its colours from kStyle by class, the bars take theirs from `fill`; a change
  // to one needs the same change in the other.
  for (const Series& s : series) legend += std::string("<span class=\"") + s.css + "\"></span>" + s.name + " ";
  legend += "<small class=\"none\">(الأحدث على اليسار)</small></p>";
  return legend + svg.str();
}

}  // namespace

std::string render_children_page(const std::vector<StoredReport>& reports,
                                 const std::map<std::string, std::string>& names, const GameTitles& titles) {
  // The map sorts by id, so the order of first appearance is kept separately. With the newest
  // report first, the child who played last heads the table.
  std::vector<std::string> order;
  std::map<std::string, std::vector<const StoredReport*>> by_child;
  for (const auto& r : reports) {
    // Reports without a player id have no row here but still appear in the full list further down.
    if (r.origin[0].empty()) continue;
    if (!by_child.count(r.origin[0])) order.push_back(r.origin[0]);
    // Pointers into the caller's vector, which must stay unchanged while the page is built.
    by_child[r.origin[0]].push_back(&r);
  }
  std::ostringstream html;
  html << page_head("تقدّم الأطفال") << "<h1>تقدّم الأطفال</h1><section><h2>الأطفال</h2>";
  if (order.empty()) html << "<p class=\"none\">لم يصل تقرير من طفل بعد.</p>";
  else {
    html << "<div class=\"wide\"><table id=\"children\"><thead><tr><th>الطفل</th><th>الألعاب</th><th>النجوم</th>"
         << "<th>آخر لعبة</th></tr></thead><tbody>";
    for (const std::string& id : order) {
      int stars = 0;
      // A missing rating is -1 and would lower the total, so it is raised to 0.
      for (const StoredReport* r : by_child[id]) stars += std::max(0, read_report(*r).stars);
      const StoredReport& last = *by_child[id].front();
      html << "<tr class=\"child\"><td><a href=\"/reports?child=" << link_id(id) << "\">" << shown_name(id, names)
           << "</a></td><td>" << by_child[id].size() << "</td><td class=\"stars\">★ " << stars << "</td><td>"
           << game_html(last.origin[1], titles) << " — " << day_html(day_of(last)) << "</td></tr>";
    }
    html << "</tbody></table></div>";
  }
  html << "</section>";
  // Then every report, as the page has always shown them.
  std::string all = render_reports_page(reports, "");
  // Drops the second page's head by starting at its heading. The tail of that page also closes
  // this one's body and html elements, which is why they are not closed here.
  const auto start = all.find("<h1>");
  html << all.substr(start == std::string::npos ? 0 : start);
  return html.str();
}

std::string render_child_page(const std::string& player_id, const std::vector<StoredReport>& all,
                              const std::string& name, const GameTitles& titles) {
  std::vector<const StoredReport*> reports;  // newest first
  for (const auto& r : all)
    if (r.origin[0] == player_id) reports.push_back(&r);
  // Escaped once here, then used both as the page title and as the heading.
  const std::string title = name.empty() ? "طفل رقم " + escape_html(player_id) : escape_html(name);
  std::ostringstream html;
  // The form sends the player id in a hidden field along with the name, so the receiver knows whom
  // the name belongs to.
  html << page_head(title) << "<p class=\"links\"><a href=\"/reports\">كل الأطفال</a></p><h1>" << title << "</h1>"
       << "<form method=\"post\" action=\"/reports/name\"><input type=\"hidden\" name=\"child\" value=\""
       << escape_html(player_id) << "\"><label>اسم الطفل: <input name=\"name\" maxlength=\"40\" value=\""
       << escape_html(name) << "\"></label> <button type=\"submit\">حفظ</button></form>"
       << "<p class=\"links\"><a href=\"/reports/csv?child=" << link_id(player_id) << "\">تنزيل التقارير (CSV)</a></p>";
  // Leaving here also guarantees that `days` has an entry when the charts look for the last day
  // below.
  if (reports.empty()) {
    html << "<p class=\"none\">لم يصل تقرير من هذا الطفل بعد.</p></body></html>\n";
    return html.str();
  }
  // Per game.
  struct Game { int played = 0, best = -1, latest = -1, stars = 0; };
  // Games in the order they were last played; the map beside it would list them by name.
  std::vector<std::string> game_order;
  std::map<std::string, Game> games;
  // Per letter: best and latest stars, by game; wrong answers by letter.
  struct Cell { int played = 0, best = -1, latest = -1; };
  // 29 cells let letter numbers 1 to 28 serve as the index directly; cell 0 stays empty.
  std::array<Cell, 29> letters{};
  std::map<std::string, std::array<Cell, 29>> letters_by_game;  // the letter games only
  std::map<std::string, int> wrong;
  std::map<std::chrono::sys_days, Day> days;
  std::vector<std::pair<std::string, std::string>> done;  // pictures, jigsaws and stories: game, what
  for (const StoredReport* r : reports) {  // newest first: the first seen is the latest
    const ReadableReport rr = read_report(*r);
    const std::string& game = r->origin[1];
    if (!games.count(game)) game_order.push_back(game);
    Game& g = games[game];
    // The count is 0 only at the first, newest report, so later ones leave `latest` alone. It is
    // -1 when that newest report has no rating, even if older ones do.
    if (g.played++ == 0) g.latest = rr.stars;
    // Starting from -1, `best` stays negative until a rated report comes, and star_text then shows
    // a dash.
    g.best = std::max(g.best, rr.stars);
    g.stars += std::max(0, rr.stars);
    const int letter = letter_number(r->origin[2]);
    if (letter) {
      // One pass updates the letter's overall cell and its cell for this game. Indexing creates
      // the game's array on first use, so letters_by_game ends up with letter games only.
      for (Cell* c : {&letters[static_cast<std::size_t>(letter)], &letters_by_game[game][static_cast<std::size_t>(letter)]}) {
        if (c->played++ == 0) c->latest = rr.stars;
        c->best = std::max(c->best, rr.stars);
      }
      // The answers that are not the letter played on are wrong ones.
      std::stringstream list(rr.answers);
      // Empty pieces are skipped. Mistakes are filed under the letter that was played, not the one
      // chosen: for letter 2, the answers "ب,ت,ب" add one mistake to "ب".
      for (std::string a; std::getline(list, a, ',');) {
        if (!a.empty() && a != kLetters[letter - 1]) ++wrong[kLetters[letter - 1]];
      }
    } else if (!r->origin[2].empty()) {
      // A played_on text that is no letter number names a picture or story. Each report adds its
      // own entry, so repeated plays are listed repeatedly.
      done.emplace_back(game, r->origin[2]);
    }
    Day& d = days[day_of(*r)];
    ++d.played;
    d.stars += std::max(0, rr.stars);
    // Added up in seconds and turned into minutes only when shown; a time text that cannot be read
    // adds 0.
    d.seconds += seconds_of(rr.time_used);
  }
  html << "<section><h2>الألعاب</h2><div class=\"wide\"><table id=\"games\"><thead><tr><th>اللعبة</th>"
       << "<th>مرات اللعب</th><th>أفضل نجوم</th><th>آخر نجوم</th></tr></thead><tbody>";
  int most = 0;
  // The most played game sets the scale, and its bar gets the full width.
  for (const auto& [_, g] : games) most = std::max(most, g.played);
  for (const std::string& name_of_game : game_order) {
    const Game& g = games[name_of_game];
    html << "<tr><td>" << game_html(name_of_game, titles) << "</td><td>" << bar(g.played, most)
         << "</td><td class=\"stars\">" << star_text(g.best) << "</td><td class=\"stars\">" << star_text(g.latest)
         << "</td></tr>";
  }
  html << "</tbody></table></div></section><section><h2>الحروف</h2><div class=\"letters\" id=\"letters\">";
  // Goes through the whole alphabet, so letters not played yet are shown as well.
  for (int n = 1; n <= 28; ++n) {
    const Cell& c = letters[static_cast<std::size_t>(n)];
    html << "<div class=\"letter" << (c.played ? " played" : "") << "\"><b>" << kLetters[n - 1] << "</b>";
    if (c.played) {
      html << "<div class=\"stars\" title=\"أفضل\">" << star_text(c.best) << "</div><div class=\"stars\" title=\"آخر\">"
           << star_text(c.latest) << "</div><small>" << c.played << " مرة</small>";
    } else {
      html << "<small class=\"none\">لم يُلعب بعد</small>";
    }
    html << "</div>";
  }
  html << "</div><p><small>السطر الأول: أفضل النجوم، والثاني: آخر النجوم.</small></p>";
  // The same letters game by game: a column for each letter game played
  // (latest first), a row for each letter, so that it reads down a phone.
  std::vector<const std::string*> letter_games;
  for (const std::string& g : game_order)
    if (letters_by_game.count(g)) letter_games.push_back(&g);
  // The table is left out altogether when no report was for a letter.
  if (!letter_games.empty()) {
    html << "<h3>الحروف في كل لعبة</h3><div class=\"wide\"><table id=\"letters-by-game\"><thead><tr>"
         << "<th class=\"glyph\">الحرف</th>";
    for (const std::string* g : letter_games) html << "<th>" << game_html(*g, titles) << "</th>";
    html << "</tr></thead><tbody>";
    for (int n = 1; n <= 28; ++n) {
      html << "<tr><th class=\"glyph\">" << kLetters[n - 1] << "</th>";
      for (const std::string* g : letter_games) {
        // Only games with an entry in the map are in letter_games, so this lookup does not add
        // one.
        const Cell& c = letters_by_game[*g][static_cast<std::size_t>(n)];
        // Three cases: not played, played without ever getting a rating (shown as a number of
        // plays), and rated.
        if (!c.played) html << "<td class=\"none\" title=\"لم يُلعب بعد\">—</td>";
        else if (c.best < 0) html << "<td class=\"played\">لُعب " << c.played << " مرة</td>";
        else
          html << "<td class=\"played\"><span class=\"stars\" title=\"أفضل\">" << star_text(c.best)
               << "</span> <span class=\"stars latest\" title=\"آخر\">" << star_text(c.latest) << "</span></td>";
      }
      html << "</tr>";
    }
    html << "</tbody></table></div><p><small>في كل خانة: أفضل النجوم، ثم آخر النجوم (أصغر). —: لم يُلعب بعد في هذه "
            "اللعبة.</small></p>";
  }
  html << "</section>";
  // The charts end on the last day played, so that a child who played weeks ago still shows.
  const std::chrono::sys_days last = days.rbegin()->first;
  html << "<section><h2>الألعاب والنجوم كل يوم</h2><p class=\"none\"><small>آخر " << kChartDays / 7
       << " أسابيع، حتى " << day_html(last) << "</small></p>"
       << day_chart("chart-games", "الألعاب والنجوم كل يوم", last, days,
                    {{"games", "#7c5cf0", "ألعاب", [](const Day& d) { return d.played; }},
                     {"stars", "#ffb400", "نجوم", [](const Day& d) { return d.stars; }}})
       << "</section><section><h2>وقت اللعب كل يوم</h2>"
       << day_chart("chart-minutes", "دقائق اللعب كل يوم", last, days,
                    {{"minutes", "#22a39f", "دقائق", [](const Day& d) { return d.minutes(); }}});
  html << "<details><summary>الأرقام يومًا يومًا</summary><div class=\"wide\"><table id=\"days\"><thead><tr>"
       << "<th>اليوم</th><th>الألعاب</th><th>النجوم</th><th>دقائق اللعب</th></tr></thead><tbody>";
  int shown = 0;
  // `days` holds only days with play, so this table lists up to 28 of those and can reach further
  // back than the charts, which count calendar days.
  for (auto it = days.rbegin(); it != days.rend() && shown < kChartDays; ++it, ++shown) {
    html << "<tr><td>" << day_html(it->first) << "</td><td>" << it->second.played << "</td><td>"
         << it->second.stars << "</td><td>" << it->second.minutes() << "</td></tr>";
  }
  html << "</tbody></table></div></details></section>";
  // Copied into a vector because a map cannot be reordered by its values.
  std::vector<std::pair<std::string, int>> practice(wrong.begin(), wrong.end());
  // Most mistakes first. The order among equal counts is not fixed, and that can decide which
  // letters make the five shown.
  std::sort(practice.begin(), practice.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  html << "<section><h2>حروف تحتاج إلى تدريب</h2>";
  if (practice.empty()) html << "<p class=\"none\">لا أخطاء بعد.</p>";
  else {
    html << "<ul id=\"practice\">";
    for (std::size_t i = 0; i < practice.size() && i < 5; ++i)
      html << "<li><b>" << practice[i].first << "</b>: " << practice[i].second << " إجابة خاطئة</li>";
    html << "</ul>";
  }
  html << "</section><section><h2>الصور والقصص</h2>";
  if (done.empty()) html << "<p class=\"none\">لا شيء بعد.</p>";
  else {
    html << "<ul id=\"done\">";
    // The game name is escaped inside game_html, the picture or story name here.
    for (const auto& [game, what] : done) html << "<li>" << game_html(game, titles) << ": " << escape_html(what) << "</li>";
    html << "</ul>";
  }
  html << "</section></body></html>\n";
  return html.str();
}

// Columns are the time received, the report fields, the report id and the origin fields. Without a
// matching report the result is the header line alone.
std::string render_child_csv(const std::string& player_id, const std::vector<StoredReport>& oldest_first) {
  // Every value quoted; a leading = + - @ would be a formula to a spreadsheet, so it gets a quote mark first.
  auto cell = [](const std::string& raw) {
    std::string v = valid_utf8(raw);
    if (!v.empty() && (v[0] == '=' || v[0] == '+' || v[0] == '-' || v[0] == '@')) v.insert(0, "'");
    std::string out = "\"";
    for (char c : v) {
      // A quote inside a quoted value is written twice, so a"b becomes "a""b". Commas and line
      // breaks need nothing more than the surrounding quotes.
      if (c == '"') out += '"';
      out += c;
    }
    return out + "\"";
  };
  std::string csv = "received_at";
  // The rows below write their values in this same order; a column added to one must be added to
  // the other at the same place.
  for (const char* f : kReportFields) csv += std::string(",") + f;
  csv += ",report_id";
  for (const char* f : kOriginFields) csv += std::string(",") + f;
  csv += "\r\n";
  for (const StoredReport& r : oldest_first) {
    if (r.origin[0] != player_id) continue;
    csv += cell(r.received_at);
    for (const std::string& f : r.fields) csv += "," + cell(f);
    csv += "," + cell(r.report_id);
    for (const std::string& f : r.origin) csv += "," + cell(f);
    csv += "\r\n";
  }
  return csv;
}

// Does not filter: only_student just adds the line saying whose reports these are, so the caller
// must pass a list already limited to that player.
std::string render_reports_page(const std::vector<StoredReport>& reports, const std::string& only_student) {
  // Players in the order of their newest report.
  std::vector<std::string> order;
  std::map<std::string, std::vector<const StoredReport*>> by_player;
  for (const auto& r : reports) {
    // Grouped by student_id, unlike the children's table, which goes by player_id. Reports without
    // one share a section headed by a dash.
    const std::string& id = r.field("student_id");
    if (!by_player.count(id)) order.push_back(id);
    by_player[id].push_back(&r);
  }
  std::ostringstream html;
  html << page_head("تقارير الأداء") << "<h1>تقارير الأداء</h1>";
  if (!only_student.empty()) html << "<p>اللاعب " << escape_html(only_student) << " فقط. <a href=\"/reports\">كل اللاعبين</a></p>";
  if (reports.empty()) html << "<p class=\"none\">لم يصل أي تقرير بعد.</p>";
  for (const std::string& id : order) {
    const auto& list = by_player[id];
    // star_chart expects the newest report first, and the grouping above preserves that order.
    html << "<section><h2>رقم اللاعب: " << escape_html(id.empty() ? "—" : id) << " <small>(" << list.size()
         << " تقرير)</small></h2>" << star_chart(list)
         << "<div class=\"wide\"><table><thead><tr><th>وصل في</th><th>اللعبة</th><th>الإجابات</th><th>مدة اللعب</th>"
         << "<th>العدد</th><th>النجوم</th><th>الحقول</th></tr></thead><tbody>";
    for (const StoredReport* r : list) {
      const ReadableReport rr = read_report(*r);
      html << "<tr><td>" << escape_html(r->received_at) << "</td><td>" << escape_html(rr.game.empty() ? "—" : rr.game)
           << "</td><td class=\"answers\">" << escape_html(rr.answers) << "</td><td>" << escape_html(rr.time_used)
           << "</td><td>" << escape_html(rr.count) << "</td><td class=\"stars\">" << star_text(rr.stars)
           << "</td><td><details><summary>عرض</summary>";
      // The fields as stored, folded away, so values that read_report did not place in a column
      // can still be seen.
      for (std::size_t i = 0; i < kReportFields.size(); ++i) {
        html << "<div><b>" << kReportFields[i] << "</b>: " << escape_html(r->fields[i]) << "</div>";
      }
      html << "</details></td></tr>";
    }
    html << "</tbody></table></div></section>";
  }
  html << "</body></html>\n";
  return html.str();
}

bool is_loopback_address(const std::string& addr) {
  in_addr v4{};
  if (inet_pton(AF_INET, addr.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, addr.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    if (IN6_IS_ADDR_V4MAPPED(&v6)) return v6.s6_addr[12] == 127;
  }
  // Text that is no numeric address, such as "localhost", ends here as well.
  return false;
}

ReportsAccess check_reports_access(const std::string& remote_addr, const std::string& authorization,
                                   const std::string& key) {
  // Tested before the key, so a request from the machine itself needs none, whether or not one is
  // set.
  if (is_loopback_address(remote_addr)) return ReportsAccess::allowed;
  // With no key configured nothing a remote client sends could match, so the answer is refused and
  // not needs_key.
  if (key.empty()) return ReportsAccess::refused;
  std::string offered;
  if (authorization.rfind("Basic ", 0) == 0) {
    const std::string pair = base64_decode(authorization.substr(6));
    // Only what follows the first colon is compared: the user name is ignored, and the password
    // may contain colons itself.
    const auto colon = pair.find(':');
    if (colon != std::string::npos) offered = pair.substr(colon + 1);
  } else if (authorization.rfind("Bearer ", 0) == 0) {
    offered = authorization.substr(7);
  }
  // Missing, unreadable and wrong credentials all lead to needs_key, so the answer does not tell
  // them apart.
  if (!offered.empty() && same_secret(offered, key)) return ReportsAccess::allowed;
  return ReportsAccess::needs_key;
}

}  // namespace lumo::server

#include "reports_page.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "text_util.hpp"

namespace lumo::server {

namespace {

// Stored text as HTML text: markup escaped, broken UTF-8 shown as U+FFFD.
std::string escape_html(const std::string& raw) {
  const std::string s = valid_utf8(raw);
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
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
  if (colon == std::string::npos || colon == 0 || colon + 1 >= s.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i != colon && (s[i] < '0' || s[i] > '9')) return false;
  }
  return true;
}

int stars_of(const std::string& s) {
  if (s.size() == 1 && s[0] >= '0' && s[0] <= '3') return s[0] - '0';
  return -1;
}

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
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned char>(x ^ y);
  }
  return diff == 0;
}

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
  for (auto it = newest_first.rbegin(); it != newest_first.rend(); ++it) {
    const int s = read_report(**it).stars;
    if (s >= 0) stars.push_back(s);
  }
  if (stars.empty()) return "<p class=\"none\">لا توجد نجوم بعد.</p>";
  const int w = 360, h = 110, pad = 16;
  const double step = stars.size() > 1 ? double(w - 2 * pad) / double(stars.size() - 1) : 0.0;
  auto x_of = [&](std::size_t i) { return w - pad - step * double(i); };
  auto y_of = [&](int s) { return h - pad - (h - 2 * pad) * s / 3.0; };
  std::ostringstream svg;
  svg << "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
      << "\" viewBox=\"0 0 " << w << ' ' << h << "\" role=\"img\" aria-label=\"النجوم عبر الزمن\">";
  for (int s = 0; s <= 3; ++s) {
    svg << "<line x1=\"" << pad << "\" x2=\"" << w - pad << "\" y1=\"" << y_of(s) << "\" y2=\"" << y_of(s)
        << "\" stroke=\"#e3e6f0\" stroke-width=\"1\"/>";
  }
  svg << "<polyline fill=\"none\" stroke=\"#f5a623\" stroke-width=\"3\" points=\"";
  for (std::size_t i = 0; i < stars.size(); ++i) svg << x_of(i) << ',' << y_of(stars[i]) << ' ';
  svg << "\"/>";
  for (std::size_t i = 0; i < stars.size(); ++i) {
    svg << "<circle cx=\"" << x_of(i) << "\" cy=\"" << y_of(stars[i]) << "\" r=\"5\" fill=\"#ffd23f\" "
        << "stroke=\"#c47f00\" stroke-width=\"2\"><title>" << stars[i] << "</title></circle>";
  }
  svg << "</svg>";
  return svg.str();
}

}  // namespace

ReadableReport read_report(const StoredReport& r) {
  auto f = [&](int i) -> const std::string& { return r.fields[static_cast<std::size_t>(i)]; };
  ReadableReport out;
  out.stars = stars_of(f(9));
  // Game status records (mole game) carry JSON in data0. What a stored
  // document holds is outside input: a member of another type than the
  // page expects is shown as the JSON text it is.
  if (!f(0).empty() && f(0)[0] == '{') {
    const nlohmann::json doc = nlohmann::json::parse(f(0), nullptr, false);
    if (doc.is_object()) {
      auto text_of = [](const nlohmann::json& v) {
        return v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      };
      if (auto it = doc.find("game_code"); it != doc.end() && !it->is_null()) out.game = text_of(*it);
      if (auto it = doc.find("answers"); it != doc.end()) {
        if (it->is_array()) {
          for (const auto& a : *it) {
            if (!out.answers.empty()) out.answers += ",";
            out.answers += text_of(a);
          }
        } else {
          out.answers = text_of(*it);
        }
      }
      if (auto it = doc.find("time_period"); it != doc.end()) out.time_used = text_of(*it) + " s";
      if (auto it = doc.find("result"); it != doc.end()) out.count = text_of(*it);
      return out;
    }
  }
  // The letter-game panels put the clock text in data2, data3 or data4; where
  // it stands tells which layout the panel used.
  if (is_clock_text(f(2))) {
    out = {f(0), f(1), f(2), f(3), out.stars};
  } else if (is_clock_text(f(3))) {
    out = {f(1), f(2), f(3), f(4), out.stars};
  } else if (is_clock_text(f(4))) {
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

std::string render_reports_page(const std::vector<StoredReport>& reports, const std::string& only_student) {
  // Players in the order of their newest report.
  std::vector<std::string> order;
  std::map<std::string, std::vector<const StoredReport*>> by_player;
  for (const auto& r : reports) {
    const std::string& id = r.field("student_id");
    if (!by_player.count(id)) order.push_back(id);
    by_player[id].push_back(&r);
  }
  std::ostringstream html;
  html << "<!DOCTYPE html>\n<html lang=\"ar\" dir=\"rtl\"><head><meta charset=\"utf-8\">"
       << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
       << "<title>تقارير الأداء — عالم لومو</title><style>"
       << "body{font-family:'Noto Kufi Arabic','Noto Sans Arabic',sans-serif;background:#f7f9ff;color:#2d2d44;"
       << "margin:0;padding:24px}h1{color:#5b3cc4}section{background:#fff;border-radius:16px;padding:16px 20px;"
       << "margin:0 0 20px;box-shadow:0 2px 8px rgba(60,60,120,.12)}table{border-collapse:collapse;width:100%}"
       << "th,td{padding:6px 10px;border-bottom:1px solid #e3e6f0;text-align:right;vertical-align:top}"
       << "th{background:#eef1ff}.stars{color:#f5a623;white-space:nowrap}.none{color:#888}"
       << "td.answers{max-width:28em;overflow-wrap:anywhere}details{color:#666;font-size:.85em}"
       << "</style></head><body><h1>تقارير الأداء</h1>";
  if (!only_student.empty()) html << "<p>اللاعب " << escape_html(only_student) << " فقط. <a href=\"/reports\">كل اللاعبين</a></p>";
  if (reports.empty()) html << "<p class=\"none\">لم يصل أي تقرير بعد.</p>";
  for (const std::string& id : order) {
    const auto& list = by_player[id];
    html << "<section><h2>رقم اللاعب: " << escape_html(id.empty() ? "—" : id) << " <small>(" << list.size()
         << " تقرير)</small></h2>" << star_chart(list)
         << "<table><thead><tr><th>وصل في</th><th>اللعبة</th><th>الإجابات</th><th>مدة اللعب</th>"
         << "<th>العدد</th><th>النجوم</th><th>الحقول</th></tr></thead><tbody>";
    for (const StoredReport* r : list) {
      const ReadableReport rr = read_report(*r);
      html << "<tr><td>" << escape_html(r->received_at) << "</td><td>" << escape_html(rr.game.empty() ? "—" : rr.game)
           << "</td><td class=\"answers\">" << escape_html(rr.answers) << "</td><td>" << escape_html(rr.time_used)
           << "</td><td>" << escape_html(rr.count) << "</td><td class=\"stars\">" << star_text(rr.stars)
           << "</td><td><details><summary>عرض</summary>";
      for (std::size_t i = 0; i < kReportFields.size(); ++i) {
        html << "<div><b>" << kReportFields[i] << "</b>: " << escape_html(r->fields[i]) << "</div>";
      }
      html << "</details></td></tr>";
    }
    html << "</tbody></table></section>";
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
  return false;
}

ReportsAccess check_reports_access(const std::string& remote_addr, const std::string& authorization,
                                   const std::string& key) {
  if (is_loopback_address(remote_addr)) return ReportsAccess::allowed;
  if (key.empty()) return ReportsAccess::refused;
  std::string offered;
  if (authorization.rfind("Basic ", 0) == 0) {
    const std::string pair = base64_decode(authorization.substr(6));
    const auto colon = pair.find(':');
    if (colon != std::string::npos) offered = pair.substr(colon + 1);
  } else if (authorization.rfind("Bearer ", 0) == 0) {
    offered = authorization.substr(7);
  }
  if (!offered.empty() && same_secret(offered, key)) return ReportsAccess::allowed;
  return ReportsAccess::needs_key;
}

}  // namespace lumo::server

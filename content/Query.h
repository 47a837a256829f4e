#pragma once
// Addresses of the content server's query service and the player parameter.
//   <content>/App/Get.php?game_code=<code>[&lumo=<player id>]
// Codes are used exactly as built, without escaping. An empty player id still
// ends the query in "&lumo=".
#include <string>
#include <string_view>

namespace lumo::content {

// "<content server>/App/Get.php?game_code=" — the base every loader appends to.
std::string QueryBase();
// QueryBase() + code.
std::string GameQuery(std::string_view gameCode);
// url + "&lumo=" + the stored player id ("" until it is fetched).
std::string WithPlayer(std::string_view url);
// GameQuery(code) followed by the player parameter.
std::string PlayerQuery(std::string_view gameCode);

// Letter-keyed base + the stored letter code ("LinkLettre"), appended as stored.
std::string LetterKeyed(std::string_view base);

// Absolute addresses on the servers (path starts with "/").
std::string ContentUrl(std::string_view path);
std::string ReportingUrl(std::string_view path);
std::string SiteUrl(std::string_view path);

inline constexpr std::string_view kPlayerIdPath = "/App/GetLumo.php?os=1";
inline constexpr std::string_view kReportPath = "/api/performance/save";
inline constexpr std::string_view kLetterNamePath = "/media/sounds/letters_name/";

}  // namespace lumo::content

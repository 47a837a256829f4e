#pragma once
// The Arabic title of each game by its scene name, for the grown-ups' pages
// (the progress page here, the reports page through the content pack's
// "game-titles.json"). The shell keeps no game table of its own: each game
// area registers the titles of its catalogue's rows when it registers its
// scenes. A scene no area registered reads as its scene name.
#include <map>
#include <string>
#include <string_view>

namespace lumo::shell {

void RegisterGameTitle(std::string_view scene, std::string_view title);
// The title registered for `scene`, or `scene` itself.
std::string GameTitle(std::string_view scene);
// Every registered title, by scene name.
const std::map<std::string, std::string, std::less<>>& GameTitles();

}  // namespace lumo::shell

// lumo-game-titles: writes the Arabic title of every game, by scene name, as
// one JSON object ({"BeeGame": "لعبة النحلة", ...}) to FILE, for the content
// server's reports page. The titles are the games' catalogues' own: the tool
// registers the app's scenes as the app does at start, and dumps what the
// game areas registered (shell/settings/GameTitles.h).
//
//   lumo-game-titles FILE
#include <filesystem>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/Scenes.h"
#include "shell/settings/GameTitles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: lumo-game-titles FILE\n";
    return 2;
  }
  lumo::app::RegisterScenes();
  nlohmann::json titles = nlohmann::json::object();
  for (const auto& [scene, title] : lumo::shell::GameTitles()) titles[scene] = title;
  if (titles.empty()) {
    std::cerr << "lumo-game-titles: no game registered a title\n";
    return 1;
  }
  // Written beside, then renamed: the server never reads half a file.
  const std::filesystem::path out = argv[1], tmp = out.string() + ".tmp";
  std::error_code ec;
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f << titles.dump(1) << "\n";
    if (!f.flush()) {
      std::cerr << "lumo-game-titles: cannot write " << tmp << "\n";
      return 1;
    }
  }
  std::filesystem::rename(tmp, out, ec);
  if (ec) {
    std::cerr << "lumo-game-titles: cannot write " << out << ": " << ec.message() << "\n";
    return 1;
  }
  return 0;
}

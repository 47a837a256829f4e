// Shared by the server's fuzz targets: a scratch folder (on tmpfs when there
// is one) and the fixture pack of the server tests without its delays, so
// that every input runs at full speed.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace lumo::fuzz {

inline std::filesystem::path scratch_dir(const std::string& name) {
  const char* shm = "/dev/shm";
  const std::filesystem::path base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
  std::filesystem::path dir = base / ("lumo-fuzz-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The basic test pack, copied into `dir` with every "delay_ms" taken out of
// its faults.
inline std::filesystem::path quick_pack(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  const fs::path pack = dir / "pack";
  fs::remove_all(pack);
  fs::copy(LUMO_FUZZ_BASIC_PACK, pack, fs::copy_options::recursive);
  std::ifstream in(pack / "faults.json");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json faults = nlohmann::json::parse(text.str());
  for (auto& [key, fault] : faults.items()) fault.erase("delay_ms");
  std::ofstream(pack / "faults.json") << faults.dump();
  return pack;
}

}  // namespace lumo::fuzz

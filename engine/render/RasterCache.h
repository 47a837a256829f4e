#pragma once
// Rasterised pictures kept on disk, so that built-in art is rasterised once
// per size, not at every start. A file holds one picture at one size, named
// after the picture, the size and a hash of the source bytes (and of the
// rasteriser's version), so an edited SVG or a new library version simply
// misses and is rasterised again:
//
//   <folder>/<name, "/" as "~">@<width>x<height>-<hash>.zst
//
// The content is the RGBA8 pixels, their edge colour spread for filtering
// (Texture2D::SpreadEdgeColour), compressed with zstd behind a small header.
// Two folders are looked in: <resources>/sprite-cache (made at build time for
// the natural size of every sprite) and <Settings::cacheDir()>/sprites (made
// at run time for the sizes the app asks for). Thread-safe.
#include <cstdint>
#include <string>
#include <vector>

namespace lumo::rastercache {

uint64_t Hash(const std::vector<uint8_t>& sourceBytes);
std::string FileName(const std::string& name, int width, int height, uint64_t hash);
// The built-in folder first, then the run-time one.
std::vector<std::string> Folders();
std::string RunTimeFolder();

// False when the file is missing, not ours, or not this size.
bool Read(const std::string& path, int width, int height, std::vector<uint8_t>& rgba);
bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error = nullptr);
// Write on the cache's own thread; the caller goes on at once.
void WriteLater(std::string path, int width, int height, std::vector<uint8_t> rgba);
// Waits until every WriteLater so far is on disk (tests, tools).
void Flush();

// Warm start. The files read until the window first shows a scene are listed
// in <Settings::cacheDir()>/first-frame-<first scene>.list. StartWarmUp (desktop app, first
// thing in main) unpacks the listed files on a thread of its own while the
// window and its GL context come up, and Read then takes their pixels from
// there instead of unpacking them on the way to the first frame. WarmUpDone
// (once the first frame is shown) writes the list when it changed and frees
// whatever was unpacked and not asked for. Both do nothing on a second call;
// without StartWarmUp, Read works as ever and no list is kept.
void StartWarmUp(const std::string& firstScene);
void WarmUpDone();

}  // namespace lumo::rastercache

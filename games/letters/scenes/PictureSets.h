#pragma once
// The file names of the two picture games' pictures and word sounds (scene
// settings of their trackers and of the exact photo's card), written once.
// They must agree with the content sets: the pack's README says the same
// ("Scene settings that go with the sets"), and the pack check test compares
// both with the generated sets. A picture is "Imagepath" + a name, a word
// sound "MusicPathpath" + a name; the lists are separated by the Arabic comma.
// No includes: the pack check test reads this file on its own.

namespace lumo::letters::picture_sets {

// Exact photo: card k of the set shows picture k (36 cards, three a round);
// round k's right card speaks word k.
inline constexpr const char* kExactTexturestring =
    "1.png،2.png،3.png،4.png،5.png،6.png،7.png،8.png،9.png،10.png،11.png،12.png،13.png،14.png،15.png،16.png،17.png،18.png،19.png،20.png،21.png،22.png،23.png،24.png،25.png،26.png،27.png،28.png،29.png،30.png،31.png،32.png،33.png،34.png،35.png،36.png";
inline constexpr const char* kExactUrlss = "1.mp3،2.mp3،3.mp3،4.mp3،5.mp3،6.mp3،7.mp3،8.mp3،9.mp3،10.mp3،11.mp3،12.mp3";

// Picture and word: round k shows picture k and speaks word k.
inline constexpr const char* kPawTexturestring = "1.png،2.png،3.png،4.png،5.png،6.png،7.png،8.png،9.png،10.png،11.png،12.png";
inline constexpr const char* kPawUrlss = "1.mp3،2.mp3،3.mp3،4.mp3،5.mp3،6.mp3،7.mp3،8.mp3،9.mp3،10.mp3،11.mp3،12.mp3";

}  // namespace lumo::letters::picture_sets

#pragma once
// "Start again" in the grown-ups' settings: clears this installation's progress
// so that a child starts the app anew. Progress is what the games keep of what
// the child did: the done marks of pictures, colourings and stories (whole
// numbers kept under the picture's or story's own address), the best scores
// and the letter last chosen. The player id, the privacy answer, the volumes,
// the reports waiting to be sent and the child's saved drawings stay.
#include <string>

namespace lumo::shell {

// Whether the preference `key` holds progress that "start again" clears.
bool IsProgressKey(const std::string& key);
// Clears every progress key and saves the store; returns how many went.
int ClearProgress();

}  // namespace lumo::shell

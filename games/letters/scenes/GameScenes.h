#pragma once
// The builders of the letter games' scenes, one file each in scenes/.
namespace lumo::letters {

void BuildBalloonGame();
void BuildBeeGame();
void BuildBirdGame();
void BuildButterflyGame();
void BuildFishGame();
void BuildFrogGame();
void BuildParrotGame();
void BuildRabbitGame();
void BuildRobinHoodGame();
void BuildSpiderGame();
void BuildSupermanGame();
void BuildWitchGame();
void BuildExactPhotoGame();
void BuildPictureWordGame();
void BuildCarGame();

}  // namespace lumo::letters

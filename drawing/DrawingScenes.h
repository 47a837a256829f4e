#pragma once
// The scenes of drawing and colouring: the colouring board "DrwingGame" and
// the child's own drawings "MyDrawings".
namespace lumo::drawing {

void RegisterScenes();
void BuildColouringBoard();
void BuildMyDrawings();

}  // namespace lumo::drawing

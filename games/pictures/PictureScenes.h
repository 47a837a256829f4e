#pragma once
// Registers the picture games' scenes from their catalogue (Catalogue.h): the
// games section "SceneAlaabi", each game's gallery and its game scenes. The
// builders below are named by the catalogue's rows.
namespace lumo::pictures {

void RegisterScenes();

}  // namespace lumo::pictures

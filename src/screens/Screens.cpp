#include "platform/World.h"

namespace coinche {

void RegisterPlayScene(eng::World& world);

void RegisterScreens(eng::World& world) {
  RegisterPlayScene(world);
  // Until the lobby exists, leaving a table ends the run.
  if (!world.HasScene("Dashboard"))
    world.RegisterScene("Dashboard", [](eng::World& w) { w.Quit(0); });
}

}  // namespace coinche

// The robot roster: loaded from its text at start-up and again whenever a
// launch finds too few robots that can afford the stake (which restores every
// robot's chips), and the robots' portraits by id.
#include "state/GS.h"

void GS::ReInitRobot() {
  auto parsed = ParseRoster(BaseXmlFile);
  ROBODetails = ROBODetail{};
  if (!parsed) return;
  for (auto& r : *parsed) ROBODetails.RoboPlayerDetails.push_back(std::make_shared<RobotDetail>(r));
}

const eng::Picture* GS::RobotPicture(int32_t userId) const {
  const std::string want = "U_" + std::to_string(userId);
  for (auto* p : robo_Pic)
    if (p && p->name == want) return p;
  return nullptr;
}

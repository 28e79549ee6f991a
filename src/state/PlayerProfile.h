// The player's profile and its wallet, with the avatar it shows: what the
// profile screen edits, the dashboard and the seat plate show, and the store
// keeps under "myProfile" and "profilePicIndex". The wallet is the only way
// the profile's coins change.
#pragma once

#include "platform/Resources.h"
#include "state/Records.h"
#include "state/Wallet.h"

struct PlayerProfile {
  PlayerDetail myProfile;
  Wallet wallet{myProfile};
  int profilePicIndex = 0;
  const eng::Picture* profile_pic = nullptr;

  PlayerProfile() = default;
  PlayerProfile(const PlayerProfile&) = delete;  // the wallet holds this profile
  PlayerProfile& operator=(const PlayerProfile&) = delete;
};

#pragma once
// Where the player enters the level: puts the character chosen on the character screen
// there, or this spawn point's own default when nothing was chosen in this run.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object_template.h"

class PlayerSpawnPoint : public sb::Component {
public:
    sb::TemplateRef defaultPlayerPrefab;

    template <class Visit> void fields(Visit& v) { v("defaultPlayerPrefab", defaultPlayerPrefab); }

    void start() override;

    // A copy of the template at this spawn point, turned as the template is.
    void loadPlayer(const sb::TemplateRef& playerPrefab);
};

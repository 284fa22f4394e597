#pragma once
// --dev: the developer's tools, on an object of their own kept across scene loads, so
// they are in every scene of the run and in none without the option.
namespace sb { class World; }

void startDeveloperMode(sb::World& world);

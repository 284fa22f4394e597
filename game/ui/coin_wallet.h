#pragma once
// The coin wallet as the menus read it. A negative stored total cannot be spent or
// shown, so it counts as 0; the stored value is left as it is (nothing is lost) and
// reported once per run with the key and the value.
namespace sb { class World; }

int readCoins(sb::World& world);

// The game's own code registers its components from the subsystem folders.
namespace game {
extern const char* const kGameName;
const char* const kGameName = "Sidebrawl";
}  // namespace game

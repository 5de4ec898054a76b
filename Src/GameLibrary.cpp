// The game library's anchor: the game's classes join it folder by folder.
namespace InkDojo {
const char* GameName() { return "Ink Dojo"; }
}  // namespace InkDojo

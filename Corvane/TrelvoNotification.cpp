/*
 * Ties each notification field to the text name used for it in the configuration asset; changing a
 * name breaks the match with existing assets.
 */
#include "TrelvoNotification.h"

#include "Core/Reflector.h"

namespace Trelvo::Corvane {

void TrelvoNotification::Reflect(Engine::Reflector& r) {
  r.Field("key", key);
  r.Field("title", title);
  r.Field("message", message);
  r.Field("minutes", minutes);
  r.Field("repeats", repeats);
  r.Field("optionAlert", optionAlert);
  r.Field("optionSound", optionSound);
  r.Field("optionBadge", optionBadge);
  r.Field("numberBadge", numberBadge);
}

}  // namespace Trelvo::Corvane

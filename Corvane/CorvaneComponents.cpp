#include "CorvaneComponents.h"

#include "TrelvoBootstrapper.h"

namespace Trelvo::Corvane {

void RegisterCorvaneComponents() { TrelvoBootstrapper::Register(); }

}  // namespace Trelvo::Corvane

/*
 * Writes object trees as text, depth first: an object's path and active state, then its living
 * components with their fields, then its children. Both Dump overloads feed DumpTree, which
 * appends to one shared string; destroyed objects are left out along with what is below them.
 */
#include "Core/StateDump.h"

#include "Core/Behaviour.h"
#include "Core/ComponentRegistry.h"
#include "Core/Dumper.h"
#include "Core/GameObject.h"
#include "Core/Scene.h"

namespace Engine {

namespace {

void DumpTree(const GameObject* go, std::string& out) {
  out += go->Path();
  // The object's own switch is tested first, so one that is off itself under an inactive parent
  // prints "[inactive]".
  if (!go->activeSelf())
    out += " [inactive]";
  else if (!go->activeInHierarchy())
    out += " [inactive in hierarchy]";
  else
    out += " [active]";
  out += '\n';
  for (const auto& c : go->Components()) {
    if (!c->IsAlive()) continue;
    out += "  ";
    out += ComponentRegistry::DisplayName(*c);
    if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) out += " (disabled)";
    Dumper dumper;
    std::string fields = dumper.DumpFields(*c);
    if (!fields.empty()) {
      out += ' ';
      out += fields;
    }
    out += '\n';
  }
  for (const auto& child : go->Children())
    if (child->IsAlive()) DumpTree(child.get(), out);
}

}  // namespace

std::string StateDump::Dump(const GameObject* root) {
  std::string out;
  // A null or destroyed root gives an empty string.
  if (root && root->IsAlive()) DumpTree(root, out);
  return out;
}

std::string StateDump::Dump(const Scene& scene) {
  std::string out;
  for (const auto& root : scene.Roots())
    if (root->IsAlive()) DumpTree(root.get(), out);
  return out;
}

}  // namespace Engine

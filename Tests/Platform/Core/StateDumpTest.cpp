/*
 * Instantiates a two-object prefab and compares its text dump with an exact string, so field
 * order, number format and indentation are all part of the contract.
 */
#include "Core/StateDump.h"

#include <gtest/gtest.h>

#include "Core/Instantiator.h"
#include "Core/Prefab.h"
#include "ReflectFixtures.h"

using namespace Engine;
using namespace ReflectTesting;

namespace {

using StateDumpTest = ResourceTest;

TEST_F(StateDumpTest, OneLinePerObjectAndComponentWithReflectedFields) {
  Write("Texts/Hello.txt", "hello");
  Write("Hero.prefab.json", R"({ "name": "Hero", "transform": { "position": [1, 2, 0] },
      "components": [ { "type": "Probe", "label": "hero", "target": { "ref": "Shadow" },
                        "peer": { "ref": "Shadow", "component": "Probe" } } ],
      "children": [ { "name": "Shadow", "active": false,
                      "components": [ { "type": "Probe", "label": "shadow", "enabled": false } ] } ] })");
  GameObject* go = Instantiate(Resources::Load<Prefab>("Hero"));
  ASSERT_NE(go, nullptr);
  // References print as full paths from the root, with the component type in brackets when the
  // reference names one, and unset ones print as null. Inactive objects and disabled components
  // are marked, not left out.
  EXPECT_EQ(StateDump::Dump(go),
            "Hero [active]\n"
            "  Transform position=[1.0,2.0,0.0] rotation=[0.0,0.0,0.0] scale=[1.0,1.0,1.0]\n"
            "  Probe label=\"hero\" target=\"Hero/Shadow\" peer=\"Hero/Shadow (Probe)\"\n"
            "Hero/Shadow [inactive]\n"
            "  Transform position=[0.0,0.0,0.0] rotation=[0.0,0.0,0.0] scale=[1.0,1.0,1.0]\n"
            "  Probe (disabled) label=\"shadow\" target=null peer=null\n");
  // Hero is the only root in the scene, so both dumps must match.
  EXPECT_EQ(StateDump::Dump(*engine->scenes().activeScene()), StateDump::Dump(go));
}

}  // namespace

/*
 * Turns JSON texts into objects through Prefab and checks both the tree that is built and the
 * error given when the text is wrong. The fixture fills a registry of its own with the engine's
 * components and Gun, whose reader function maps JSON keys to fields. Make parses and instantiates
 * a text, and Fails wraps Make for texts that must be refused. Building, filling fields and
 * resolving references all come before Awake, which the tests observe through Gun.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/BoxCollider2D.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Prefab.h"

namespace mf::test {
namespace {

// Has a field for each kind of read used below: an optional and a required value, a transform, a
// component and a list of objects. The pointers refer to objects of the instantiated tree and do
// not own them.
struct Gun : Component {
    float speed = 1.0f;
    int ammo = 0;
    Transform* muzzle = nullptr;
    BoxCollider2D* hitBox = nullptr;
    std::vector<GameObject*> parts;
    bool sawMuzzleOnAwake = false;
    // True only if muzzle is already set and the object it points to already carries its own Gun,
    // so it shows that the children and their components exist before this Awake runs.
    void Awake() override { sawMuzzleOnAwake = muzzle && muzzle->gameObject().GetComponent<Gun>(); }
};

class PrefabTest : public EngineTest {
protected:
    PrefabTest() {
        RegisterEngineComponents(registry);
        // ReadOptional keeps the field's default when the key is absent, while Read makes that an
        // error. The references may be left out too, as the inner Gun of the first test does. A
        // key that no call here asks for is refused, so a new field needs its line here before a
        // prefab can set it.
        registry.Register<Gun>("Gun", [](Gun& g, PrefabReader& r) {
            r.ReadOptional("speed", g.speed);
            r.Read("ammo", g.ammo);
            r.Ref("muzzle", g.muzzle);
            r.Ref("hitBox", g.hitBox);
            r.RefList("parts", g.parts);
        });
        // Prefabs give layers by name; without this entry "PlayerLayer" would fail as an unknown
        // layer instead of becoming 10.
        LayerMask::SetLayerName(10, "PlayerLayer");
    }
    // The file name is a label that comes back in AssetError::file(); the text itself is passed
    // in. The instance is created active, so Awake has run by the time this returns.
    GameObject* Make(const std::string& text) {
        return Prefab(JsonReader::Parse(text, "Prefabs/Gun.json"))
            .Instantiate(scene, nullptr, true, registry);
    }
    // Hands back the error for closer checks, after comparing the object count with the one
    // before, which exposes a half-built tree. If nothing is thrown the test is marked as failed,
    // and the blank error lets the caller's loop go on to its next case.
    AssetError Fails(const std::string& text) {
        size_t before = scene.allObjects().size();
        try {
            Make(text);
        } catch (const AssetError& e) {
            EXPECT_EQ(scene.allObjects().size(), before) << "a failed prefab left objects";
            return e;
        }
        ADD_FAILURE() << "no error for " << text;
        return AssetError("", "", "");
    }
    ComponentRegistry registry;
};

TEST_F(PrefabTest, BuildsTreeFieldsAndReferencesBeforeAwake) {
    GameObject* root = Make(R"({
        "name": "Gun", "tag": "Weapon", "layer": "PlayerLayer", "sortingOrder": 4,
        "position": [1, 2, 0], "scale": [2, 2, 1],
        "components": [
            {"type": "Gun", "ammo": 3, "muzzle": "Barrel/Tip", "hitBox": "Barrel",
             "parts": [".", "Barrel"]},
            {"type": "BoxCollider2D", "size": [0.5, 0.5], "isTrigger": true}
        ],
        "children": [{"name": "Barrel", "position": [0.5, 0, 0],
                      "components": [{"type": "BoxCollider2D"}],
                      "children": [{"name": "Tip", "active": false,
                                    "components": [{"type": "Gun", "ammo": 0}]}]}]
    })");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Gun");
    EXPECT_EQ(root->tag(), "Weapon");
    EXPECT_EQ(root->layer(), 10);
    EXPECT_EQ(root->sortingOrder(), 4);
    EXPECT_TRUE(root->activeInHierarchy());
    auto* gun = root->GetComponent<Gun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->ammo, 3);
    EXPECT_FLOAT_EQ(gun->speed, 1.0f);  // optional, left at its default
    // Paths are followed from the root, which holds this Gun: "Barrel/Tip" is its grandchild and
    // "." the root itself. An inactive object on the way is found all the same.
    ASSERT_NE(gun->muzzle, nullptr);
    EXPECT_EQ(gun->muzzle->gameObject().name(), "Tip");
    EXPECT_FALSE(gun->muzzle->gameObject().activeSelf());
    // The path names an object, and the type of the field picks the component on it.
    EXPECT_EQ(gun->hitBox,
              root->transform().Find("Barrel")->gameObject().GetComponent<BoxCollider2D>());
    EXPECT_EQ(gun->parts.size(), 2u);
    EXPECT_TRUE(gun->sawMuzzleOnAwake);  // references were resolved before Awake
    EXPECT_TRUE(root->GetComponent<BoxCollider2D>()->isTrigger);
    // Tip gives no position of its own, so it sits exactly where Barrel does.
    Vec3 tip = gun->muzzle->position();
    EXPECT_FLOAT_EQ(tip.x, 2.0f);  // 1 + 0.5 * scale 2
}

TEST_F(PrefabTest, ErrorsNameTheJsonPathAndLeaveNothingBehind) {
    struct Case {
        const char* json;
        const char* path;
        const char* reasonPart;
    };
    // Each path leads to the offending key, with array elements by index:
    // /children/0/components/0/ammo is in the first component of the first child. A missing key is
    // reported at the place where it would have stood.
    const Case cases[] = {
        {R"({"name": "G", "components": [{"type": "Laser"}]})", "/components/0/type",
         "unknown component type \"Laser\""},
        {R"({"name": "G", "components": [{"type": "Gun"}]})", "/components/0/ammo",
         "missing required field"},
        {R"({"name": "G", "components": [{"type": "Gun", "ammo": 1, "sped": 2}]})",
         "/components/0/sped", "unknown field \"sped\" of Gun"},
        {R"({"name": "G", "children": [{"name": "C", "components": [{"type": "Gun", "ammo": "x"}]}]})",
         "/children/0/components/0/ammo", "expected an integer"},
        {R"({"name": "G", "components": [{"type": "Gun", "ammo": 1, "muzzle": "Nope"}]})",
         "/components/0/muzzle", "no object \"Nope\""},
        {R"({"name": "G", "components": [{"type": "Gun", "ammo": 1, "hitBox": "."}]})",
         "/components/0/hitBox", "no component of the expected type"},
        {R"({"name": "G", "layer": "Nowhere"})", "/layer", "unknown layer"},
        {R"({"name": "G", "colour": 1})", "/colour", "unknown field"},
        {R"({"components": []})", "/name", "missing required field"},
    };
    for (const Case& c : cases) {
        AssetError e = Fails(c.json);
        EXPECT_EQ(e.file(), "Prefabs/Gun.json");
        EXPECT_EQ(e.path(), c.path) << c.json;
        EXPECT_NE(e.reason().find(c.reasonPart), std::string::npos) << e.what();
    }
}

TEST_F(PrefabTest, InactiveInstanceWaitsForActivationToAwake) {
    Prefab p(JsonReader::Parse(R"({"name": "G", "components": [{"type": "Gun", "ammo": 1}]})",
                               "g.json"));
    GameObject* go = p.Instantiate(scene, nullptr, false, registry);
    Gun* gun = go->GetComponent<Gun>();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(gun->awakened());
    // Awake runs inside this call; no frame is ticked between it and the check.
    go->SetActive(true);
    EXPECT_TRUE(gun->awakened());
    EXPECT_NO_THROW(p.Validate(registry));
}

}  // namespace
}  // namespace mf::test

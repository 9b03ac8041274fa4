// A renderer's own material is made on first request, from the shared one, and is kept.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Gives renderers a shared material and follows which material they draw with. Until material() is
// called, a renderer draws with the shared one; that call makes a copy which the renderer then
// keeps and draws with, and assigning another material drops it. The tests change the colour on
// one side and check that the other side keeps its own. The last test works on a single material
// and its named values, without a renderer.
class MaterialTest : public testing::TestWorld {
 protected:
  MeshRenderer& MakeRenderer(const std::shared_ptr<Material>& shared) {
    auto& r = GameObject::Create("R").AddComponent<MeshRenderer>();
    r.SetSharedMaterial(shared);
    return r;
  }
};

TEST_F(MaterialTest, FirstReadCopiesTheSharedMaterialAndLaterReadsReturnTheCopy) {
  auto shared = std::make_shared<Material>("Zombie");
  shared->SetColor(Color::Green());
  shared->SetMainTextureOffset({0.25f, 0});
  MeshRenderer& a = MakeRenderer(shared);
  MeshRenderer& b = MakeRenderer(shared);
  EXPECT_EQ(a.RenderMaterial(), shared.get());

  Material& mine = a.material();
  EXPECT_EQ(mine.Name(), "Zombie (Instance)");
  EXPECT_EQ(mine.color(), Color::Green());
  EXPECT_EQ(mine.mainTextureOffset(), glm::vec2(0.25f, 0));
  mine.SetColor(Color::Red());
  // Asking again returns the same object, so a reference from the first call still sees and makes
  // later changes.
  EXPECT_EQ(&a.material(), &mine);
  EXPECT_EQ(a.material().color(), Color::Red());
  EXPECT_EQ(a.RenderMaterial(), &mine);

  EXPECT_EQ(shared->color(), Color::Green()) << "the shared material stays unchanged";
  EXPECT_EQ(a.sharedMaterial(), shared);
  // The second renderer makes its copy after the first one's turned red, and still starts from the
  // shared green.
  EXPECT_NE(&b.material(), &mine) << "each renderer gets its own copy";
  EXPECT_EQ(b.material().color(), Color::Green());
}

TEST_F(MaterialTest, AssigningASharedMaterialDropsTheCopy) {
  auto life = std::make_shared<Material>("Life");
  auto dead = std::make_shared<Material>("Dead");
  MeshRenderer& r = MakeRenderer(life);
  // Makes the copy and colours it, so that a leftover of it would show as blue instead of the
  // white of the new material.
  r.material().SetColor(Color::Blue());
  r.SetMaterial(dead);
  EXPECT_FALSE(r.HasMaterialInstance());
  EXPECT_EQ(r.RenderMaterial(), dead.get());
  EXPECT_EQ(r.material().Name(), "Dead (Instance)");
  EXPECT_EQ(r.material().color(), Color::White());
}

TEST_F(MaterialTest, NamedColoursAndFloats) {
  Material m("M");
  m.SetColor(Material::kColor, Color::Red());
  m.SetColor(Material::kEmissionColor, Color::Yellow());
  m.SetFloat("_Glossiness", 0.5f);
  EXPECT_EQ(m.color(), Color::Red());
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::Yellow());
  EXPECT_TRUE(m.HasColor("_EmissionColor"));
  EXPECT_FALSE(m.HasColor("_Other"));
  // A colour that was never set reads as black, so HasColor is the way to tell it from a real
  // black.
  EXPECT_EQ(m.GetColor("_Other"), Color::Black());
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.5f);
  // The version is compared with greater-than: a change has to raise it, by no fixed amount.
  const uint64_t before = m.Version();
  m.SetColor(Color::Blue());
  EXPECT_GT(m.Version(), before);
  auto copy = m.Clone("Copy");
  EXPECT_EQ(copy->GetColor("_EmissionColor"), Color::Yellow());
  EXPECT_FLOAT_EQ(copy->GetFloat("_Glossiness"), 0.5f);
}

}  // namespace
}  // namespace engine

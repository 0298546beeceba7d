/*
 * Builds a sample scene in one pass: first the world (camera, sun, gradient sky and meshes), then
 * a canvas of labels, panels and controls. Three helpers do the repeated work: MakeMaterial feeds
 * MeshObject, and UiObject hangs a rectangle under a parent that must already exist. Two small
 * behaviours keep the result moving by rewriting a rotation and a slider value at every frame
 * step. Some parts are wired to others by raw, non-owning pointers (spline to nodes, progress to
 * slider, button to sparks), so the target is always created before the part that refers to it.
 */
#include "engine/render/demo_scene.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/fx/animation.h"
#include "engine/fx/background_gradient.h"
#include "engine/fx/camera.h"
#include "engine/fx/light.h"
#include "engine/fx/particle_effect.h"
#include "engine/geometry/mesh_renderer.h"
#include "engine/geometry/primitives.h"
#include "engine/geometry/spline.h"
#include "engine/geometry/tube_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/poly_line.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_field.h"

namespace engine {
namespace {

// Turns its object about y (and a little about x) so the lighting visibly moves over the mesh.
class DemoSpin : public Behaviour<DemoSpin> {
 public:
  // The sign gives the direction. At 40 a full turn takes 360 / 40 = 9 seconds.
  float degreesPerSecond = 40;
  void FrameStep() override {
    // Scaled by the frame's delta, so the speed does not depend on the frame rate: at 40 degrees
    // per second, a 0.05 s frame adds 2 degrees.
    angle_ += degreesPerSecond * static_cast<float>(GetRuntime().GetClock().DeltaTime());
    // Replaces the whole rotation instead of adding to it, so whatever angles were set on the
    // object before last only until the first frame step.
    Object().SetLocalEulerAngles({18.0f, angle_, 8.0f});
  }

 private:
  // Running angle about y in degrees, starting at 30 so the first frame already shows the object
  // turned.
  float angle_ = 30;
};

// Fills the slider back and forth, as race progress would.
class DemoProgress : public Behaviour<DemoProgress> {
 public:
  // Not owned. While it is null the behaviour does nothing.
  Slider* slider = nullptr;
  void FrameStep() override {
    const double t = GetRuntime().GetClock().Time();
    // Computed from absolute time, so no error builds up over frames. The sine swings the value
    // between 0.5 - 0.35 = 0.15 and 0.5 + 0.35 = 0.85, one full swing taking 2 pi / 0.8, about 7.9
    // seconds, and it never reaches either end of the slider.
    if (slider) slider->SetValue(static_cast<float>(0.5 + 0.35 * std::sin(t * 0.8)));
  }
};

// Every call makes a new material, so changing one object's colour cannot affect another's. A
// transparency of 1 or more leaves the material opaque.
MaterialPtr MakeMaterial(glm::vec4 color, float transparency = 1, MaterialShader shader = MaterialShader::Lit) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->shader = shader;
  if (transparency < 1) {
    // The flag and the value are set together: see-through objects keep an alpha of 1 in `color`
    // and carry their opacity in _Transparency.
    m->transparent = true;
    m->SetFloat("_Transparency", transparency);
  }
  return m;
}

// Creates the object without a parent, so `at` is a position in the world. The returned reference
// lets the caller add behaviours or a rotation afterwards.
SceneObject& MeshObject(Scene& scene, const char* name, PrimitiveShape shape, MaterialPtr material, glm::vec3 at,
                        glm::vec3 scale) {
  SceneObject& o = scene.CreateObject(name);
  o.SetLocalPosition(at);
  o.SetLocalScale(scale);
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = CreatePrimitive(shape);
  r.material = std::move(material);
  return o;
}

// The parent is required here, unlike in MeshObject. Callers place the result in one of two ways:
// by an anchor inside `rect`, or by SetLocalPosition afterwards for an offset from the parent.
SceneObject& UiObject(Scene& scene, const char* name, SceneObject& parent, RectDef rect) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<RectTransform>(rect);
  return o;
}

}  // namespace

void AssembleDemoScene(Scene& scene) {
  // Everything below is created between this call and EndAssembly at the end, so an early return
  // added in between would leave the assembly open.
  scene.BeginAssembly();

  // --- world --------------------------------------------------------------------------------
  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  // The camera stands at z = -16 and the world's objects lie at larger z, so a smaller z means
  // nearer to the eye: the glass at -3 comes before the tube at 0 and the ball at 2.
  cameraObject.SetLocalPosition({0, 2.5f, -16});
  cameraObject.SetLocalEulerAngles({6, 0, 0});
  cameraObject.AddComponent<Camera>(CameraDef{.fieldOfView = 55, .nearClip = 0.3f, .farClip = 200});

  SceneObject& lightObject = scene.CreateObject("Sun");
  // The look-at function needs a unit direction, and this vector's length is about 1.0075, hence
  // the normalize. The up vector must not be parallel to the direction. The light points down, to
  // the right and away from the camera.
  lightObject.SetLocalRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.5f, -0.75f, 0.45f)), glm::vec3(0, 1, 0)));
  lightObject.AddComponent<Light>(LightDef{.color = {1.0f, 0.96f, 0.88f}, .intensity = 1.0f,
                                           .ambientColor = {0.32f, 0.36f, 0.46f}});

  SceneObject& sky = scene.CreateObject("Background");
  sky.AddComponent<BackgroundGradient>(Gradient{{{0.0f, {0.99f, 0.80f, 0.62f, 1}},
                                                 {0.45f, {0.72f, 0.84f, 0.96f, 1}},
                                                 {1.0f, {0.30f, 0.52f, 0.86f, 1}}}});

  // A lit ball, turning.
  SceneObject& ball = MeshObject(scene, "Ball", PrimitiveShape::Sphere, MakeMaterial({0.93f, 0.33f, 0.25f, 1}),
                                 {-3.2f, 4.2f, 2}, glm::vec3(3.2f));
  ball.AddComponent<DemoSpin>();

  // A ground slab, so the scene has a floor to sit on.
  MeshObject(scene, "Ground", PrimitiveShape::Cube, MakeMaterial({0.42f, 0.70f, 0.38f, 1}), {0, -4.9f, 5},
             {80, 4, 60});

  // The ink tube: a tube along a wavy spline, the way a drawn car body is shown.
  SceneObject& tubeObject = scene.CreateObject("Ink Tube");
  auto& spline = tubeObject.AddComponent<Spline>();
  // Seven nodes from left to right, x running from -7.5 to 7.5 in steps of 2.5 and y staying
  // within 1.3 of -0.6. They are children of the tube object, so moving it moves the whole curve.
  for (int i = 0; i < 7; ++i) {
    SceneObject& node = scene.CreateObject("Node", &tubeObject);
    const float x = -7.5f + 2.5f * static_cast<float>(i);
    node.SetLocalPosition({x, -0.6f + 1.3f * std::sin(static_cast<float>(i) * 1.1f), 0});
    spline.AddNode(&node);
  }
  auto& tube = tubeObject.AddComponent<TubeMesh>();
  tube.radius = 0.45f;
  tube.sides = 16;
  tube.segmentsPerSpan = 10;
  // Only the material is set, unlike in MeshObject: this object carries a TubeMesh in place of a
  // primitive.
  auto& tubeRenderer = tubeObject.AddComponent<MeshRenderer>();
  tubeRenderer.material = MakeMaterial({0.16f, 0.20f, 0.42f, 1});

  // A see-through box in front of the tube.
  SceneObject& glass = MeshObject(scene, "Glass", PrimitiveShape::Cube,
                                  MakeMaterial({0.45f, 0.85f, 1.0f, 1}, 0.42f), {2.3f, -0.2f, -3.0f}, glm::vec3(2.2f));
  glass.SetLocalEulerAngles({20, 35, 10});
  // Negative, so the box turns against the ball and more slowly, one turn in 360 / 25 = 14.4
  // seconds.
  glass.AddComponent<DemoSpin>().degreesPerSecond = -25;

  // A looping burst of sparks above the tube.
  SceneObject& sparks = scene.CreateObject("Sparks");
  sparks.SetLocalPosition({0.4f, 1.6f, -0.5f});
  sparks.AddComponent<ParticleEffect>(ParticleEffectDef{.duration = 1.6f,
                                                        .looping = true,
                                                        .playOnAwake = true,
                                                        .burstCount = 90,
                                                        .rate = 25,
                                                        .capacity = 400,
                                                        .lifetimeMin = 0.9f,
                                                        .lifetimeMax = 1.8f,
                                                        .speedMin = 3,
                                                        .speedMax = 7,
                                                        .direction = {0, 1, 0},
                                                        .spreadAngle = 70,
                                                        .radius = 0.3f,
                                                        .gravity = {0, -6, 0},
                                                        .drag = 0.4f,
                                                        .sizeMin = 0.35f,
                                                        .sizeMax = 0.75f,
                                                        .sizeEnd = 0.4f,
                                                        .colorStart = {1.0f, 0.86f, 0.30f, 1},
                                                        .colorEnd = {1.0f, 0.42f, 0.15f, 0},
                                                        .spin = 180,
                                                        .sprite = "builtin/star",
                                                        .seed = 7});

  // --- canvas ------------------------------------------------------------------------------
  SceneObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();

  // Title, bobbing by an animation clip.
  SceneObject& title = UiObject(scene, "Title", canvasObject,
                                {.size = {1000, 200}, .anchored = true, .anchor = {0.5f, 1}, .anchoredPosition = {0, -170}});
  // The outline uses the same dark blue as the subtitle, the card's border and the progress label;
  // change them together to keep the palette.
  title.AddComponent<Label>(LabelDef{.text = "InkRace",
                                     .fontSize = 190,
                                     .color = {1, 1, 1, 1},
                                     .outlineColor = {0.13f, 0.16f, 0.36f, 1},
                                     .outlineWidth = 9,
                                     .bold = true});
  // A child of the canvas and not of the title, so the title's scaling does not carry it along.
  SceneObject& subtitle = UiObject(scene, "Subtitle", canvasObject,
                                   {.size = {1000, 80}, .anchored = true, .anchor = {0.5f, 1}, .anchoredPosition = {0, -305}});
  subtitle.AddComponent<Label>(LabelDef{.text = "draw a car, race the ink", .fontSize = 60, .color = {0.13f, 0.16f, 0.36f, 0.9f}});
  auto bob = std::make_shared<AnimationClip>();
  bob->name = "bob";
  bob->wrap = ClipWrap::PingPong;
  // The scale grows by 6 percent in 1.2 seconds and the ping-pong wrap plays it back, making a
  // cycle of 2.4 seconds. Both keys keep z at 1.
  bob->tracks.push_back({"", TrackProperty::Scale, {{0, {1, 1, 1}}, {1.2f, {1.06f, 1.06f, 1}}}});
  title.AddComponent<Animation>(AnimationDef{.clips = {bob}, .playAutomatically = true});

  // The ink stroke, drawn as the player would draw it.
  SceneObject& strokeObject = UiObject(scene, "Stroke", canvasObject, {.size = {900, 300}});
  strokeObject.SetLocalPosition({0, -220, 0});
  auto& stroke = strokeObject.AddComponent<PolyLine>(PolyLineDef{.width = 22, .color = {0.10f, 0.12f, 0.30f, 1}});
  std::vector<glm::vec2> points;
  // The bound is inclusive, giving 41 points, so t reaches exactly 1 and x runs from -380 to 380
  // in steps of 19. Two sines of different pace make the line look hand drawn; y cannot exceed 70
  // + 40 = 110 either way. Halfway, at i = 20, the point is about (0, 9).
  for (int i = 0; i <= 40; ++i) {
    const float t = static_cast<float>(i) / 40.0f;
    points.push_back({-380 + 760 * t, 70 * std::sin(t * 7.0f) + 40 * std::sin(t * 2.3f + 1)});
  }
  stroke.SetPoints(points);

  // A card with the controls.
  SceneObject& card = UiObject(scene, "Card", canvasObject,
                               {.size = {940, 560}, .anchored = true, .anchor = {0.5f, 0}, .anchoredPosition = {0, 340}});
  card.AddComponent<Panel>(PanelDef{.color = {1, 1, 1, 0.93f},
                                    .cornerRadius = 48,
                                    .borderColor = {0.13f, 0.16f, 0.36f, 0.15f},
                                    .borderWidth = 3,
                                    .shadow = true,
                                    .shadowColor = {0.05f, 0.07f, 0.2f, 0.35f},
                                    .shadowOffset = {0, -14},
                                    .shadowBlur = 40});

  // The card's children carry no anchor; SetLocalPosition sets them in rows from the star, label
  // and flag near the top down to the button at y = -170.
  SceneObject& star = UiObject(scene, "Star", card, {.size = {120, 120}});
  star.SetLocalPosition({-370, 185, 0});
  star.AddComponent<Image>(ImageDef{.sprite = "builtin/star", .color = {1.0f, 0.78f, 0.15f, 1}});
  SceneObject& flag = UiObject(scene, "Flag", card, {.size = {120, 80}});
  flag.SetLocalPosition({370, 185, 0});
  flag.AddComponent<Image>(ImageDef{.sprite = "builtin/flag/6"});

  SceneObject& progressLabel = UiObject(scene, "Progress Label", card, {.size = {600, 70}});
  progressLabel.SetLocalPosition({0, 190, 0});
  // The escapes are the UTF-8 bytes of U+2014, a dash the font atlas includes. A hex escape takes
  // in every hex digit that follows it, so the space after the last one also ends it.
  progressLabel.AddComponent<Label>(LabelDef{.text = "Level 1 \xE2\x80\x94 progress", .fontSize = 50,
                                             .color = {0.13f, 0.16f, 0.36f, 1}, .bold = true});

  SceneObject& sliderObject = UiObject(scene, "Progress", card, {.size = {780, 44}});
  sliderObject.SetLocalPosition({0, 100, 0});
  // The corner radius is half of the 44 height, which rounds the ends completely. The starting
  // value holds only until DemoProgress first runs.
  auto& slider = sliderObject.AddComponent<Slider>(SliderDef{.value = 0.62f,
                                                              .backgroundColor = {0.13f, 0.16f, 0.36f, 0.15f},
                                                              .fillColor = {0.30f, 0.78f, 0.45f, 1},
                                                              .cornerRadius = 22,
                                                              .handleScale = 1.5f});
  // Both components sit on the same object, and DemoProgress keeps a plain pointer to the slider.
  sliderObject.AddComponent<DemoProgress>().slider = &slider;

  SceneObject& field = UiObject(scene, "Name", card, {.size = {780, 100}});
  field.SetLocalPosition({0, -15, 0});
  field.AddComponent<TextField>(TextFieldDef{.placeholder = "Your name",
                                             .maxLength = 16,
                                             .fontSize = 52,
                                             .backgroundColor = {0.90f, 0.92f, 0.97f, 1},
                                             .cornerRadius = 22});

  SceneObject& buttonObject = UiObject(scene, "Race Button", card, {.size = {520, 140}});
  buttonObject.SetLocalPosition({0, -170, 0});
  // Again half the height, 140 / 2 = 70, for a pill shape.
  buttonObject.AddComponent<Panel>(PanelDef{.color = {0.98f, 0.45f, 0.22f, 1},
                                            .cornerRadius = 70,
                                            .shadow = true,
                                            .shadowColor = {0.45f, 0.12f, 0.0f, 0.35f},
                                            .shadowOffset = {0, -8},
                                            .shadowBlur = 16});
  auto& button = buttonObject.AddComponent<Button>();
  // Found on the object built earlier, where the effect was added, so it is not null here.
  ParticleEffect* burst = sparks.GetComponent<ParticleEffect>();
  // The lambda copies the raw pointer, so the Sparks object has to live for as long as this button
  // can be clicked.
  button.SetOnClick([burst] { burst->Play(); });
  SceneObject& buttonText = UiObject(scene, "Text", buttonObject, {.size = {520, 140}});
  buttonText.AddComponent<Label>(LabelDef{.text = "RACE!", .fontSize = 80, .color = {1, 1, 1, 1},
                                          .outlineColor = {0.55f, 0.18f, 0.05f, 0.8f}, .outlineWidth = 3, .bold = true});

  scene.EndAssembly();
}

}  // namespace engine

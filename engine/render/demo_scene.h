#pragma once
// The renderer's demo scene: one of everything the renderer draws (gradient background, a lit
// mesh, a tube along a spline, a see-through mesh, a particle burst, and a canvas with a label, a
// button, a slider, an image, a text field and an ink stroke). It is the living sample of the
// drawing features and the picture the window tests take.
namespace engine {

class Scene;

/// Builds the demo into `scene` (the runtime's scene assembly).
void AssembleDemoScene(Scene& scene);

}  // namespace engine

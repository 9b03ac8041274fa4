// GlRenderer, UI part: the canvases' draw list and the overlay, batched by UiBatcher and
// drawn in screen pixels over the frame with alpha blending. Depends on GlFunctions, engine/ui.
// Main thread only, context current.
#include "engine/backend/GlRenderer.h"
#include "engine/backend/Overlay.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Draws one frame of UI in two stages: canvas items and the overlay are queued in _batcher, then
// each batch is uploaded and drawn by DrawUiBatch. Later batches cover earlier ones because depth
// testing is off, so the overlay, queued last, lands on top. DrawUiBatch relies on the program,
// vertex array and buffer bound here.
void GlRenderer::DrawUi(int width, int height) {
  _batcher.Begin(width, height);
  if (World::HasCurrent()) {
    // Only a world that already has a UI system has canvases or labels to draw.
    if (auto* ui = World::Current().FindSystem<ui::UiSystem>()) {
      for (const ui::UiDrawItem& item : ui->BuildDrawList()) _batcher.Add(item);
    }
    AddOverlay(_batcher, width, height);
  }
  if (_batcher.Batches().empty()) return;

  // Checked after batching, so a version change made while text is queued reaches the texture
  // before this frame's draws.
  if (_atlasVersion != _atlas.Version()) {
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    // Coverage rows are one byte per pixel; the default alignment of 4 would misread rows whose
    // width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _atlas.Size(), _atlas.Size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 _atlas.Coverage().data());
    _atlasVersion = _atlas.Version();
  }
  _ui.Use();
  glUniform2f(_ui.Uniform("uScreenSize"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(_ui.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so an opaque target stays opaque: 0.5 over 1.0 gives 0.5 + 0.5 =
  // 1.0, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(_dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
  for (const UiBatch& batch : _batcher.Batches()) DrawUiBatch(batch);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlRenderer::DrawUiBatch(const UiBatch& batch) {
  if (batch.vertices.empty()) return;
  // White leaves the vertex colour unchanged in the shader's multiplication, so batches without a
  // texture come out as plain colour.
  GLuint texture = _resources.White();
  if (batch.source == UiBatch::Source::Texture && batch.texture != nullptr)
    texture = _resources.Texture(*batch.texture);
  if (batch.source == UiBatch::Source::Glyphs) texture = _atlasTexture;
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(_ui.Uniform("uGlyphs"), batch.source == UiBatch::Source::Glyphs ? 1 : 0);
  static_assert(sizeof(UiBatchVertex) == 8 * sizeof(float), "UI vertices are eight packed floats");
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(UiBatchVertex)),
               batch.vertices.data(), GL_STREAM_DRAW);
  const GLsizei stride = sizeof(UiBatchVertex);
  glEnableVertexAttribArray(0);
  // Position starts at byte 0, uv at 8 and colour at 16 of each 32-byte vertex, matching
  // kUiVertex's locations.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.vertices.size()));
}

}  // namespace engine

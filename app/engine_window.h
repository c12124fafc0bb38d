#pragma once
// Connects the engine's desktop window and renderer to the app: the window factory behind
// window_backend, and screenshots drawn by the renderer (offscreen when headless).

namespace app {

// Registers the window factory and the frame capture; call once before the first window or screenshot.
void use_engine_window_and_renderer();

}  // namespace app

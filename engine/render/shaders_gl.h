#pragma once
// GLSL sources of the GL backend, without their #version line (the backend adds the one its context
// speaks: 330 core or 300 es).

namespace eng::gl_shaders {

extern const char* const mesh_vertex;
extern const char* const mesh_fragment;
extern const char* const sky_vertex;
extern const char* const sky_fragment;
extern const char* const post_vertex;
extern const char* const post_fragment;
extern const char* const shadow_vertex;
extern const char* const shadow_fragment;
extern const char* const particle_vertex;
extern const char* const particle_fragment;
extern const char* const overlay_vertex;
extern const char* const overlay_fragment;

}  // namespace eng::gl_shaders

// The GL backend: instanced meshes with per-pixel lighting and one shadow map, billboard particles,
// 2D quads; everything drawn into an offscreen framebuffer of the frame's size.
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <span>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/frame_builder.h"
#include "engine/render/mesh_data.h"
#include "engine/render/render_backend.h"
#include "engine/render/shaders_gl.h"
#include "engine/render/texture_store.h"

namespace eng {

namespace {

// Returns 0 on failure, after logging what the driver says. GL gives no shader the name 0, so link
// can test the result directly. On success the caller owns the shader and must delete it.
GLuint compile(GLenum kind, const std::string& src) {
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  // The null length array tells GL that the string ends at its terminating zero. GL copies the
  // source during this call, so src need not outlive compile.
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char msg[1024] = {};
    glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
    log("render", "shader does not compile: ", msg);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// A linked program with a cache of its uniform locations, so that a name is looked up in the
// driver once and not at every draw.
struct program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
  GLint at(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    // A uniform that the program lacks gives -1, which is cached like any other location. GL
    // ignores a glUniform call on -1, so set_mesh_uniforms can send the same list to every mesh
    // variant, whichever uniforms each one keeps.
    const GLint l = glGetUniformLocation(id, name);
    locations.emplace(name, l);
    return l;
  }
};

// Builds a program from two sources behind a common header. The header goes first because GLSL
// wants #version ahead of everything but blanks and comments; feature defines follow it. When only
// the link step fails, p.id still names the program and stays for the owner to delete, as
// mesh_program and the destructor do.
bool link(program& p, const std::string& header, const char* vs, const char* fs) {
  // Both stages are compiled before either is tested, so one run logs the errors of both.
  const GLuint v = compile(GL_VERTEX_SHADER, header + vs), f = compile(GL_FRAGMENT_SHADER, header + fs);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  // An attached shader is only marked for deletion here; GL frees it together with the program
  // that holds it.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char msg[1024] = {};
    glGetProgramInfoLog(p.id, sizeof msg, nullptr, msg);
    log("render", "shader does not link: ", msg);
    return false;
  }
  return true;
}

// One primitive on the GPU. The vertex array remembers the index buffer and the per-vertex
// attributes, so drawing needs only vao and index_count.
struct gpu_mesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei index_count = 0;
};

// The GPU copy of one image in the texture store. The version is that of the image last uploaded,
// and texture() uploads again when the store's differs.
struct gpu_texture {
  GLuint id = 0;
  std::uint64_t version = 0;
};

// One corner of a 2D quad: position in the frame's pixels, texture coordinates, tint. It is
// uploaded as it lies in memory, so its layout must agree with the attribute pointers set in init.
struct overlay_vertex {
  float x, y, u, v;
  float r, g, b, a;
};

// Needs the GL context current in every call, the destructor included, and a successful init
// before the first draw. The draw methods pass GL state on to each other: depth writes are on
// between them, and draw_pass sets up the framebuffer, viewport and depth test that draw_meshes,
// draw_sky and draw_particles rely on.
class gl_backend final : public render_backend {
 public:
  gl_backend() = default;
  ~gl_backend() override;
  bool init();
  bool draw(const render_frame& f) override;
  std::vector<std::uint8_t> read_pixels() override;
  void present(int drawable_width, int drawable_height) override;
  std::uint32_t draw_calls() const override { return calls_; }
  void finish() override { glFinish(); }

 private:
  // Makes fbo_ exist at this size, reallocating only when the size changes. False when the
  // framebuffer is incomplete.
  bool ensure_target(int w, int h);
  // The target the 3D passes draw into before the edge smoothing or the multisample resolve; fbo_
  // when there is neither.
  GLuint scene_target(const render_frame& f);
  // Brings the 3D picture from target_ into fbo_. It must run after the passes under the UI and
  // before the overlay, which draws straight into fbo_.
  void resolve_scene(const render_frame& f);
  // Makes the shadow map exist at this size in texels, square. It may leave the shadow framebuffer
  // bound, so the caller binds its own target afterwards.
  bool ensure_shadow(int size);
  // The mesh program with these features (bits: 1 textured, 2 shadowed, 8 fog; 4 with 8: opaque
  // surfaces whose fog lets through a sky laid under the picture),
  // linked on first use; null when it does not build.
  program* mesh_program(int bits);
  void draw_sky(const camera_pass& pass);
  // The sky's colours and the inverse of the pass's view and projection, for a program that paints it.
  void set_sky_uniforms(program& p, const camera_pass& pass);
  // The GL name of a store image, uploaded or refreshed when needed. An upload binds it on the
  // active texture unit, so callers select the unit first.
  GLuint texture(int id);
  void set_bend(program& p, const render_frame& f);
  // Draws batches; when shading, with the textured or plain one of the two programs at `variants`.
  void draw_meshes(program** variants, std::span<const mesh_batch> batches, bool shading);
  void set_mesh_uniforms(program& p, const render_frame& f, const camera_pass& pass, bool shadow);
  void draw_shadow(const render_frame& f, const camera_pass& pass);
  void draw_pass(const render_frame& f, const camera_pass& pass);
  void draw_particles(const render_frame& f, const camera_pass& pass);
  void draw_overlay(const render_frame& f);

  std::array<program, 16> mesh_{};  // by feature bits, see mesh_program
  // Marks combinations whose build was attempted, so a variant that fails is not compiled again on
  // each pass.
  std::array<bool, 16> mesh_tried_{};
  // Kept from init because most mesh variants are linked later, on first use.
  std::string header_;
  program shadow_, particle_, overlay_, sky_, post_, post_sky_;
  GLuint empty_vao_ = 0;                                    // for the full-screen triangles
  GLuint scene_fbo_ = 0, scene_tex_ = 0, scene_depth_ = 0;  // the picture before edge smoothing
  GLuint ms_fbo_ = 0, ms_color_ = 0, ms_depth_ = 0;         // the multisampled picture
  // The sizes the two optional targets were allocated with. A value of -1 in scene_w_ or
  // ms_samples_ marks a target that came out incomplete.
  int scene_w_ = 0, scene_h_ = 0, ms_w_ = 0, ms_h_ = 0, ms_samples_ = 0;
  GLuint target_ = 0;                                   // where the 3D passes of the current frame draw
  // Points into the passes of the frame being drawn and is set anew by each draw, so it must not
  // be followed once that frame is gone.
  const camera_pass* sky_in_post_ = nullptr;            // the pass whose sky the smoothing pass paints
  std::array<gpu_mesh, 4 * mesh_kind_count> meshes_{};  // plain meshes, then the fine ones by their cuts
  // Holds the instances of the whole frame; batches address their share by an offset.
  GLuint instance_vbo_ = 0;
  GLuint particle_vao_ = 0, particle_quad_ = 0, particle_vbo_ = 0;
  GLuint overlay_vao_ = 0, overlay_vbo_ = 0;
  GLuint fbo_ = 0, color_tex_ = 0, depth_rb_ = 0;
  GLuint shadow_fbo_ = 0, shadow_tex_ = 0;
  int shadow_size_ = 0;
  int shadow_soft_ = 1;  // the shadow map's filter: 1 linear (soft), 0 nearest
  // Set once the shadow framebuffer proves incomplete; passes then draw without shadows.
  bool shadow_failed_ = false;
  // The size of fbo_ as allocated, which read_pixels and present take as the size of the picture.
  int width_ = 0, height_ = 0;
  bool drawn_ = false;
  std::uint32_t calls_ = 0;
  // Keyed by the store's image id, not by the GL name.
  std::unordered_map<int, gpu_texture> textures_;
  // A member so that its memory is reused from frame to frame.
  std::vector<overlay_vertex> overlay_scratch_;
};

// Also runs after an init that stopped halfway. GL ignores the name 0 in these delete calls, so
// members that were not yet created need no test.
gl_backend::~gl_backend() {
  for (gpu_mesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  const GLuint buffers[] = {instance_vbo_, particle_quad_, particle_vbo_, overlay_vbo_};
  glDeleteBuffers(4, buffers);
  const GLuint vaos[] = {particle_vao_, overlay_vao_};
  glDeleteVertexArrays(2, vaos);
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &color_tex_);
  glDeleteTextures(1, &shadow_tex_);
  glDeleteRenderbuffers(1, &depth_rb_);
  glDeleteFramebuffers(1, &fbo_);
  glDeleteFramebuffers(1, &shadow_fbo_);
  glDeleteTextures(1, &scene_tex_);
  const GLuint rbs[] = {scene_depth_, ms_color_, ms_depth_};
  glDeleteRenderbuffers(3, rbs);
  const GLuint fbos[] = {scene_fbo_, ms_fbo_};
  glDeleteFramebuffers(2, fbos);
  glDeleteVertexArrays(1, &empty_vao_);
  for (program& p : mesh_)
    if (p.id) glDeleteProgram(p.id);
  for (program* p : {&shadow_, &particle_, &overlay_, &sky_, &post_, &post_sky_})
    if (p->id) glDeleteProgram(p->id);
}

// Compiles the programs needed from the start and fills the buffers that stay fixed. Returns false
// at the first thing that fails and leaves the cleaning up to the destructor.
bool gl_backend::init() {
  const bool desktop = epoxy_is_desktop_gl();
  // The version comes as ten times the major plus the minor, so 3.3 reads as 33 and GLES 3.0 as
  // 30.
  const int version = epoxy_gl_version();
  if ((desktop && version < 33) || (!desktop && version < 30)) {
    log("render", "the GL context is version ", version / 10, ".", version % 10, "; 3.3 (or GLES 3.0) is needed");
    return false;
  }
  // GLES has no default float precision in fragment shaders, so its header states one; the desktop
  // header needs only the version.
  const std::string header =
      desktop ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  header_ = header;
  // The plain and the textured program without features must build, since draw_pass falls back on
  // these two when a richer variant fails.
  if (!mesh_program(0) || !mesh_program(1)) return false;
  if (!link(shadow_, header, gl_shaders::shadow_vertex, gl_shaders::shadow_fragment) ||
      !link(sky_, header, gl_shaders::sky_vertex, gl_shaders::sky_fragment) ||
      !link(post_, header, gl_shaders::post_vertex, gl_shaders::post_fragment) ||
      !link(post_sky_, header + "#define BD_SKY 1\n", gl_shaders::post_vertex, gl_shaders::post_fragment) ||
      !link(particle_, header, gl_shaders::particle_vertex, gl_shaders::particle_fragment) ||
      !link(overlay_, header, gl_shaders::overlay_vertex, gl_shaders::overlay_fragment))
    return false;

  glGenBuffers(1, &instance_vbo_);
  // The index holds both kind and cuts. With N kinds, k = N + 2 gives kind 2 with cut value 1, and
  // the first N entries have cut value 0. draw_meshes computes the same index from a batch.
  for (int k = 0; k < 4 * mesh_kind_count; ++k) {
    const mesh_data& d = primitive_mesh(mesh_kind(k % mesh_kind_count), k / mesh_kind_count);
    gpu_mesh& m = meshes_[std::size_t(k)];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(mesh_vertex)), d.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The pointer captures the buffer bound at this moment and is stored in the vertex array, so
    // both must be bound before it.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(mesh_vertex), (void*)offsetof(mesh_vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(mesh_vertex), (void*)offsetof(mesh_vertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(mesh_vertex), (void*)offsetof(mesh_vertex, uv));
    glGenBuffers(1, &m.ibo);
    // The index buffer binding is part of the vertex array's state. It has to happen while m.vao
    // is bound, and it is why draw_meshes binds no index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(std::uint16_t)), d.indices.data(),
                 GL_STATIC_DRAW);
    m.index_count = GLsizei(d.indices.size());
    // Attributes 3 to 6 are the columns of the model matrix, 7 the albedo, 8 the emission and 9
    // the side. The divisor of 1 advances them once per instance. Their pointers are left to
    // draw_meshes, because the offset depends on the batch.
    for (GLuint a = 3; a <= 9; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }

  // Two triangles forming a square of side 1 about the origin, shared by all particles.
  const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &particle_vao_);
  glBindVertexArray(particle_vao_);
  glGenBuffers(1, &particle_quad_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_quad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &particle_vbo_);
  // Position and colour step once per particle; draw_particles sets their pointers for each batch.
  glEnableVertexAttribArray(1);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribDivisor(2, 1);

  glGenVertexArrays(1, &overlay_vao_);
  glBindVertexArray(overlay_vao_);
  glGenBuffers(1, &overlay_vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, overlay_vbo_);
  glEnableVertexAttribArray(0);
  // These pointers hold for good: draw_overlay refills the same buffer, and its name, which the
  // vertex array remembers, does not change.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(overlay_vertex), (void*)offsetof(overlay_vertex, x));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(overlay_vertex), (void*)offsetof(overlay_vertex, u));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(overlay_vertex), (void*)offsetof(overlay_vertex, r));
  // The core profile refuses to draw without a vertex array bound, even when the shader reads no
  // attributes.
  glGenVertexArrays(1, &empty_vao_);
  glBindVertexArray(0);

  // An error raised anywhere during the setup above makes the backend count as unavailable.
  return glGetError() == GL_NO_ERROR;
}

program* gl_backend::mesh_program(int bits) {
  // Bits above the fourth are masked off, which keeps the index inside the 16 entries. As an
  // example, 10 is 2 + 8, shadowed with fog, and 11 is the textured version of it.
  program& p = mesh_[std::size_t(bits & 15)];
  if (!mesh_tried_[std::size_t(bits & 15)]) {
    // Set before linking, so a failed attempt counts as well.
    mesh_tried_[std::size_t(bits & 15)] = true;
    const std::string defines = std::string(bits & 1 ? "#define BD_TEXTURED 1\n" : "") +
                                (bits & 2 ? "#define BD_SHADOWED 1\n" : "") +
                                (bits & 4 ? "#define BD_FOG_UNDER 1\n" : "") + (bits & 8 ? "#define BD_FOG 1\n" : "");
    if (!link(p, header_ + defines, gl_shaders::mesh_vertex, gl_shaders::mesh_fragment)) {
      // A program that compiled but did not link still has a name. Deleting it and storing 0 makes
      // this call and later ones return null for the variant.
      if (p.id) glDeleteProgram(p.id);
      p.id = 0;
    }
  }
  return p.id ? &p : nullptr;
}

// Multisampling takes precedence over the smoothing pass: with more than one sample post_aa is not
// looked at, even when the multisampled target cannot be made and fbo_ is returned instead. The
// caller must have run ensure_target, since fbo_ is the fallback.
GLuint gl_backend::scene_target(const render_frame& f) {
  const int w = f.width, h = f.height;
  if (f.msaa_samples > 1) {
    if (!ms_fbo_) {
      glGenFramebuffers(1, &ms_fbo_);
      glGenRenderbuffers(1, &ms_color_);
      glGenRenderbuffers(1, &ms_depth_);
    }
    // Storage is reallocated only when size or sample count changes; otherwise the target of the
    // last frame is used again.
    if (ms_w_ != w || ms_h_ != h || ms_samples_ != f.msaa_samples) {
      glBindRenderbuffer(GL_RENDERBUFFER, ms_color_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, f.msaa_samples, GL_RGBA8, w, h);
      glBindRenderbuffer(GL_RENDERBUFFER, ms_depth_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, f.msaa_samples, GL_DEPTH_COMPONENT24, w, h);
      glBindFramebuffer(GL_FRAMEBUFFER, ms_fbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ms_color_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, ms_depth_);
      ms_w_ = w;
      ms_h_ = h;
      ms_samples_ = f.msaa_samples;
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("render", "cannot make a ", f.msaa_samples, "-sample framebuffer; drawing without");
        // Fails the test for more than one sample below, so this frame draws straight into fbo_.
        ms_samples_ = -1;
      }
    }
    if (ms_samples_ > 1) return ms_fbo_;
  } else if (f.post_aa && !f.passes.empty()) {
    if (!scene_fbo_) {
      glGenFramebuffers(1, &scene_fbo_);
      glGenTextures(1, &scene_tex_);
      glGenRenderbuffers(1, &scene_depth_);
    }
    if (scene_w_ != w || scene_h_ != h) {
      glBindTexture(GL_TEXTURE_2D, scene_tex_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      // Clamping keeps lookups beyond the border from wrapping round to the opposite edge of the
      // picture.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBindRenderbuffer(GL_RENDERBUFFER, scene_depth_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_tex_, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_depth_);
      scene_w_ = w;
      scene_h_ = h;
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("render", "cannot make the picture's framebuffer; edges stay unsmoothed");
        // Fails the size test below, which sends the frame to fbo_ without smoothing.
        scene_w_ = -1;
      }
    }
    if (scene_w_ > 0) return scene_fbo_;
  }
  return fbo_;
}

void gl_backend::resolve_scene(const render_frame& f) {
  // The passes already drew into fbo_, so there is nothing to bring over.
  if (target_ == fbo_) return;
  // The scissor rectangle clips blits as well as draws, and the whole picture has to come across.
  glDisable(GL_SCISSOR_TEST);
  if (target_ == ms_fbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ms_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // Blitting from a multisampled to a single-sampled framebuffer merges the samples of each
    // pixel. GL requires equal rectangles for that, so no scaling can happen here. Depth is not
    // copied.
    glBlitFramebuffer(0, 0, f.width, f.height, 0, 0, f.width, f.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, f.width, f.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // The two programs share their sources; the BD_SKY define adds the sky. It is chosen when
  // draw_pass left the picture transparent for the sky to be laid under.
  program& post = sky_in_post_ ? post_sky_ : post_;
  glUseProgram(post.id);
  glUniform1i(post.at("u_picture"), 0);
  if (sky_in_post_) set_sky_uniforms(post, *sky_in_post_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_tex_);
  glBindVertexArray(empty_vao_);
  if (sky_in_post_) {
    // The picture is covered in a grid of 4 by 16 cells with six vertices each, 384 in all. No
    // attributes are bound, so the vertex shader has only the vertex number and u_cells to place
    // them by.
    constexpr int cols = 4, rows = 16;
    glUniform2i(post.at("u_cells"), cols, rows);
    glDrawArrays(GL_TRIANGLES, 0, 6 * cols * rows);
  } else {
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  ++calls_;
}

// The program must already be in use, because glUniform writes to the current one.
void gl_backend::set_sky_uniforms(program& p, const camera_pass& pass) {
  const sky_pass& k = pass.sky;
  // Takes clip-space positions back to the world, from which a viewing direction can be had with
  // the eye.
  const mat4 inv = glm::inverse(pass.projection * pass.view);
  glUniformMatrix4fv(p.at("u_inverse_view_proj"), 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(p.at("u_eye"), 1, glm::value_ptr(pass.eye));
  glUniform3fv(p.at("u_sky_top"), 1, glm::value_ptr(k.top));
  glUniform3fv(p.at("u_sky_horizon"), 1, glm::value_ptr(k.horizon));
  glUniform3fv(p.at("u_sky_void"), 1, glm::value_ptr(k.below));
}

void gl_backend::draw_sky(const camera_pass& pass) {
  glUseProgram(sky_.id);
  set_sky_uniforms(sky_, pass);
  // The sky is tested against depth but leaves none behind, so blended surfaces and particles
  // drawn later are still compared with the opaque surfaces alone.
  glDepthMask(GL_FALSE);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  ++calls_;
}

bool gl_backend::ensure_shadow(int size) {
  // The usual case: the map already has the size, and no GL state is touched.
  if (size == shadow_size_ && shadow_fbo_) return true;
  if (shadow_failed_) return false;
  if (!shadow_tex_) glGenTextures(1, &shadow_tex_);
  glBindTexture(GL_TEXTURE_2D, shadow_tex_);
  // 16-bit depth: half the memory the rasteriser clears, writes and compares, and over the map's
  // depth span still finer than the lookup's bias.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With a compare mode, a lookup returns the result of comparing a reference depth with the
  // stored one and not the depth itself: 1 where the reference is less or equal, that is lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Agrees with the linear filter just set, so draw_pass can tell whether a pass with hard shadows
  // has to change it.
  shadow_soft_ = 1;
  if (!shadow_fbo_) glGenFramebuffers(1, &shadow_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex_, 0);
  const GLenum none = GL_NONE;
  // The framebuffer has no colour attachment, so colour drawing and reading are switched off. This
  // state belongs to the framebuffer object and needs setting only here.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log("render", "the shadow framebuffer is incomplete; shadows are off");
    // Remembered so that later frames do not repeat the allocation and the log line.
    shadow_failed_ = true;
    return false;
  }
  shadow_size_ = size;
  return true;
}

bool gl_backend::ensure_target(int w, int h) {
  if (w == width_ && h == height_ && fbo_) return true;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &color_tex_);
    glGenRenderbuffers(1, &depth_rb_);
  }
  // A resize gives the same texture and renderbuffer new storage; their names stay, and the old
  // contents are lost.
  glBindTexture(GL_TEXTURE_2D, color_tex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_rb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_tex_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log("render", "cannot make a ", w, "x", h, " framebuffer");
    // Forgets the size, so the next draw tries to allocate again and does not take the broken
    // target for a ready one.
    width_ = height_ = 0;
    return false;
  }
  width_ = w;
  height_ = h;
  return true;
}

GLuint gl_backend::texture(int id) {
  texture_store& store = texture_store::get();
  const texture_image* img = store.find(id);
  // An unknown id turns into the white image's id, so all such lookups share one cache entry and
  // the tint or albedo shows unchanged.
  if (!img) img = store.find(id = store.white());
  gpu_texture& t = textures_[id];
  // A new entry starts with name 0 and is uploaded at once. After that a changed version alone
  // leads to an upload, under the same GL name.
  if (!t.id || t.version != img->version) {
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img->rgba.data());
    // Only smooth, repeating images get mipmaps. The others must not ask for a mipmap filter,
    // because without the smaller levels the texture would be incomplete.
    const bool mips = img->smooth && img->repeat;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mips          ? GL_LINEAR_MIPMAP_LINEAR
                    : img->smooth ? GL_LINEAR
                                  : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, img->smooth ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = img->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t.version = img->version;
  }
  // Textures released from the store leave the GPU too.
  if (textures_.size() > 64) {
    // The sweep runs only above 64 entries, so small sets skip its cost. The image just asked for
    // is still in the store and survives it.
    for (auto it = textures_.begin(); it != textures_.end();) {
      if (!store.find(it->first)) {
        glDeleteTextures(1, &it->second.id);
        // erase returns the next entry; stepping the old iterator after erasing would be invalid.
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
  }
  return textures_[id].id;
}

// The mesh, shadow and particle programs all take the same values from the frame, so that shadows
// and particles agree with the bent surfaces. The program must be in use.
void gl_backend::set_bend(program& p, const render_frame& f) {
  glUniform4f(p.at("u_bend"), f.bend.bend_x, f.bend.bias_x, f.bend.bend_z, world_bend::curve_scale);
  glUniform3fv(p.at("u_pivot"), 1, glm::value_ptr(f.bend.pivot));
}

// Draws the batches in the order given, one instanced call each. Without shading it leaves
// program, blending and depth writes as the caller set them, and does not read `variants`.
void gl_backend::draw_meshes(program** variants, std::span<const mesh_batch> batches, bool shading) {
  constexpr GLsizei stride = sizeof(mesh_instance);
  // No program has the name 0, so the first shaded batch is sure to bind its own.
  GLuint bound = 0;
  for (const mesh_batch& b : batches) {
    if (shading) {
      program& p = *variants[b.texture >= 0 ? 1 : 0];
      if (p.id != bound) glUseProgram(bound = p.id);
      // A uniform keeps its value in the program from batch to batch, so it is sent for each of
      // them, opaque ones too.
      glUniform1f(p.at("u_opaque"), b.blended ? 0.0f : 1.0f);
    }
    const gpu_mesh& m = meshes_[std::size_t(b.mesh) + std::size_t(b.fine & fine_both) * mesh_kind_count];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    // GL 3.3 and GLES 3.0 have no draw call with a first instance, so the pointers are shifted to
    // where the batch starts. For b.first = 10 every pointer begins ten instances in, and matrix
    // column 2 lies another 32 bytes on.
    const std::size_t base = std::size_t(b.first) * sizeof(mesh_instance);
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                            (void*)(base + offsetof(mesh_instance, model) + c * 16));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, (void*)(base + offsetof(mesh_instance, albedo)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, (void*)(base + offsetof(mesh_instance, emission)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, (void*)(base + offsetof(mesh_instance, side)));
    // Outward faces wind clockwise on screen under the left-handed projections; a mirror swaps that.
    glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    if (shading) {
      if (b.texture >= 0) {
        glActiveTexture(GL_TEXTURE0);
        // The unit is selected first because texture() may upload, which binds on the active unit.
        glBindTexture(GL_TEXTURE_2D, texture(b.texture));
      }
      if (b.blended) {
        glEnable(GL_BLEND);
        // Alpha adds up to how much of the pixel the surfaces cover (what a sky laid under shows).
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are tested against depth but do not write it, so one drawn early does
        // not hide another behind it.
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
    }
    glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_SHORT, nullptr, GLsizei(b.count));
    ++calls_;
  }
  // The mask also governs glClear: left off after a blended batch, it would keep the next pass
  // from clearing its depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Renders the pass's casters as seen from the light. ensure_shadow must have succeeded, and the
// instance buffer must hold this frame. Framebuffer and viewport are left changed, so draw_pass
// calls it before setting its own.
void gl_backend::draw_shadow(const render_frame& f, const camera_pass& pass) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glViewport(0, 0, shadow_size_, shadow_size_);
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Without the depth test nothing reaches the depth buffer.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Only the faces toward the light: a box fills the map once, not twice.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, by twice the polygon's depth slope plus four of
  // the smallest depth steps, so that lit surfaces do not shadow themselves.
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(shadow_.id);
  glUniformMatrix4fv(shadow_.at("u_view_proj"), 1, GL_FALSE, glm::value_ptr(pass.shadow.light_view_proj));
  set_bend(shadow_, f);
  // Fills the parameter only; with shading off draw_meshes keeps the program bound above.
  program* self[2] = {&shadow_, &shadow_};
  draw_meshes(self, pass.shadow.batches, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Puts the program in use and sends everything that stays the same for a whole pass. Values that
// vary by batch are left to draw_meshes.
void gl_backend::set_mesh_uniforms(program& p, const render_frame& f, const camera_pass& pass, bool shadow) {
  const mat4 vp = pass.projection * pass.view;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.at("u_view_proj"), 1, GL_FALSE, glm::value_ptr(vp));
  set_bend(p, f);
  glUniform3fv(p.at("u_eye"), 1, glm::value_ptr(pass.eye));
  glUniform3fv(p.at("u_ambient"), 1, glm::value_ptr(f.ambient));
  // The first four directional and first eight point lights in frame order are taken. A fifth
  // directional light fails the first test on its count and the second on its kind, so it is
  // dropped.
  int dirs = 0, points = 0;
  std::array<vec3, 4> dir_d{}, dir_c{};
  std::array<vec3, 8> pt_p{}, pt_c{};
  std::array<float, 8> pt_r{};
  for (const light_data& l : f.lights) {
    if (l.kind == light_kind::directional && dirs < 4) {
      dir_d[std::size_t(dirs)] = l.direction;
      dir_c[std::size_t(dirs++)] = l.color;
    } else if (l.kind == light_kind::point && points < 8) {
      pt_p[std::size_t(points)] = l.position;
      pt_c[std::size_t(points)] = l.color;
      pt_r[std::size_t(points++)] = l.range;
    }
  }
  // The count is sent even when it is 0, since the program may still hold the lights of an earlier
  // pass.
  glUniform1i(p.at("u_dir_count"), dirs);
  if (dirs) {
    glUniform3fv(p.at("u_dir_direction"), dirs, glm::value_ptr(dir_d[0]));
    glUniform3fv(p.at("u_dir_color"), dirs, glm::value_ptr(dir_c[0]));
  }
  glUniform1i(p.at("u_point_count"), points);
  if (points) {
    glUniform3fv(p.at("u_point_position"), points, glm::value_ptr(pt_p[0]));
    glUniform3fv(p.at("u_point_color"), points, glm::value_ptr(pt_c[0]));
    glUniform1fv(p.at("u_point_range"), points, pt_r.data());
  }
  // The surface texture is on unit 0 and the shadow map on unit 1. They must differ, because GL
  // refuses to draw when samplers of two types share a unit.
  glUniform1i(p.at("u_texture"), 0);
  glUniform1i(p.at("u_shadow_map"), 1);
  // Receivers look up the map a little off their surface, which keeps flat floors free of acne.
  glUniform1f(p.at("u_normal_offset"), shadow ? pass.shadow.texel * 2.0f : 0.0f);
  glUniform3fv(p.at("u_shadow_fill"), 1, glm::value_ptr(pass.shadow.fill));
  const sky_pass& k = pass.sky;
  glUniform3fv(p.at("u_sky_top"), 1, glm::value_ptr(k.top));
  glUniform3fv(p.at("u_sky_horizon"), 1, glm::value_ptr(k.horizon));
  glUniform3fv(p.at("u_sky_void"), 1, glm::value_ptr(k.below));
  // The middle value is the inverse of the fog's length, which spares the shader a division. Fog
  // from 50 to 150 gives 0.01; when start and end coincide the length counts as 0.001, giving
  // 1000.
  glUniform3f(p.at("u_fog"), k.fog_start, 1.0f / std::max(1e-3f, k.fog_end - k.fog_start), k.fog_most);
  glUniform3fv(p.at("u_forward"), 1, glm::value_ptr(pass.forward));
  glUniformMatrix4fv(p.at("u_light_view_proj"), 1, GL_FALSE, glm::value_ptr(pass.shadow.light_view_proj));
}

// Draws one camera: its shadow map, then opaque surfaces, sky, blended surfaces and particles. The
// instance and particle buffers must already hold the frame's data.
void gl_backend::draw_pass(const render_frame& f, const camera_pass& pass) {
  // The map is made only for a pass that wants shadows. If that fails, the pass goes on without
  // them.
  const bool shadow = pass.shadow.enabled && ensure_shadow(pass.shadow.map_size);
  if (shadow) draw_shadow(f, pass);
  // Cameras over the UI draw onto the picture that is shown, after the smoothing pass and the overlay.
  glBindFramebuffer(GL_FRAMEBUFFER, pass.over_ui ? fbo_ : target_);
  glViewport(pass.viewport.x, pass.viewport.y, pass.viewport.w, pass.viewport.h);
  // Clearing heeds the scissor but not the viewport, so this is what confines the clears below to
  // the camera's own rectangle.
  glScissor(pass.viewport.x, pass.viewport.y, pass.viewport.w, pass.viewport.h);
  glEnable(GL_SCISSOR_TEST);
  // Compares addresses, so it holds only for that very pass of this frame.
  if (&pass == sky_in_post_) {
    // Transparent where no surface lands: the smoothing pass lays the sky there.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (pass.clear == camera_clear::color && !pass.sky.enabled) {
    glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (pass.clear != camera_clear::nothing) {
    // The sky fills every pixel the opaque surfaces leave, so a camera with a sky clears depth alone.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  // Shadow and sky together give 10, and the textured program of the pair is then 11.
  const int bits = (shadow ? 2 : 0) | (pass.sky.enabled ? 8 : 0);
  program* variants[2] = {mesh_program(bits), mesh_program(bits | 1)};
  // If either fails, both are replaced, so textured and plain surfaces in one pass are lit alike.
  // Shadows and fog are then missing from it.
  if (!variants[0] || !variants[1]) variants[0] = mesh_program(0), variants[1] = mesh_program(1);
  for (program* v : variants) set_mesh_uniforms(*v, f, pass, shadow);
  // Under a sky the smoothing pass lays, opaque surfaces leave their fog to it.
  program* opaque_variants[2] = {variants[0], variants[1]};
  if (&pass == sky_in_post_) {
    // With bits 10 this asks for 14 and 15. They replace the pair for the opaque batches only;
    // blended ones keep `variants` and their own fog. If one does not build, the ordinary pair
    // serves for both.
    program* under[2] = {mesh_program(bits | 4), mesh_program(bits | 5)};
    if (under[0] && under[1])
      for (int i = 0; i < 2; ++i) set_mesh_uniforms(*(opaque_variants[i] = under[i]), f, pass, shadow);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow ? shadow_tex_ : 0);
  if (shadow && shadow_soft_ != int(pass.shadow.soft)) {
    // Soft: the filter blends the compares of the four nearest texels; hard: one texel's.
    shadow_soft_ = int(pass.shadow.soft);
    // The filter belongs to the texture, not to the pass, and is set on whatever the active unit
    // holds. That is the shadow map as long as unit 1 is selected.
    const GLint filter = pass.shadow.soft ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }
  glActiveTexture(GL_TEXTURE0);
  // Opaque batches, then the sky where they left the far plane (unless the smoothing pass lays it
  // under the picture), then the blended ones over both.
  std::size_t opaque = 0;
  while (opaque < pass.batches.size() && !pass.batches[opaque].blended) ++opaque;
  // The split is at the first blended batch: everything after it goes out in the second call, so
  // the frame has to list its opaque batches first.
  const std::span<const mesh_batch> all(pass.batches);
  draw_meshes(opaque_variants, all.first(opaque), true);
  if (pass.sky.enabled && &pass != sky_in_post_) {
    // The winding set for the last batch is still in force and could cull the sky's triangle.
    glDisable(GL_CULL_FACE);
    draw_sky(pass);
    glEnable(GL_CULL_FACE);
  }
  draw_meshes(variants, all.subspan(opaque), true);
  // Frees the shadow map from its unit, so that it is not bound for sampling while the next pass
  // renders into it.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_CULL_FACE);
  draw_particles(f, pass);
  glDisable(GL_SCISSOR_TEST);
}

// Draws camera-facing squares, spanned by the pass's right and up vectors. They are tested against
// the depth of the opaque surfaces but write none.
void gl_backend::draw_particles(const render_frame& f, const camera_pass& pass) {
  if (pass.particles.empty()) return;
  glUseProgram(particle_.id);
  const mat4 vp = pass.projection * pass.view;
  glUniformMatrix4fv(particle_.at("u_view_proj"), 1, GL_FALSE, glm::value_ptr(vp));
  glUniform3fv(particle_.at("u_right"), 1, glm::value_ptr(pass.right));
  glUniform3fv(particle_.at("u_up"), 1, glm::value_ptr(pass.up));
  set_bend(particle_, f);
  glBindVertexArray(particle_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  constexpr GLsizei stride = sizeof(particle_instance);
  for (const particle_batch& b : pass.particles) {
    // Additive light covers nothing: alpha stays as it was.
    if (b.additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Shifts the pointers to the batch's first particle, for the same reason as in draw_meshes.
    const std::size_t base = std::size_t(b.first) * sizeof(particle_instance);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, (void*)(base + offsetof(particle_instance, position)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)(base + offsetof(particle_instance, color)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(b.count));
    ++calls_;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Turns the frame's quads into one vertex list and draws it over the finished picture. Nothing is
// sent to GL when there are no quads or all are clipped away.
void gl_backend::draw_overlay(const render_frame& f) {
  const auto& quads = f.overlay.quads();
  if (quads.empty()) return;
  overlay_scratch_.clear();
  // Neighbouring quads with the same texture, drawn in one call. The order of the quads is kept,
  // as later ones cover earlier ones: textures 3, 3, 5, 3 make three runs of 12, 6 and 6 vertices.
  struct run {
    int texture;
    std::size_t first, count;
  };
  std::vector<run> runs;
  for (const overlay_quad& q : quads) {
    // Clipped here, so that a whole run of quads goes out in one call whatever their clip rectangles.
    const screen_rect r = q.rect.intersect(q.clip);
    // Dropping empty rectangles also keeps the divisions by width and height below from dividing
    // by zero.
    if (r.empty() || q.rect.empty()) continue;
    // Moves the texture coordinates along with the clipped edges, so clipping cuts the image and
    // does not squeeze it. A quad at x = 100, 200 wide, with u from 0 to 1 and clipped to 150
    // through 250, gets u0 = 50 / 200 = 0.25 and u1 = 150 / 200 = 0.75.
    const float u0 = q.uv.x + (q.uv.z - q.uv.x) * (r.x - q.rect.x) / q.rect.w;
    const float u1 = q.uv.x + (q.uv.z - q.uv.x) * (r.x + r.w - q.rect.x) / q.rect.w;
    const float v0 = q.uv.y + (q.uv.w - q.uv.y) * (r.y - q.rect.y) / q.rect.h;
    const float v1 = q.uv.y + (q.uv.w - q.uv.y) * (r.y + r.h - q.rect.y) / q.rect.h;
    const color& c = q.tint;
    const overlay_vertex a{r.x, r.y, u0, v0, c.r, c.g, c.b, c.a}, b{r.x + r.w, r.y, u1, v0, c.r, c.g, c.b, c.a},
        cc{r.x + r.w, r.y + r.h, u1, v1, c.r, c.g, c.b, c.a}, d{r.x, r.y + r.h, u0, v1, c.r, c.g, c.b, c.a};
    if (runs.empty() || runs.back().texture != q.texture) runs.push_back({q.texture, overlay_scratch_.size(), 0});
    // Two triangles that share the diagonal from a to cc.
    overlay_scratch_.insert(overlay_scratch_.end(), {a, b, cc, a, cc, d});
    runs.back().count += 6;
  }
  if (runs.empty()) return;
  // Goes to fbo_ and not target_: the 3D picture is already there, and the 2D quads are not put
  // through the smoothing.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, f.width, f.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlay_.id);
  glUniform2f(overlay_.at("u_screen"), float(f.width), float(f.height));
  glUniform1i(overlay_.at("u_texture"), 0);
  glBindVertexArray(overlay_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlay_vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlay_scratch_.size() * sizeof(overlay_vertex)), overlay_scratch_.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const run& r : runs) {
    glBindTexture(GL_TEXTURE_2D, texture(r.texture));
    glDrawArrays(GL_TRIANGLES, GLint(r.first), GLsizei(r.count));
    ++calls_;
  }
  glDisable(GL_BLEND);
}

// Renders the frame into fbo_, where read_pixels and present find it. Returns false, with nothing
// drawn, for an empty size or when the target cannot be made.
bool gl_backend::draw(const render_frame& f) {
  calls_ = 0;
  if (f.width <= 0 || f.height <= 0 || !ensure_target(f.width, f.height)) return false;
  target_ = scene_target(f);
  // The sky can be left to the smoothing pass only if that pass will run, which is when the target
  // is scene_fbo_.
  sky_in_post_ = target_ == scene_fbo_ ? sky_in_post(f) : nullptr;
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, f.width, f.height);
  // Must come before the clear below, which would skip depth while the mask is off.
  glDepthMask(GL_TRUE);
  // What no camera clears is black; a first camera that clears the whole picture saves a clear.
  const camera_pass* first = f.passes.empty() ? nullptr : &f.passes.front();
  const bool covered =
      first && first->clear == camera_clear::color && first->viewport == pixel_rect{0, 0, f.width, f.height};
  if (!covered) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  // All instances and particles are uploaded once, ahead of the passes, and each batch then reads
  // its part. The shadow map and the camera's own picture thus share the same data.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.instances.size() * sizeof(mesh_instance)), f.instances.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.particles.size() * sizeof(particle_instance)), f.particles.data(),
               GL_STREAM_DRAW);
  // The passes run in frame order in two rounds, so a camera over the UI waits for the overlay
  // wherever it stands in the list.
  for (const camera_pass& p : f.passes)
    if (!p.over_ui) draw_pass(f, p);
  resolve_scene(f);
  draw_overlay(f);
  for (const camera_pass& p : f.passes)
    if (p.over_ui) draw_pass(f, p);
  glBindVertexArray(0);
  glUseProgram(0);
  drawn_ = true;
  const GLenum err = glGetError();
  // An error is reported but does not fail the frame; the picture counts as drawn.
  if (err != GL_NO_ERROR) log("render", "GL error ", err, " while drawing");
  return true;
}

// Copies the last picture as tightly packed RGBA, width * height * 4 bytes, so 640 by 360 gives
// 921600. Empty before the first draw. The call waits until the GPU has finished the picture.
std::vector<std::uint8_t> gl_backend::read_pixels() {
  if (!drawn_ || !fbo_) return {};
  std::vector<std::uint8_t> px(std::size_t(width_) * std::size_t(height_) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL rows run bottom first; images run top first.
  const std::size_t row = std::size_t(width_) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from both ends inward. With five rows, 0 and 1 trade places with 4 and 3, and the
  // middle one stays where it is.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = px.data() + std::size_t(y) * row;
    std::uint8_t* b = px.data() + std::size_t(height_ - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  // The picture is opaque whatever the blending left in alpha.
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}

// Copies the last picture to the window's framebuffer, fitted into the rectangle that letterbox
// returns. It does not swap the window's buffers.
void gl_backend::present(int dw, int dh) {
  if (!drawn_ || dw <= 0 || dh <= 0) return;
  const pixel_rect r = letterbox(width_, height_, dw, dh);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, dw, dh);
  // Black for whatever part of the window the picture does not reach.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Scales with linear filtering. Both framebuffers have their bottom row first, so no flip is
  // needed, unlike in read_pixels.
  glBlitFramebuffer(0, 0, width_, height_, r.x, r.y, r.x + r.w, r.y + r.h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

// Needs a current GL context. Returns null when init fails, and the half-built backend then frees
// its GL objects on the way out; callers must test for that.
std::unique_ptr<render_backend> make_gl_backend() {
  auto b = std::make_unique<gl_backend>();
  if (!b->init()) {
    log("render", "the GL backend is not available");
    return nullptr;
  }
  return b;
}

}  // namespace eng

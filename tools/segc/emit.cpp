/*
 * Turns a sheet into the JSON text of one segment. The emitter cuts the character grid into
 * rectangles, builds a node for each piece and files it under a container such as floor or walls;
 * node::text then prints the finished tree. Components refer to objects by paths like
 * "floor/bb_0", so a piece's name, its path and the container it is put in must change together.
 * Heights are measured from floor_top, and most pieces are placed by their centre, hence the many
 * halved heights.
 */
#include "tools/segc/emit.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "src/world/layers.h"
#include "tools/segc/layout.h"

namespace segc {

namespace {

// Taken from the world's own header so that the numbers written into segments agree with it.
constexpr int layer_ground = world_layers::ground;
constexpr int layer_blocks = world_layers::blocks;
constexpr int layer_walls = world_layers::walls;

constexpr float piece_inset = 0.1f;  // blocks and walls leave this much of their cells free, units

// Four decimals with the trailing zeros cut: 1.5 gives "1.5" and 2 gives "2". The fixed format
// always prints a point, so the zeros of 100 are never touched. Container names use this text too.
std::string num(float v) {
  // Tiny negatives would otherwise come out as "-0".
  if (std::fabs(v) < 5e-5f) v = 0;
  char b[32];
  std::snprintf(b, sizeof b, "%.4f", double(v));
  std::string s = b;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
std::string v3(float x, float y, float z) { return "[" + num(x) + ", " + num(y) + ", " + num(z) + "]"; }
// Adds quotes but escapes nothing, so s must already be valid inside a JSON string.
std::string q(const std::string& s) { return "\"" + s + "\""; }
std::string yes(bool b) { return b ? "true" : "false"; }

// One object of the tree, written compactly.
struct node {
  std::string name, tag;
  // Negative means the key is left out; layer 0 is written.
  int layer = -1;
  // Ready-made JSON arrays from v3(); an empty one is left out of the output.
  std::string position, euler, scale;
  std::vector<std::string> components;  // JSON objects
  std::vector<node> children;

  // Prints this node and, two spaces deeper, its children. The text ends at the closing brace
  // without a newline, so the parent can put a comma after it.
  std::string text(int indent) const {
    const std::string pad(std::size_t(indent), ' ');
    std::ostringstream o;
    o << pad << "{\"name\": " << q(name);
    if (!tag.empty()) o << ", \"tag\": " << q(tag);
    if (layer >= 0) o << ", \"layer\": " << layer;
    if (!position.empty()) o << ", \"position\": " << position;
    if (!euler.empty()) o << ", \"euler\": " << euler;
    if (!scale.empty()) o << ", \"scale\": " << scale;
    if (!components.empty()) {
      o << ",\n" << pad << " \"components\": [";
      for (std::size_t i = 0; i < components.size(); ++i) o << (i ? ",\n" + pad + "   " : "") << components[i];
      o << "]";
    }
    if (!children.empty()) {
      o << ",\n" << pad << " \"children\": [\n";
      for (std::size_t i = 0; i < children.size(); ++i) o << children[i].text(indent + 2) << (i + 1 < children.size() ? ",\n" : "\n");
      o << pad << " ]";
    }
    o << "}";
    return o.str();
  }
};

node group_node(const std::string& name) {
  node n;
  n.name = name;
  return n;
}

std::string mesh(const std::string& kind, const std::string& mat, bool shadow = true) {
  return "{\"type\": \"mesh_renderer\", \"mesh\": " + q(kind) + ", \"material\": " + q(mat) +
         (shadow ? "" : ", \"cast_shadow\": false") + "}";
}
std::string mesh_col(const std::string& kind) { return "{\"type\": \"mesh_collider\", \"mesh\": " + q(kind) + "}"; }
std::string box_col() { return "{\"type\": \"box_collider\"}"; }
std::string block_comp(bool bob, bool mole, bool use_hit) {
  return "{\"type\": \"block\", \"bl_randomY\": " + yes(bob) + ", \"mole\": " + yes(mole) +
         ", \"ef_wave\": \"ef/wave\", \"ef_destroy\": \"ef/destroy\", \"use_ef_hit\": " + yes(use_hit) + "}";
}

// Holds the sheet by reference, so the sheet must outlive it. The name counters live here too,
// which makes one emitter good for one segment.
class emitter {
 public:
  explicit emitter(const sheet& s) : s_(s) {}

  node run(const std::string& name) {
    node root;
    root.name = name;
    node floor = group_node("floor"), walls = group_node("walls"), balls = group_node("balls"), marks = group_node("marks");
    std::map<std::string, node> animated;  // bobbing and mole blocks, by container

    // Floor cells first: the floor container's first child is a cell, never a floor block or pad.
    std::vector<std::vector<bool>> floor_mask(std::size_t(s_.length), std::vector<bool>(std::size_t(s_.width)));
    // Floor is decided cell by cell from the definition, not by character, so neighbouring cells
    // with different characters can join in one rectangle.
    for (int r = 0; r < s_.length; ++r)
      for (int c = 0; c < s_.width; ++c) floor_mask[std::size_t(r)][std::size_t(c)] = implies_floor(def_at(r, c));
    for (const rect& f : rectangles(s_, floor_mask, 8)) floor.children.push_back(cell(f));

    // A set visits each character once and in sorted order, so the numbering of pieces does not
    // depend on which character comes first in the grid.
    std::set<char> chars;
    for (auto& row : s_.rows) chars.insert(row.begin(), row.end());
    for (char ch : chars) {
      const piece_def& d = s_.legend.at(ch);
      // One mask per character, not per kind: two characters of the same kind may carry different
      // settings, so their cells never merge even when they touch.
      const auto m = mask_of(s_, ch);
      switch (d.k) {
        // Plain floor was laid above, and a void adds no object.
        case kind::floor:
        case kind::void_:
          break;
        case kind::bb:
          for (const rect& r : rectangles(s_, m, 1 << 20)) floor.children.push_back(floor_block(r, d));
          break;
        case kind::ramp:
          for (const rect& r : rectangles(s_, m, 1 << 20)) floor.children.push_back(ramp(r, d));
          break;
        case kind::boost:
        case kind::jump:
          for (const rect& r : rectangles(s_, m, 1 << 20)) floor.children.push_back(pad(r, d.k == kind::boost));
          break;
        case kind::block:
        case kind::wall:
          for (const rect& r : rectangles(s_, m, 1 << 20)) block_piece(r, d, walls, animated);
          break;
        case kind::turnwall:
          for (const rect& r : rectangles(s_, m, 1 << 20)) walls.children.push_back(turn_wall(r, d));
          break;
        case kind::mover:
          for (const rect& r : rectangles(s_, m, 1 << 20)) marks.children.push_back(mover(r, d));
          break;
        case kind::ball:
        case kind::column:
        case kind::prefab:
        case kind::spawn:
          // These are never merged: two ball cells side by side make two balls, each from a
          // rectangle of one cell.
          for (int r = 0; r < s_.length; ++r)
            for (int c = 0; c < s_.width; ++c)
              if (m[std::size_t(r)][std::size_t(c)]) single(rect{c, r, c, r}, d, balls, marks);
          break;
      }
    }
    root.children.push_back(std::move(floor));
    // The map is ordered by name, so the bobbing containers come before the mole ones.
    for (auto& [n, g] : animated) root.children.push_back(std::move(g));
    // Empty containers are dropped, while the floor container is written in any case.
    for (node* g : {&walls, &balls, &marks})
      if (!g->children.empty()) root.children.push_back(std::move(*g));
    return root;
  }

 private:
  // Rows are indexed without a bounds check: the sheet must have s_.length rows of at least
  // s_.width characters.
  const piece_def& def_at(int r, int c) const { return s_.legend.at(s_.rows[std::size_t(r)][std::size_t(c)]); }
  // Numbers from 0 separately for each prefix: cell_0, cell_1, then ramp_0. Characters of the same
  // kind share the count, so names stay unique among siblings and paths are unambiguous.
  std::string next(const std::string& prefix) { return prefix + std::to_string(counter_[prefix]++); }

  // The holder carries the place and the sink but no scale; the slab below it is stretched to
  // size. The slab's centre lies half its depth under floor_top, which puts its upper face level
  // with floor_top in the holder's space.
  node cell(const rect& f) {
    node cellnode;
    cellnode.name = next("cell_");
    cellnode.position = v3(rect_x(s_, f), -floor_sink(s_, f), rect_z(s_, f));
    cellnode.components.push_back("{\"type\": \"map_cell\"}");
    node piece;
    piece.name = "bottom";
    piece.tag = "bottom";
    piece.layer = layer_ground;
    piece.position = v3(0, floor_top - floor_depth / 2, 0);
    piece.scale = v3(float(f.w()), floor_depth, float(f.l()));
    piece.components = {mesh("box", "mat/floor_0"), mesh_col("box")};
    cellnode.children.push_back(std::move(piece));
    return cellnode;
  }

  // A raised floor block from the floor's underside to h above the floor top, with its cap.
  node floor_block(const rect& r, const piece_def& d) {
    const float h = d.num("h", 1);
    node b;
    b.name = next("bb_");
    b.tag = "bottom";
    b.layer = layer_ground;
    // The sink lowers only the top; the underside stays level. With h = 1 the box is 1 +
    // floor_depth - sink - 0.004 high, and its centre is the mean of both faces.
    const float bottom = floor_top - floor_depth;
    // A little below the ramp that may lead onto it, so that its edge never catches.
    const float top = floor_top + h - floor_sink(s_, r) - 0.004f;
    b.position = v3(rect_x(s_, r), (top + bottom) / 2, rect_z(s_, r));
    b.scale = v3(float(r.w()), top - bottom, float(r.l()));
    // Must match the container run() puts the block in.
    const std::string path = "floor/" + b.name;
    b.components = {mesh("box", "mat/floor_0"), mesh_col("box"),
                    "{\"type\": \"bb\", \"mr\": " + q(path) + ", \"tr_top\": " + q(path + "/top") + "}"};
    node top_node;
    top_node.name = "top";
    // In the block's own space 0.5 is its upper face at any height. The cap is slightly wider than
    // the block, so their sides do not coincide, and its thickness is a tenth of the block's
    // height.
    top_node.position = v3(0, 0.5f, 0);
    top_node.scale = v3(1.01f, 0.1f, 1.01f);
    top_node.components = {mesh("box", "mat/floor_top")};
    b.children.push_back(std::move(top_node));
    return b;
  }

  // Spans exactly h from its low edge to its high one. The 0.002 drop is half that of a floor
  // block, so with equal h and sink the ramp ends 0.002 above the block it leads onto, and a ball
  // or car rolls down over the joint instead of hitting an edge.
  node ramp(const rect& r, const piece_def& d) {
    const float h = d.num("h", 1);
    node b;
    b.name = next("ramp_");
    b.tag = "bottom";
    b.layer = layer_ground;
    // Its low edge just under the floor it starts from.
    b.position = v3(rect_x(s_, r), floor_top + h / 2 - floor_sink(s_, r) - 0.002f, rect_z(s_, r));
    b.scale = v3(float(r.w()), h, float(r.l()));
    // A floor block without a cap: it only takes the chapter's floor material.
    b.components = {mesh("wedge", "mat/floor_0"), mesh_col("wedge"), "{\"type\": \"bb\", \"mr\": " + q("floor/" + b.name) + "}"};
    return b;
  }

  // As thick as a floor slab and sunk the same way, so its face is flush with the floor. The tag
  // and the two materials are what tell a boost from a jump.
  node pad(const rect& r, bool boost) {
    node p;
    p.name = next(boost ? "boost_" : "jump_");
    p.tag = boost ? "boost" : "jump";
    p.layer = layer_ground;
    p.position = v3(rect_x(s_, r), floor_top - floor_depth / 2 - floor_sink(s_, r), rect_z(s_, r));
    p.scale = v3(float(r.w()), floor_depth, float(r.l()));
    p.components = {mesh("box", boost ? "mat/boost" : "mat/jump"), mesh_col("box")};
    // The parent's scale multiplies the child's offset: 0.07 / floor_depth times floor_depth
    // leaves the glow 0.07 units above the pad's face. It covers 0.8 of the pad each way and casts
    // no shadow.
    node glow;
    glow.name = "glow";
    // Just above the neighbouring floor caps, in the pad's own (scaled) space.
    glow.position = v3(0, 0.5f + 0.07f / floor_depth, 0);
    glow.scale = v3(0.8f, 1, 0.8f);
    glow.components = {mesh("plane", boost ? "mat/boost_glow" : "mat/jump_glow", false)};
    p.children.push_back(std::move(glow));
    return p;
  }

  // Blocks and walls: still ones at their height, bobbing and mole ones in a container whose local
  // height 0 is the block resting on the floor (0.5 for moles, which rise from below).
  void block_piece(const rect& r, const piece_def& d, node& walls, std::map<std::string, node>& animated) {
    const bool is_wall = d.k == kind::wall;
    const float h = d.num("h", is_wall ? 1.5f : 1.0f);
    // The same defaults stand in passable() in check.cpp, which lets the lane cross any piece that
    // is not still. Change both together, or the check will judge a different segment from the one
    // written.
    const std::string mode = d.text("mode", is_wall ? "still" : "bob");
    // Has no effect on a wall, since is_wall is tested first wherever red is used.
    const bool red = d.text("red", "0") == "1";
    node b;
    b.name = next(is_wall ? "wall_" : red ? "red_" : "block_");
    b.tag = is_wall ? "wall" : red ? "blockRed" : "block";
    b.layer = is_wall ? layer_walls : layer_blocks;
    const float inset = d.num("inset", piece_inset);
    b.scale = v3(float(r.w()) - inset, h, float(r.l()) - inset);
    b.components = {mesh("box", is_wall ? "mat/wall" : red ? "mat/block_red" : "mat/block"), box_col(),
                    block_comp(mode == "bob", mode == "mole", d.text("hit", "1") != "0")};
    // Still pieces go under walls even when they are blocks. Half the height puts the underside on
    // the floor top, and "y" lifts it from there.
    if (mode == "still") {
      b.position = v3(rect_x(s_, r), floor_top + h / 2 + d.num("y", 0), rect_z(s_, r));
      walls.children.push_back(std::move(b));
      return;
    }
    const bool mole = mode == "mole";
    // Pieces of one mode and height share a container, for example "bob_1.5", because the
    // container's own height includes h / 2.
    const std::string group = (mole ? "mole_" : "bob_") + num(h);
    node& g = animated[group];
    // The lookup has just created an empty node if the group is new; a missing name marks it. For
    // h = 1.5 a bob container sits at floor_top + 0.75 with its pieces at 0, a mole container at
    // floor_top + 0.25 with its pieces at 0.5: the same resting height.
    if (g.name.empty()) {
      g.name = group;
      g.position = v3(0, floor_top + h / 2 - (mole ? 0.5f : 0.0f), 0);
    }
    b.position = v3(rect_x(s_, r), mole ? 0.5f : 0.0f, rect_z(s_, r));
    g.children.push_back(std::move(b));
  }

  node turn_wall(const rect& r, const piece_def& d) {
    const float h = d.num("h", 1.2f);
    node w;
    w.name = next("turn_");
    w.tag = "wall";
    w.layer = layer_walls;
    // Hangs 0.05 above the floor so that the turning wall does not scrape it.
    w.position = v3(rect_x(s_, r), floor_top + h / 2 + 0.05f, rect_z(s_, r));
    w.scale = v3(float(r.w()) - piece_inset, h, float(r.l()) - piece_inset);
    // The script finds its body by this path, so the piece has to stay in the walls container.
    const std::string path = "walls/" + w.name;
    w.components = {mesh("box", "mat/turnwall"), box_col(),
                    "{\"type\": \"rigid_body\", \"is_kinematic\": true, \"use_gravity\": false, \"mass\": 20}",
                    "{\"type\": \"wall_rot\", \"rigid\": " + q(path) + ", \"yspeed\": " + num(d.num("yspeed", 2)) + "}",
                    block_comp(false, false, true)};
    return w;
  }

  // An obstacle that leaves its segment and starts its tweens after a delay. The holder keeps the
  // segment's mirroring, so the piece's offsets are mirrored with the segment.
  node mover(const rect& r, const piece_def& d) {
    const float h = d.num("h", 1);
    const std::string piece_kind = d.text("piece", "block");
    const bool is_wall = piece_kind == "wall";
    const bool red = piece_kind == "red";
    node holder;
    holder.name = next("mover_");
    holder.position = v3(rect_x(s_, r), floor_top + h / 2 + d.num("y", 0), rect_z(s_, r));
    const std::string path = "marks/" + holder.name;
    holder.components = {"{\"type\": \"tweenDelay\", \"delayTime\": " + num(d.num("delay", 0)) + ", \"ita\": " +
                         q(path + "/piece") + ", \"target\": " + q(path) + "}"};
    // Has no position of its own, so it starts at the holder. The tween moves it by an offset in
    // the holder's space, there and back.
    node p;
    p.name = "piece";
    p.tag = is_wall ? "wall" : red ? "blockRed" : "block";
    p.layer = is_wall ? layer_walls : layer_blocks;
    p.scale = v3(float(r.w()) - piece_inset, h, float(r.l()) - piece_inset);
    // Without a "by" setting the offset is zero and the piece stays where it is.
    const float zero[3] = {0, 0, 0};
    float by[3];
    d.vec("by", zero, by);
    p.components = {mesh("box", is_wall ? "mat/wall" : red ? "mat/block_red" : "mat/mover"), box_col(),
                    block_comp(false, false, true),
                    "{\"type\": \"tween_sequence\", \"kinds\": [\"position\"], \"targets\": [" + v3(by[0], by[1], by[2]) +
                        "], \"durations\": [" + num(d.num("dur", 1)) + "], \"eases\": [" + q(d.text("ease", "in_out_sine")) +
                        "], \"loop_types\": [\"ping_pong\"], \"loops\": [-1], \"modes\": [\"by\"]}"};
    holder.children.push_back(std::move(p));
    return holder;
  }

  void single(const rect& r, const piece_def& d, node& balls, node& marks) {
    const float x = rect_x(s_, r), z = rect_z(s_, r);
    if (d.k == kind::ball) {
      const float dia = d.num("d", 1);
      const bool red = d.text("red", "0") == "1";
      node b;
      b.name = next("ball_");
      b.tag = red ? "blockRed" : "block";
      b.layer = layer_blocks;
      // Centre height for a ball just clear of the floor: a diameter of 1 gives floor_top + 0.52.
      b.position = v3(x, floor_top + dia / 2 + 0.02f, z);
      b.scale = v3(dia, dia, dia);
      // Used when the sheet sets no "vel".
      const float def_vel[3] = {0, 0, -4};
      float vel[3];
      d.vec("vel", def_vel, vel);
      b.components = {mesh("sphere", red ? "mat/ball_red" : "mat/ball"), "{\"type\": \"sphere_collider\"}",
                      "{\"type\": \"rigid_body\", \"mass\": " + num(d.num("mass", 0.6f)) + "}",
                      "{\"type\": \"blockBall\", \"ef_wave\": \"ef/wave\", \"ef_destroy\": \"ef/destroy\", \"rigid\": " +
                          q("balls/" + b.name) + ", \"resetTime\": " + num(d.num("reset", -1)) + ", \"delayTime\": " +
                          num(d.num("delay", 0)) + ", \"jumpPow\": " + num(d.num("jump", 5)) + ", \"sVel\": " +
                          v3(vel[0], vel[1], vel[2]) + "}"};
      balls.children.push_back(std::move(b));
    } else if (d.k == kind::column) {
      // Columns, prefabs and spawns are bare markers without mesh or collider; their one component
      // tells the loader what belongs there.
      node m;
      m.name = next("column_");
      m.position = v3(x, floor_top + 0.5f, z);
      if (d.num("rot", 0) != 0) m.euler = v3(0, d.num("rot", 0), 0);
      m.components = {"{\"type\": \"column_loader\"}"};
      marks.children.push_back(std::move(m));
    } else if (d.k == kind::prefab) {
      node m;
      m.name = next("prefab_");
      m.position = v3(x, floor_top + d.num("y", 0), z);
      m.components = {"{\"type\": \"pre_instantiate\", \"pre\": " + q(d.text("template", "")) + "}"};
      marks.children.push_back(std::move(m));
    } else if (d.k == kind::spawn) {
      node m;
      m.name = next("spawn_");
      m.position = v3(x, floor_top + d.num("y", 0), z);
      // Without a rotation euler stays empty, and the key is left out.
      if (d.num("rot", 0) != 0) m.euler = v3(0, d.num("rot", 0), 0);
      m.components = {"{\"type\": \"pre_spawn\", \"pre\": " + q(d.text("template", "")) + "}"};
      marks.children.push_back(std::move(m));
    }
  }

  const sheet& s_;
  std::map<std::string, int> counter_;
};

}  // namespace

// A fresh emitter for each call, so numbering starts at 0 in every segment. The newline ends the
// file, as node::text adds none.
std::string emit_segment(const sheet& s, const std::string& name) {
  emitter e(s);
  return e.run(name).text(0) + "\n";
}

}  // namespace segc

// The UI toolkit's frame cost and text rasterising.
//   ui_frame_300:   one frame of layout, hit tests (four pointers) and draw-list building for a live
//                   screen of 300 elements (a timer text and a bar change every frame, a scroll grid
//                   coasts, a button pulses), nothing rasterised in the loop.
//   ui_relayout_300: the same screen after every rectangle changed (a new screen size each frame).
//   text_raster_8x40: the 40 texts of the table in its 8 languages rasterised once (cold cache), then
//                   one frame that draws all 320 from the cache.
// Counters: median_us and p99_us per frame (or per text for the cold rasterising).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_figures.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "src/data/CSVReader.h"

using namespace eng;

namespace {

double now_us() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

object* element(object* parent, const std::string& name, vec2 anchor, vec2 size, vec2 pos = vec2(0)) {
  object* o = parent->add_child(name);
  o->add_component<ui_rect>()->place(anchor, size, pos);
  return o;
}

// A screen of 300 elements: a header with a timer, a bar and stars, a scroll view with a grid of 90
// cards, and a row of buttons, as the garage or a results screen has.
struct screen300 {
  runtime rt;
  object* root = nullptr;
  ui_text* timer = nullptr;
  image* bar = nullptr;
  scroll_view* view = nullptr;
  object* pulse = nullptr;
  int count = 0;

  screen300() {
    set_log_quiet(true);
    input().set_screen_size({1080, 2340});
    root = rt.create("ui");
    root->add_component<canvas>();
    root->add_component<ui_rect>()->stretch();
    root->add_component<image>()->tint = {0.1f, 0.12f, 0.2f, 1};
    object* header = element(root, "header", {0.5f, 0}, {720, 160});
    header->add_component<image>()->corner_radius = 30;
    timer = element(header, "timer", {0.5f, 0.5f}, {300, 80})->add_component<ui_text>();
    timer->text = "00:00.00";
    bar = element(header, "bar", {0.5f, 1}, {600, 20}, {0, -10})->add_component<image>();
    for (int i = 0; i < 5; ++i)
      element(header, "star", {0, 0.5f}, {40, 40}, {30 + 50.0f * float(i), 0})->add_component<image>()->corner_radius =
          20;
    object* v = element(root, "view", {0.5f, 0.5f}, {680, 900});
    v->add_component<image>()->tint = {0, 0, 0, 0.3f};
    v->add_component<rect_mask>();
    view = v->add_component<scroll_view>();
    object* content = element(v, "content", {0, 0}, {680, 10});
    auto* g = content->add_component<layout_group>();
    g->kind = layout_kind::grid;
    g->cell_size = {200, 200};
    g->spacing = {20, 20};
    g->padding = {20, 20, 20, 20};
    g->constraint = grid_constraint::fixed_columns;
    g->constraint_count = 3;
    g->fit_height = true;
    view->content = content->get_component<ui_rect>();
    // 90 cards of 3 elements each: a card, its picture and its label.
    for (int i = 0; i < 90; ++i) {
      object* card = element(content, "card", {0, 0}, {200, 200});
      card->add_component<image>()->corner_radius = 24;
      card->add_component<button>();
      element(card, "pic", {0.5f, 0.4f}, {120, 120})->add_component<image>()->tint = {0.9f, 0.5f, 0.2f, 1};
      auto* t = element(card, "tx", {0.5f, 1}, {180, 40}, {0, -10})->add_component<ui_text>();
      t->text = "Car " + std::to_string(i + 1);
      t->size = 26;
    }
    object* row = element(root, "row", {0.5f, 1}, {720, 140}, {0, -40});
    auto* h = row->add_component<layout_group>();
    h->kind = layout_kind::horizontal;
    h->spacing = {16, 0};
    h->child_align = {0.5f, 0.5f};
    for (int i = 0; i < 9; ++i) {
      object* b = element(row, "bt", {0, 0}, {64, 100});
      b->add_component<image>()->corner_radius = 50;
      b->add_component<button>();
      element(b, "tx", {0.5f, 0.5f}, {90, 40})->add_component<ui_text>()->text = std::to_string(i);
      if (i == 0) pulse = b;
    }
    rt.frame(1.0f / 60);
    overlay_list out;
    ui_system::get().build_draw_list(out, {1080, 2340});  // texts rasterised here, before timing
    count = int(ui_system::get().elements().size());
    view->set_content_position({0, -400});
  }

  // The changes of one frame of a live screen.
  void change(int frame) {
    timer->text = (frame % 2) ? "00:12.34" : "00:12.35";  // two timer texts alternate: cached after once
    bar->fill_amount = float(frame % 100) / 100;
    const float s = 1 + 0.05f * float(frame % 10) / 10;
    pulse->set_local_scale({s, s, 1});
    view->set_content_position({0, -400.0f - float(frame % 50)});
  }
};

void ui_frame_300(benchmark::State& state) {
  screen300 s;
  ui_system& ui = ui_system::get();
  overlay_list out;
  std::vector<double> t;
  int frame = 0;
  const vec2 pts[4] = {{540, 300}, {540, 1200}, {200, 2200}, {900, 1500}};
  for (auto _ : state) {
    s.change(++frame);
    const double t0 = now_us();
    ui.layout({1080, 2340});
    int hits = 0;
    for (vec2 p : pts) hits += ui.hit_test(p) != nullptr;
    out.clear();
    ui.build_draw_list(out, {1080, 2340});
    t.push_back(now_us() - t0);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["elements"] = s.count;
  state.counters["quads"] = double(out.quads().size());
  bench::report_median_p99(state, t, "us");
}

void ui_relayout_300(benchmark::State& state) {
  screen300 s;
  ui_system& ui = ui_system::get();
  overlay_list out;
  std::vector<double> t;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    // Every rectangle changes with the screen (texts keep their pixel size: the width alone moves).
    const vec2 screen{1080.0f + float(frame % 2), 2340};
    const double t0 = now_us();
    out.clear();
    ui.build_draw_list(out, screen);
    t.push_back(now_us() - t0);
  }
  bench::report_median_p99(state, t, "us");
}

void text_raster_8x40(benchmark::State& state) {
  if (!font_library::get().available()) {
    state.SkipWithError("no fonts");
    return;
  }
  std::ifstream in(std::string(BD_SOURCE_ASSETS) + "/tables/localStr.csv", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const csv_table table = CSVReader::Parse(ss.str(), number_format{});
  std::vector<std::string> texts;
  for (std::size_t r = 0; r < 8 && r < table.size(); ++r) {
    int codes = 0;
    for (const auto& [code, cell] : table[r]) {
      if (++codes > 40) break;  // 40 texts of each language, however long the table grows
      std::string x = cell.text();
      for (std::size_t p; (p = x.find("/n")) != std::string::npos;) x.replace(p, 2, "\n");
      texts.push_back("[" + std::to_string(r) + "] " + x);  // each text distinct from every other run's
    }
  }
  std::vector<double> cold, warm;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    runtime rt;
    set_log_quiet(true);
    input().set_screen_size({720, 1280});
    object* root = rt.create("ui");
    root->add_component<canvas>();
    root->add_component<ui_rect>()->stretch();
    std::vector<ui_text*> views;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      object* o = root->add_child("t");
      o->add_component<ui_rect>()->place({0.5f, 0.5f}, {340, 120});
      auto* t = o->add_component<ui_text>();
      t->text = texts[i] + " #" + std::to_string(run);  // a fresh text each run: a cold cache
      t->best_fit = true;
      t->size = 30;
      views.push_back(t);
    }
    ++run;
    ui_system& ui = ui_system::get();
    overlay_list out;
    state.ResumeTiming();
    const double t0 = now_us();
    ui.build_draw_list(out, {720, 1280});  // every text fitted and rasterised once
    const double t1 = now_us();
    out.clear();
    ui.build_draw_list(out, {720, 1280});  // then all 320 from the cache
    const double t2 = now_us();
    cold.push_back((t1 - t0) / double(texts.size()));
    warm.push_back(t2 - t1);
    state.PauseTiming();
    rt.destroy(root);
    rt.frame(0);
    state.ResumeTiming();
  }
  state.counters["texts"] = double(texts.size());
  bench::report_median_p99(state, cold, "us");
  bench::report_median_p99(state, warm, "us", "cached_frame_");
}

BENCHMARK(ui_frame_300)->Unit(benchmark::kMicrosecond)->Iterations(5000);
BENCHMARK(ui_relayout_300)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(text_raster_8x40)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

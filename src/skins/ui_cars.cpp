#include "src/skins/ui_cars.h"

#include "engine/assets/asset_store.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "src/audio/util.h"
#include "src/camera/rotate.h"
#include "src/skins/bt_cars.h"
#include "src/skins/skin.h"
#include "src/skins/skinList.h"
#include "src/skins/skin_manager.h"

BD_REGISTER_COMPONENT(ui_cars);

ui_cars* ui_cars::instance = nullptr;

void ui_cars::setup() {
  ar_skinList.clear();
  eng::object* grid = ui_grid ? ui_grid->owner() : nullptr;
  eng::object* box = box_3d.get();
  if (!grid || !pre_skinList) {
    eng::log("ui_cars", "the garage has no grid or no item template: nothing to show");
    return;
  }
  for (std::size_t i = 0; i < grid->child_count(); ++i) eng::rt().destroy(grid->child(i));
  // A second setup would otherwise leave the first one's models turning.
  if (box)
    for (std::size_t i = 0; i < box->child_count(); ++i) eng::rt().destroy(box->child(i));

  const int count = int(skin_manager::catalogue().size());
  for (int i = 0; i < count; ++i) {
    eng::object* item = eng::rt().instantiate(*pre_skinList.proto, grid);
    // Named after its skin, so that a script or a tester finds the card of a skin by its code.
    item->set_name(item->name() + "_" + skin_manager::code(i));
    skinList* s = item->get_component<skinList>();
    if (!s) {
      eng::log("ui_cars", "the item template ", pre_skinList.path, " has no skinList");
      return;
    }
    s->setup(i);
    ar_skinList.emplace_back(s);

    const std::string code = skin_manager::code(i);
    const eng::object* proto = box ? eng::load_template("skin/" + code) : nullptr;
    if (!proto) {
      eng::log("ui_cars", "no model for skin ", i, " (skin/", code, ")");
      continue;
    }
    eng::object* model = eng::rt().instantiate(*proto, box);
    skin* look = model->get_component<skin>();
    // The box of models is hidden until the garage opens, and hidden objects hear no messages: the
    // model's lights are put out directly.
    if (look) look->lightOff();
    model->set_local_position({d3_list_space * float(i), 0, 0});
    model->set_local_euler({-43, 30, -17});
    model->add_component<rotate>()->rot = {0, 1, 0};
    if (look && look->ef_tail) look->ef_tail->set_active(false);
    util::setLayerAllChild(model, layerName_3d);
    s->gbj_3d = model;
  }
}

void ui_cars::checkAllSkinList() {
  for (auto& s : ar_skinList)
    if (s) s->check();
}

void ui_cars::on_create() {
  instance = this;
  eng::set_singleton("ui_cars", this);
  if (ui_grid) ui_list_space = ui_grid->cell_size.x + ui_grid->spacing.x;
  setup();
}

void ui_cars::on_enable() {
  checkAllSkinList();
  if (box_3d) box_3d->set_active(true);
}

void ui_cars::on_disable() {
  if (box_3d) box_3d->set_active(false);
  if (bt_cars::instance) bt_cars::instance->check();
}

void ui_cars::on_frame() {
  eng::object* box = box_3d.get();
  const eng::ui_rect* content = ui_scroll_contents.get();
  if (!box || !content || ui_list_space == 0) return;
  // The scroll view moves its content by the content's left edge from the view's (0 or negative),
  // and a position tween on the content object would move it further.
  const float x = content->offset_min.x + content->owner()->local_position().x;
  eng::vec3 p = box->local_position();
  p.x = x / ui_list_space * d3_list_space;
  box->set_local_position(p);
}

void ui_cars::on_destroy() {
  if (instance == this) instance = nullptr;
}

void ui_cars::visit(eng::field_visitor& v) {
  v("pre_skinList", pre_skinList);
  v("ui_grid", ui_grid);
  v("ui_scroll_contents", ui_scroll_contents);
  v("box_3d", box_3d);
  v("layerName_3d", layerName_3d);
  v("ui_list_space", ui_list_space);
  v("d3_list_space", d3_list_space);
  v("ar_skinList", ar_skinList);
  v.op("setup", [this] { setup(); });
  v.op("checkAllSkinList", [this] { checkAllSkinList(); });
}

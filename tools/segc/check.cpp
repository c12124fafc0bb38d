#include "tools/segc/check.h"

#include <deque>

namespace segc {

namespace {

bool drivable_flat(kind k) { return k == kind::floor || k == kind::boost || k == kind::jump; }

// Cells the lane may use: floor and pads, and pieces that move out of the way, can be pushed or sit
// on the floor without blocking it (bobbing and mole blocks, balls, movers, spawn markers).
bool passable(const piece_def& d) {
  switch (d.k) {
    case kind::floor:
    case kind::boost:
    case kind::jump:
    case kind::ramp:
    case kind::ball:
    case kind::mover:
    case kind::spawn:
      return true;
    case kind::block:
    case kind::wall:
      return d.text("mode", d.k == kind::wall ? "still" : "bob") != "still";
    default:
      return false;
  }
}

}  // namespace

bool check_sheet(const sheet& s, std::vector<std::string>& errors) {
  const std::size_t before = errors.size();
  if (s.rows.size() != std::size_t(s.length) || s.width < 2 * entry_half_width) {
    errors.push_back(s.file + ": too small to check");
    return false;
  }
  auto def = [&](int r, int c) -> const piece_def& { return s.legend.at(s.rows[std::size_t(r)][std::size_t(c)]); };

  const int c_mid = s.width / 2;
  for (int r : {0, s.length - 1}) {
    for (int c = c_mid - entry_half_width; c < c_mid + entry_half_width; ++c) {
      if (!drivable_flat(def(r, c).k)) {
        errors.push_back(s.file + ": grid row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                         ": the entry band at both ends must be plain floor or pads");
      }
    }
  }

  // Lane search: a state is the left cell of a two-cell-wide window; rows count from the far end.
  auto raised = [&](int r, int c) { return def(r, c).k == kind::ramp || def(r, c).k == kind::bb; };
  // A floor block counts as road when the lane comes onto it from a ramp or from another floor block.
  auto ok_from = [&](int r, int c, int fr, int fc, bool flying) {
    if (r < 0 || r >= s.length || c < 0 || c + 1 >= s.width) return false;
    const bool from_raised = !flying && fr >= 0 && (raised(fr, fc) || raised(fr, fc + 1));
    for (int k = c; k <= c + 1; ++k)
      if (!passable(def(r, k)) && !(def(r, k).k == kind::bb && from_raised)) return false;
    return true;
  };
  auto ok = [&](int r, int c) { return ok_from(r, c, -1, -1, false); };
  auto on_jump = [&](int r, int c) { return def(r, c).k == kind::jump || def(r, c + 1).k == kind::jump; };
  std::vector<std::vector<bool>> seen(std::size_t(s.length), std::vector<bool>(std::size_t(s.width), false));
  std::deque<std::pair<int, int>> open;
  for (int c = 0; c + 1 < s.width; ++c)
    if (ok(s.length - 1, c)) {
      seen[std::size_t(s.length - 1)][std::size_t(c)] = true;
      open.emplace_back(s.length - 1, c);
    }
  bool reached = false;
  while (!open.empty() && !reached) {
    auto [r, c] = open.front();
    open.pop_front();
    if (r == 0) {
      reached = true;
      break;
    }
    std::vector<std::pair<int, int>> steps = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
    const std::size_t walked = steps.size();
    if (on_jump(r, c))
      for (int k = 2; k <= jump_reach; ++k) steps.emplace_back(r - k, c);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      auto [nr, nc] = steps[i];
      if (!ok_from(nr, nc, r, c, i >= walked) || seen[std::size_t(nr)][std::size_t(nc)]) continue;
      seen[std::size_t(nr)][std::size_t(nc)] = true;
      open.emplace_back(nr, nc);
    }
  }
  if (!reached) errors.push_back(s.file + ": no lane two cells wide leads from the near end to the far end");
  return errors.size() == before;
}

}  // namespace segc

/*
 * Draws the launcher icon from vector shapes at each requested size, turns the canvas into an
 * 8-bit RGBA PNG in memory, and writes one file per size into a hicolor folder tree. DrawIcon
 * paints in a fixed order: the badge fill, then the optional grid, the rim, the sight ring and its
 * ticks, then the letter's dark outline and its gradient fill. Each later fill covers the earlier
 * ones. EncodeRgbaPng gathers libpng's output into a vector through a write callback, and
 * WriteIcons passes each drawn canvas straight to it.
 */
#include "content/art/icon.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace content {

namespace art {

namespace {

// A square with rounded corners.
Shape RoundedSquare(float x, float y, float side, float radius) {
  Shape s;
  s.x0 = x;
  s.y0 = y;
  s.x1 = x + side;
  s.y1 = y + side;
  // A point is inside when it lies in the bounding square and within `radius` of its nearest point
  // on the inner square, which is the bounding square shrunk by `radius`. Inside that inner square
  // the distance is zero, so only the corners get rounded.
  s.inside = [=](float px, float py) {
    const float cx = std::clamp(px, x + radius, x + side - radius);
    const float cy = std::clamp(py, y + radius, y + side - radius);
    const float dx = px - cx, dy = py - cy;
    return px >= x && py >= y && px <= x + side && py <= y + side && dx * dx + dy * dy <= radius * radius;
  };
  return s;
}

}  // namespace

Canvas DrawIcon(int size) {
  const float s = float(size);
  // Strokes get thinner with the size but never thinner than what the smallest icon can show.
  auto stroke = [s](float part, float least) { return std::max(least, s * part); };
  Canvas icon(size, size);
  // The margin is 1 px up to size 32, then s/32, which is 8 px at size 256.
  const float margin = std::max(1.0f, s / 32.0f);
  const float side = s - 2 * margin;
  const float mid = s / 2;

  // The badge: blue-black, lighter at the top left where the light comes from, darker towards the rim.
  const Shape badge = RoundedSquare(margin, margin, side, side * 0.2f);
  icon.FillFn(
      badge,
      [&](float x, float y) {
        // t runs from 0 at the top left to 1 at the bottom right. The rim term darkens the colour
        // by up to 35% as the distance from the centre nears 0.7 of the side.
        const float t = Clamp01((x + y) / (2 * s));
        const float rim = Clamp01(std::hypot(x - mid, y - mid) / (side * 0.7f));
        return Scale(Mix(Hex(0x1c2c44), Hex(0x060a14), t), 1.0f - 0.35f * rim * rim);
      },
      1, 4);
  // A faint grid, where there is room for one.
  if (size >= 64) {
    const int cells = 8;
    for (int i = 1; i < cells; ++i) {
      const float at = margin + side * float(i) / cells;
      const float w = stroke(1.0f / 256, 1);
      const Shape v = Rect(at - w / 2, margin, w, side), h = Rect(margin, at - w / 2, side, w);
      for (const Shape& line : {v, h}) {
        Shape clipped = line;
        // Each line is also tested against the badge, so it stops where the rounded corners cut
        // in.
        clipped.inside = [line, badge](float x, float y) { return line.inside(x, y) && badge.inside(x, y); };
        icon.Fill(clipped, Hex(0x2c4866), 0.45f, 4);
      }
    }
  }
  // The edge: a thin lighter rim on top and left.
  icon.Fill(
      Minus(badge, RoundedSquare(margin + stroke(0.012f, 1), margin + stroke(0.012f, 1), side, side * 0.2f)),
      Hex(0x506888), 0.8f, 4);

  // The sight: a green ring with four ticks.
  const Col green = Hex(0x40e070);
  const float ring = s * 0.37f, ringWidth = stroke(0.03f, 1.6f);
  icon.Fill(Ring(mid, mid, ring - ringWidth / 2, ring + ringWidth / 2), green, 1, 4);
  const float tick = stroke(0.1f, 4), tickWidth = stroke(0.022f, 1.4f);
  for (int k = 0; k < 4; ++k) {
    // k picks the direction: 0 is +x, 1 is -x, 2 is +y and 3 is -y. Each tick reaches 45% of its
    // length inside the ring radius and 55% outside it.
    const float dx = float(k == 0) - float(k == 1), dy = float(k == 2) - float(k == 3);
    const float from = ring - tick * 0.45f, to = ring + tick * 0.55f;
    icon.Fill(Capsule(mid + dx * from, mid + dy * from, mid + dx * to, mid + dy * to, tickWidth / 2), green,
              1, 4);
  }

  // The Q in brushed metal: bright sky above a sharp horizon, dark below it, rising to the foot; a dark
  // outline keeps it apart from the sight.
  const float outer = s * 0.25f, inner = s * 0.14f;
  const float tailWidth = stroke(0.075f, 3);
  const Shape bowl = Ring(mid, mid - s * 0.015f, inner, outer);
  const Shape tail =
      Capsule(mid + s * 0.07f, mid + s * 0.08f, mid + s * 0.22f, mid + s * 0.23f, tailWidth / 2);
  Shape letter;
  letter.x0 = mid - outer;
  letter.y0 = mid - outer - s * 0.015f;
  // The box adds a full tail width past the tail's end point, which is more than its cap radius,
  // so the rounded end stays inside.
  letter.x1 = mid + s * 0.22f + tailWidth;
  letter.y1 = mid + s * 0.23f + tailWidth;
  letter.inside = [bowl, tail](float x, float y) { return bowl.inside(x, y) || tail.inside(x, y); };
  Shape shadow = letter;
  const float edge = stroke(0.018f, 1);
  // The outline is the letter dilated: a point counts when the letter covers it or any of its
  // eight neighbours `edge` away. The box grows by `edge` on each side to match.
  shadow.inside = [letter, edge](float x, float y) {
    for (float oy : {-edge, 0.0f, edge})
      for (float ox : {-edge, 0.0f, edge})
        if (letter.inside(x + ox, y + oy)) return true;
    return false;
  };
  shadow.x0 -= edge;
  shadow.y0 -= edge;
  shadow.x1 += edge;
  shadow.y1 += edge;
  icon.Fill(shadow, Hex(0x05070c), 0.9f, 4);
  const float top = letter.y0, height = letter.y1 - letter.y0;
  icon.FillFn(
      letter,
      [&](float, float y) {
        // t is 0 at the top of the letter's box and 1 at its foot. The flat dark band between 0.46
        // and 0.52 is the horizon.
        const float t = (y - top) / height;
        if (t < 0.46f) return Mix(Hex(0xf4f8ff), Hex(0xb8c4d8), t / 0.46f);
        if (t < 0.52f) return Hex(0x4a5468);
        return Mix(Hex(0x5a6478), Hex(0xd0d8e4), (t - 0.52f) / 0.48f);
      },
      1, 4);
  return icon;
}

}  // namespace art

std::vector<uint8_t> EncodeRgbaPng(const art::Canvas& canvas) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return out;
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> row(size_t(canvas.W()) * 4);
  // libpng reports errors by jumping back here; everything with a destructor exists already.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return out;
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, uint32_t(canvas.W()), uint32_t(canvas.H()), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f))); };
  for (int y = 0; y < canvas.H(); ++y) {
    for (int x = 0; x < canvas.W(); ++x) {
      const art::Pixel& p = canvas.P(x, y);
      // Pixels with no coverage are written with zero colour, so nothing is stored under alpha 0.
      const bool clear = p.a <= 0;
      row[size_t(x) * 4] = clear ? 0 : byte(p.c.r);
      row[size_t(x) * 4 + 1] = clear ? 0 : byte(p.c.g);
      row[size_t(x) * 4 + 2] = clear ? 0 : byte(p.c.b);
      row[size_t(x) * 4 + 3] = byte(p.a * 255.0f);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

bool WriteIcons(const std::string& dir, const std::string& appId) {
  bool ok = true;
  for (int size : kIconSizes) {
    const std::vector<uint8_t> png = EncodeRgbaPng(art::DrawIcon(size));
    const std::string n = std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(dir) / "hicolor" / (n + "x" + n) / "apps";
    std::error_code error;
    // Failures are stored in `error` instead of being thrown. `error` is declared inside the loop,
    // so it starts fresh for each size.
    std::filesystem::create_directories(folder, error);
    std::ofstream out(folder / (appId + ".png"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    out.close();
    // A size counts as failed when encoding gave no bytes, the folder could not be made, or the
    // write failed. The remaining sizes are still written.
    ok = ok && !png.empty() && !error && out.good();
  }
  return ok;
}

}  // namespace content

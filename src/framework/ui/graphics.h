// Drawing surfaces of the framework: a picture's persistent Graphics, or one lent by a paint event.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QPainter;
class QFont;

namespace fw {

class Picture;

// An RGB colour, each component 0..255.
struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

// A rectangle of pixels.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The framework's RGB(r, g, b); components are clamped to 0..255.
Color RGB(int r, int g, int b);

// Builds the font the framework means by a name and a pixel size: "" or "System" is the
// application's default font, a size of 0 keeps the default size.
QFont MakeFont(const std::string& name, int pixelSize, bool bold = false, bool italic = false,
               bool underline = false);

// A drawing surface. Colour, font, size and style persist between uses. A Graphics either
// belongs to a picture (drawing changes the picture's pixels at once) or wraps a painter that
// a paint event lends for its duration (window paint, list cells).
class Graphics {
 public:
  // The surface of a picture, which owns it.
  explicit Graphics(Picture* picture);
  // A surface over a painter that stays valid while this object is used; width and height
  // are the surface's size (a list cell's graphics are the cell's size).
  Graphics(QPainter& painter, int width, int height);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  Color ForeColor() const { return foreColor_; }
  void SetForeColor(Color c) { foreColor_ = c; }
  std::string TextFont() const { return textFont_; }
  void SetTextFont(const std::string& name) { textFont_ = name; }
  // Text size in pixels; 0 is the default font's size.
  int TextSize() const { return textSize_; }
  void SetTextSize(int pixels) { textSize_ = pixels; }
  bool Bold() const { return bold_; }
  void SetBold(bool on) { bold_ = on; }
  bool Italic() const { return italic_; }
  void SetItalic(bool on) { italic_ = on; }
  // What ClearRect erases to (white unless a control says otherwise).
  void SetBackColor(Color c) { backColor_ = c; }

  int Width() const;
  int Height() const;

  void FillRect(int x, int y, int w, int h);
  // Erases to the background: white, which on a mask means transparent.
  void ClearRect(int x, int y, int w, int h);
  // Draws a picture at its own size through its mask; a nil picture draws nothing.
  void DrawPicture(const std::shared_ptr<Picture>& picture, int x, int y);
  // Draws the source rectangle (sx, sy, sw, sh) of a picture scaled into (dx, dy, dw, dh).
  void DrawPicture(const std::shared_ptr<Picture>& picture, int dx, int dy, int dw, int dh, int sx, int sy,
                   int sw, int sh);
  // A picture drawn at its own size with its top-left at (x, y).
  struct Placed {
    std::shared_ptr<Picture> picture;
    int x = 0, y = 0;
  };
  // Draws the pictures, in order, within each of the rectangles alone: the pixels of setting
  // each rectangle as the clip and drawing them all, at the cost of drawing just the parts
  // that fall within the rectangles.
  void DrawPicturesWithin(const std::vector<Placed>& pictures, const std::vector<PixelRect>& parts);
  // Draws a picture at its own size again and again until the surface stops changing (at most
  // maxDraws times): where the picture is not opaque, what it leaves once drawn at the same
  // place every frame for a while. On a lent painter it draws once.
  void DrawPictureUntilSteady(const std::shared_ptr<Picture>& picture, int x, int y, int maxDraws = 256);
  // Draws text with the left end of its baseline at (x, y).
  void DrawString(const std::string& text, int x, int y);
  int StringWidth(const std::string& text) const;
  // The platform's note alert icon, 32 by 32, top-left at (x, y).
  void DrawNoteIcon(int x, int y);

  // Limits drawing to one rectangle until ClearClip (a single rectangle keeps the painter on
  // its fast path; the rectangle is cut to the surface).
  void SetClip(int x, int y, int w, int h);
  void ClearClip() { clipped_ = false; }

  // Called after every drawing operation with the rectangle it may have changed (a canvas
  // schedules its repaint here); the draws of a batch are reported when it ends, as a few
  // rectangles: draws share the rectangle around them where it holds few pixels more than they
  // do, and past kBatchAreas rectangles all share one.
  using ChangeHook = std::function<void(int x, int y, int w, int h)>;
  void SetChangeHook(ChangeHook hook) { changed_ = std::move(hook); }
  // The font this surface draws text in, from its name, size and style.
  QFont CurrentFont() const;

  // While a batch lives, the draws on a picture's surface share one painter instead of opening
  // one each (the pixels are the same), and the change hook hears of them once, at its end. Whatever reads,
  // copies or replaces the picture's pixels ends that painter first (the picture sees to it), so a read sees
  // every draw so far; the next draw opens another. Batches nest; on a lent painter a batch changes nothing.
  class Batch {
   public:
    explicit Batch(Graphics& g);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Graphics& g_;
  };
  // Ends the painter a batch keeps open, if any.
  void EndPainter();

 private:
  using Area = PixelRect;
  // How a draw leaves the pixels it touches: blended over what was there, or opaque.
  enum class Leaves { Blended, Opaque };
  // Runs a drawing on the surface; `touched` is the rectangle it may change.
  template <class F>
  void Paint(Area touched, Leaves leaves, F&& draw);
  // Notes a draw that changed `changed` (within the surface and its clip), begun while the
  // pixels' key was `before`: for what the picture knows opaque and for the change hook.
  void Drawn(const Area& changed, std::int64_t before, Leaves leaves);
  // Adds a changed rectangle to the batch's.
  void AddBatchChange(const Area& a);
  Area Whole() const { return {0, 0, Width(), Height()}; }

  Picture* picture_ = nullptr;
  QPainter* painter_ = nullptr;
  // The painter open on the picture's pixels while batches live.
  int batches_ = 0;
  std::unique_ptr<QPainter> open_;
  // The clip set on that painter.
  bool openClipped_ = false;
  Area openClip_;
  // What the batch changed: rectangles kept apart, so that distant draws do not repaint
  // everything between them; past kBatchAreas they become the one rectangle around them all.
  static constexpr std::size_t kBatchAreas = 64;
  std::vector<Area> batchChanged_;
  int width_ = 0;
  int height_ = 0;
  Color foreColor_{};
  Color backColor_{255, 255, 255};
  std::string textFont_;
  int textSize_ = 0;
  bool bold_ = false;
  bool italic_ = false;
  bool clipped_ = false;
  Area clip_;
  ChangeHook changed_;
};

}  // namespace fw

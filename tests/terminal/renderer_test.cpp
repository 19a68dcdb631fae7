/*
 * Checks the bytes a renderer sends to bring a terminal from the last frame to the next. The
 * renderer remembers what it has sent, so the tests change an image between calls of frame() and
 * look at the difference: exact strings for moves, colours, erasing and repeats, counts of
 * characters where the whole screen goes out. The round trip at the end feeds 300 random frames to
 * an emulator for each of several terminal kinds and compares the picture and the cursor. The last
 * test covers the step before, where the video memory and the mouse pointer become an image.
 */
#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>

#include "screen_compare.h"
#include "vterm_screen.h"

namespace tq::platform::terminal {
namespace {

ScreenImage filled(uint8_t ch, uint8_t attr) {
  ScreenImage image;
  image.cells.fill(Cell{ch, attr});
  return image;
}

// Columns and rows count from 1, as in the terminal's own moves. There is no wrap or range check
// here: the text has to fit its row.
void write_text(ScreenImage& image, int column, int row, std::string_view text, uint8_t attr) {
  for (char c : text) image.at(column++, row) = Cell{static_cast<uint8_t>(c), attr};
}

// A renderer that has drawn `image` once already.
struct Drawn {
  explicit Drawn(ScreenImage first, RendererOptions options = {})
      : renderer(options), image(first) {
    // The bytes of this first frame are dropped. It leaves the renderer knowing the screen, the
    // pen and the cursor, so that the next frame() returns differences alone.
    renderer.frame(image);
  }
  Renderer renderer;
  ScreenImage image;
};

TEST(Renderer, AnUnchangedScreenSendsNothing) {
  Drawn d(filled(0xB1, 0x1E));
  EXPECT_EQ(d.renderer.frame(d.image), "");
}

TEST(Renderer, OneChangedCellIsAMoveAndItsCharacter) {
  Drawn d(filled(' ', 0x07));
  d.image.at(10, 5).ch = 'A';
  EXPECT_EQ(d.renderer.frame(d.image), "\x1b[5;10HA");
  d.image.at(10, 5).ch = 0xDB;
  // Writing the A left the cursor in column 11. A carriage return and nine steps right take five
  // bytes, the absolute move seven.
  EXPECT_EQ(d.renderer.frame(d.image), "\r\x1b[9C\xE2\x96\x88") << "CP437 full block as UTF-8";
}

TEST(Renderer, SeventeenCellsChangingAttributeOnly) {
  ScreenImage image = filled(0, 0x1F);
  write_text(image, 23, 9, "Special Program  ", 0x1F);
  Drawn d(image);
  for (int x = 23; x < 23 + 17; ++x) d.image.at(x, 9).attr = 0x4F;
  const std::string out = d.renderer.frame(d.image);
  // 0x4F keeps the foreground F of 0x1F, so one background code is enough. Move, colour and 17
  // characters make 29 bytes.
  EXPECT_EQ(out, "\x1b[9;23H\x1b[41mSpecial Program  ") << "only the background changes";
  EXPECT_LE(out.size(), 48u);
  // In 0x9E the top bit is blinking (5), the background 1 is blue (44) and the foreground E is
  // yellow (93): all three differ from 0x4F and go out in one sequence.
  for (int x = 23; x < 23 + 17; ++x) d.image.at(x, 9).attr = 0x9E;
  EXPECT_EQ(d.renderer.frame(d.image), "\r\x1b[22C\x1b[93;44;5mSpecial Program  ");
}

TEST(Renderer, TheCursorTakesTheShortestWayOverGaps) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> cells;  // changed cells, (column, row)
    std::string bytes;
  };
  // The expected bytes are the cheapest spelling of each move. Two blanks cost 2 bytes where a
  // step costs 4, but ten blanks cost more than the 5 of a step. From column 41 back to 30, CR and
  // a step take 6 bytes against 7 for the absolute move; two rows further down the line feeds make
  // that way the longer one.
  const std::vector<Case> cases{
      {"a short gap is rewritten", {{10, 5}, {13, 5}}, "\x1b[5;10H*  *"},
      {"a long gap is stepped over", {{10, 5}, {21, 5}}, "\x1b[5;10H*\x1b[10C*"},
      {"the next line starts with CR LF", {{80, 5}, {1, 6}}, "\x1b[5;80H*\r\n*"},
      {"a line start on the same row is CR", {{40, 7}, {1, 7}}, "\x1b[7;40H*\r*"},
      {"backwards is a line start and a step", {{40, 7}, {30, 7}}, "\x1b[7;40H*\r\x1b[29C*"},
      {"far backwards on another row is absolute", {{40, 7}, {30, 9}}, "\x1b[7;40H*\x1b[9;30H*"},
      {"home is the short absolute move", {{1, 1}}, "\x1b[H*"},
  };
  for (const auto& c : cases) {
    Drawn d(filled(' ', 0x07));
    std::string out;
    // Each cell goes out in a frame of its own, so the listed order is the order of the moves,
    // backwards ones included.
    for (auto [x, y] : c.cells) {
      d.image.at(x, y).ch = '*';
      out += d.renderer.frame(d.image);
    }
    EXPECT_EQ(out, c.bytes) << c.what;
  }
}

TEST(Renderer, CursorShapeAndVisibilityGoOutOnlyWhenTheyChange) {
  Drawn d(filled(' ', 0x07));
  d.image.cursor = CursorShape::solid;
  d.image.cursor_column = 5;
  d.image.cursor_row = 3;
  // The cursor is made visible last, when its shape and place are already right.
  EXPECT_EQ(d.renderer.frame(d.image), "\x1b[1 q\x1b[3;5H\x1b[?25h");
  EXPECT_EQ(d.renderer.frame(d.image), "");
  d.image.cursor = CursorShape::normal;
  EXPECT_EQ(d.renderer.frame(d.image), "\x1b[3 q");
  d.image.cursor = CursorShape::none;
  EXPECT_EQ(d.renderer.frame(d.image), "\x1b[?25l");

  Drawn plain(filled(' ', 0x07), RendererOptions{ColourMode::sixteen, false});
  plain.image.cursor = CursorShape::solid;
  plain.image.cursor_column = 1;
  plain.image.cursor_row = 2;
  // The move leaves out the column because a missing one means 1.
  EXPECT_EQ(plain.renderer.frame(plain.image), "\x1b[2H\x1b[?25h")
      << "no shapes for a terminal without them";
}

TEST(Renderer, AForgottenScreenIsClearedAndDrawnWhole) {
  Drawn d(filled('x', 0x07));
  d.renderer.forget();
  const std::string out = d.renderer.frame(d.image);
  // The pen is reset before the clear, as some terminals clear in the current background colour.
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_EQ(std::count(out.begin(), out.end(), 'x'), kScreenCells);
  const std::string message = d.renderer.message("too small");
  // The message also hides the cursor and makes the renderer drop what it knew of the screen,
  // which the next frame shows by sending it whole.
  EXPECT_EQ(message, "\x1b[0m\x1b[H\x1b[2Jtoo small\x1b[?25l");
  const std::string after = d.renderer.frame(d.image);
  EXPECT_EQ(std::count(after.begin(), after.end(), 'x'), kScreenCells)
      << "after a message the screen is new";
}

TEST(Renderer, BlanksAreErasedWhereTheTerminalErasesInTheBackgroundColour) {
  RendererOptions erasing;
  erasing.erase = true;
  Renderer r(erasing);
  ScreenImage image = filled(0, 0x1F);
  write_text(image, 30, 12, " Now Loading ", 0x1F);
  // The pen is set before the clear, which then paints the blanks in 0x1F. The text's own outer
  // blanks are covered by that, so writing starts at column 31, not 30.
  EXPECT_EQ(r.frame(image), "\x1b[0;97;44m\x1b[H\x1b[2J\x1b[?25l\x1b[12;31HNow Loading")
      << "the clear draws the commonest blank";
  write_text(image, 30, 12, "             ", 0x1F);
  write_text(image, 50, 14, std::string(31, ' '), 0x70);
  // The 11 letters in columns 31 to 41 are erased by count. The second run, columns 50 to 80,
  // reaches the row's end, and of 0x70 only the background is sent, since a blank shows no
  // foreground.
  EXPECT_EQ(r.frame(image), "\r\x1b[30C\x1b[11X\x1b[14;50H\x1b[47m\x1b[K")
      << "a run is erased, to the row's end at once; a blank's foreground is free";
  // Row 20 shows these blanks already, so columns 4 to 6 add nothing to the output; the three
  // blinking ones are the whole change.
  write_text(image, 1, 20, "      ", 0x1F);
  write_text(image, 1, 20, "   ", 0x9F);
  EXPECT_EQ(r.frame(image), "\x1b[20H\x1b[44;5m   ") << "blinking blanks are written";

  Renderer plain;  // a terminal that erases in its own default colour
  EXPECT_EQ(plain.frame(filled(0, 0x1F)).rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
}

// A full block in colour X and a blank on background X are one picture: a
// texture of two solid colours goes out in one pen, as blocks and blanks.
TEST(Renderer, SolidCellsAreBlocksOrBlanksInOnePen) {
  ScreenImage image = filled(0xDB, 0x04);
  for (int i = 0; i < kScreenCells; i += 2) image.cells[i].attr = 0x07;
  image.at(30, 10) = Cell{' ', 0x1F};
  const std::string out = Renderer().frame(image);
  // The image holds no letter m, so each one counted ends a colour sequence.
  EXPECT_EQ(std::count(out.begin(), out.end(), 'm'), 4)
      << "the clear's reset, the texture's pen, the box's and back";
  // A block is three bytes in UTF-8 and a blank one: four for a pair, two for each cell. The 100
  // leaves room for the moves and pens.
  EXPECT_LT(out.size(), 2u * kScreenCells + 100) << "a block and a blank a pair";
  Renderer plain;
  testing::VtScreen vt(80, 25);
  // The characters sent differ from the image's here, a blank standing for a block of its
  // background colour, so the comparison has to go by the picture.
  vt.feed(plain.frame(image));
  EXPECT_EQ(testing::screen_differences(vt, image), "");

  // Without a block glyph the blank on its colour is the only spelling; a
  // bright colour has no background on a terminal of eight colours.
  RendererOptions ascii;
  ascii.colours = ColourMode::bold_bright;
  ascii.glyphs = ascii_glyphs("", "", "", "");
  Renderer r(ascii);
  ScreenImage two = filled(0xDB, 0x02);
  // 0x0C is a bright foreground. As a background it could not be told from plain red with eight
  // colours, so this cell has to stay a character.
  two.at(5, 5).attr = 0x0C;
  const std::string c = r.frame(two);
  EXPECT_EQ(std::count(c.begin(), c.end(), '#'), 1) << "the bright red block";
  EXPECT_NE(c.find("\x1b[0;37;42m"), std::string::npos) << "the green ones are blanks";
}

TEST(Renderer, ARunOfAsciiIsOneCharacterAndItsRepeatWhereTheTerminalRepeats) {
  RendererOptions repeating;
  repeating.repeat = true;
  Drawn d(filled(' ', 0x07), repeating);
  write_text(d.image, 11, 4, std::string(20, '-'), 0x07);
  // The repeat counts the copies after the first character: 1 and 19 make 20.
  EXPECT_EQ(d.renderer.frame(d.image), "\x1b[4;11H-\x1b[19b");

  // A tmux below an ssh session drops the repeat of any other character,
  // and nothing in the environment tells of it there: the run is written out.
  Drawn t(filled(' ', 0x07), repeating);
  // As repeats, these 12 shades would end in 11b and the 20 line characters below in 19b, the same
  // as the dashes. That is why the check further down wants exactly one 19b.
  for (int x = 41; x <= 52; ++x) t.image.at(x, 4) = Cell{0xB1, 0x07};
  for (int x = 11; x <= 30; ++x) t.image.at(x, 6) = Cell{0xC4, 0x07};
  write_text(t.image, 61, 4, std::string(20, '-'), 0x07);
  const std::string out = t.renderer.frame(t.image);
  EXPECT_EQ(out.find("\x1b[11b"), std::string::npos) << "no repeat of a shade";
  EXPECT_EQ(out.find("\x1b[19b"), out.rfind("\x1b[19b")) << "nor of a line, only the dashes";
  EXPECT_NE(out.find("-\x1b[19b"), std::string::npos) << "but after ASCII";
}

// Whatever the changes, the emulator ends up showing exactly the image: every
// move, pen change and gap rewrite lands where it should.
struct RoundTripCase {
  const char* name;
  RendererOptions options;
};

RendererOptions with(ColourMode colours, bool erase, GlyphSet glyphs = utf8_glyphs(),
                     bool repeat = false) {
  // What is not set here keeps its default, among it the sending of cursor shapes, which the round
  // trip checks.
  RendererOptions o;
  o.colours = colours;
  o.erase = erase;
  o.glyphs = std::move(glyphs);
  o.repeat = repeat;
  return o;
}


class RendererRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RendererRoundTrip, TheTerminalShowsEveryFrameExactly) {
  // The seed is fixed so that a failing frame comes back on the next run; another standard library
  // may draw other numbers from it.
  std::mt19937 random(20261220);
  auto pick = [&random](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  // One renderer and one emulator live through all the frames, so a wrong idea of the pen or the
  // cursor shows up in a later frame even if its own looked right.
  Renderer renderer(GetParam().options);
  // The terminal is larger than the 80 by 25 image: after column 80 the cursor moves on to 81
  // instead of waiting at the margin.
  testing::VtScreen vt(100, 30);
  ScreenImage image = filled(0, 0x07);
  for (int frame = 0; frame < 300; ++frame) {
    switch (pick(0, 9)) {
      case 0:  // scattered cells
        for (int n = pick(1, 40); n > 0; --n)
          image.at(pick(1, 80), pick(1, 25)) =
              Cell{static_cast<uint8_t>(pick(0, 255)), static_cast<uint8_t>(pick(0, 255))};
        break;
      case 1: {  // a bar changes colour
        // The bar is 17 cells wide; starting at 64 at the latest, it ends at column 80.
        const int row = pick(1, 25), from = pick(1, 64);
        const uint8_t attr = static_cast<uint8_t>(pick(0, 255));
        for (int x = from; x < from + 17; ++x) image.at(x, row).attr = attr;
        break;
      }
      case 2:  // the whole screen
        // This replaces the cursor fields as well, so the cursor falls back to its default.
        image = filled(static_cast<uint8_t>(pick(0, 255)), static_cast<uint8_t>(pick(0, 255)));
        break;
      case 3:
        image.cursor = static_cast<CursorShape>(pick(0, 2));
        image.cursor_column = pick(1, 80);
        image.cursor_row = pick(1, 25);
        break;
      case 4:
        // This comes up about once in 50 frames, some six times in a run. Otherwise the image
        // stays as it was and the frame has nothing to change.
        if (pick(0, 4) == 0) renderer.forget();
        break;
      case 5: {  // a row of a texture: blocks and blanks of a few colours
        const int row = pick(1, 25);
        const uint8_t a = static_cast<uint8_t>(pick(0, 255)), b = static_cast<uint8_t>(pick(0, 255));
        // Two columns of colour a are followed by one of b, and about two cells in three are
        // blocks, so the choice between block and blank is made anew along the row.
        for (int x = pick(1, 40); x <= 80; ++x)
          image.at(x, row) = Cell{static_cast<uint8_t>(pick(0, 2) ? 0xDB : ' '), x % 3 ? a : b};
        break;
      }
      default:  // a few neighbours on one row, the common case
        for (int n = pick(1, 6), row = pick(1, 25), x = pick(1, 70); n > 0; --n, x += pick(1, 3))
          image.at(x, row) =
              Cell{static_cast<uint8_t>(pick(0x20, 0x7E)), static_cast<uint8_t>(pick(0, 255))};
        break;
    }
    vt.feed(renderer.frame(image));
    const std::string diff = testing::screen_differences(vt, image);
    ASSERT_EQ(diff, "") << "frame " << frame;
    ASSERT_EQ(vt.cursor_visible(), image.cursor != CursorShape::none) << "frame " << frame;
    // A hidden cursor may stand wherever the last write left it, so its place is not compared.
    if (image.cursor != CursorShape::none) {
      ASSERT_EQ(vt.cursor_column(), image.cursor_column) << "frame " << frame;
      ASSERT_EQ(vt.cursor_row(), image.cursor_row) << "frame " << frame;
      ASSERT_EQ(vt.cursor_shape(), image.cursor == CursorShape::solid
                                       ? VTERM_PROP_CURSORSHAPE_BLOCK
                                       : VTERM_PROP_CURSORSHAPE_UNDERLINE);
    }
  }
}

// The names become part of the test names, where gtest takes letters, digits and underscores and
// wants no duplicates. The repeating case also erases, so the two shortcuts run together.
INSTANTIATE_TEST_SUITE_P(
    Terminals, RendererRoundTrip,
    ::testing::Values(RoundTripCase{"sixteen", with(ColourMode::sixteen, false)},
                      RoundTripCase{"bold_bright", with(ColourMode::bold_bright, false)},
                      RoundTripCase{"erasing", with(ColourMode::sixteen, true)},
                      RoundTripCase{"erasing_eight", with(ColourMode::bold_bright, true)},
                      RoundTripCase{"repeating", with(ColourMode::sixteen, true, utf8_glyphs(), true)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenImage, ThePointerInvertsTheColoursOfItsCell) {
  SharedState state;
  Video video(state.video);
  video.set_cell(41, 13, 'M', 0x1F);
  video.set_cell(42, 13, 'N', 0x9E);
  // The pointer flips the three colour bits of both halves, an exclusive or with 0x77: 0x1F
  // becomes 0x68 and 0x9E becomes 0xE9.
  EXPECT_EQ(screen_image(video, CellPosition{41, 13}).at(41, 13), (Cell{'M', 0x68}));
  EXPECT_EQ(screen_image(video, CellPosition{42, 13}).at(42, 13), (Cell{'N', 0xE9}))
      << "blink and intensity stay";
  EXPECT_EQ(screen_image(video, std::nullopt).at(41, 13), (Cell{'M', 0x1F}));
  // Column 81 lies outside the screen, and such a pointer must leave the cells as they are without
  // one.
  EXPECT_EQ(screen_image(video, CellPosition{81, 13}).cells,
            screen_image(video, std::nullopt).cells);
}

}  // namespace
}  // namespace tq::platform::terminal

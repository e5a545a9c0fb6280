// The frame that a window of fixed size announces to an X11 window manager.
//
// Qt writes the Motif window-manager hints of every titled window with a resize handle and the
// resize function, even when the window's minimum and maximum sizes are equal; its size then
// stays fixed only because the manager honours those sizes, while the frame still offers resize
// handles (and, in some managers, maximise). AnnounceFixedFrame writes the hints again without
// resizing, keeping the title bar, the system menu and the buttons that the window's flags ask
// for. On other platforms it does nothing: there the fixed size alone is the announcement.
#pragma once

#include <Qt>
#include <cstdint>

class QWidget;

// The _MOTIF_WM_HINTS property as the window manager reads it (the first three of its five
// 32-bit fields; input mode and status stay as Qt wrote them).
struct MotifHints {
  // Which fields are given.
  static constexpr std::uint32_t kFunctionsGiven = 1U << 0;
  static constexpr std::uint32_t kDecorationsGiven = 1U << 1;
  // Functions the manager offers.
  static constexpr std::uint32_t kResize = 1U << 1;
  static constexpr std::uint32_t kMove = 1U << 2;
  static constexpr std::uint32_t kMinimize = 1U << 3;
  static constexpr std::uint32_t kMaximize = 1U << 4;
  static constexpr std::uint32_t kClose = 1U << 5;
  // Parts of the frame it draws.
  static constexpr std::uint32_t kBorder = 1U << 1;
  static constexpr std::uint32_t kResizeHandle = 1U << 2;
  static constexpr std::uint32_t kTitle = 1U << 3;
  static constexpr std::uint32_t kMenu = 1U << 4;
  static constexpr std::uint32_t kMinimizeButton = 1U << 5;
  static constexpr std::uint32_t kMaximizeButton = 1U << 6;

  std::uint32_t flags = 0;
  std::uint32_t functions = 0;
  std::uint32_t decorations = 0;

  friend bool operator==(const MotifHints&, const MotifHints&) = default;
};

// The hints of a fixed, titled frame with the buttons that `flags` asks for: border, title and
// move always; the system menu, close, minimise and maximise by their hints; never resizing.
MotifHints FixedFrameHints(Qt::WindowFlags flags);

// Writes FixedFrameHints(window->windowFlags()) on the window's native X11 window. Call it from
// the window's showEvent, after Qt has created the native window and before it is mapped.
void AnnounceFixedFrame(QWidget* window);
